import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { CONTINUITY_CHECKLISTS } from '@qen/contract';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { DEMO_CONTINUITY_ITEMS } from '../../../seed/demoContinuity.js';

const FIELDS = `id kinds kindLabels title status statusLabel startedAt startedByName recoveringAt closedAt closedByName
  summary openRecoveryItems version updatedAt
  affected { classSections staff devices classSectionNames staffPeople { id name } }
  checklist { key label phase kind link done doneAt doneByName note changedAt }
  log { id kind text byName deviceAt receivedAt writtenOffline }`;
const Q = {
  access: `query MyContinuityAccess { myContinuityAccess { canManage isAdmin } }`,
  list: `query ContinuityIncidents($status: ContinuityStatus, $limit: Int) {
    continuityIncidents(status: $status, limit: $limit) { ${FIELDS} } }`,
  template: `query ContinuityChecklistTemplate { continuityChecklistTemplate { kind label items { key label phase kind link done } } }`,
  items: `query ContinuityChecklistItems { continuityChecklistItems { id kind phase label order } }`,
  start: `mutation StartContinuityIncident($input: StartContinuityIncidentInput!) {
    startContinuityIncident(input: $input) { ${FIELDS} } }`,
  update: `mutation UpdateContinuityIncident($id: ID!, $input: UpdateContinuityIncidentInput!) {
    updateContinuityIncident(id: $id, input: $input) { ${FIELDS} } }`,
  note: `mutation AddContinuityNote($id: ID!, $text: String!, $kind: ContinuityLogKind) {
    addContinuityNote(id: $id, text: $text, kind: $kind) { ${FIELDS} } }`,
  tick: `mutation SetContinuityChecklistItem($id: ID!, $key: String!, $done: Boolean!, $note: String) {
    setContinuityChecklistItem(id: $id, key: $key, done: $done, note: $note) { ${FIELDS} } }`,
  addItem: `mutation AddContinuityChecklistItem($id: ID!, $label: String!, $phase: ContinuityPhase!) {
    addContinuityChecklistItem(id: $id, label: $label, phase: $phase) { ${FIELDS} } }`,
  status: `mutation SetContinuityStatus($id: ID!, $status: ContinuityStatus!, $summary: String) {
    setContinuityStatus(id: $id, status: $status, summary: $summary) { ${FIELDS} } }`,
  saveItem: `mutation SaveContinuityChecklistItem($input: ContinuityChecklistItemInput!) {
    saveContinuityChecklistItem(input: $input) { id kind phase label order } }`,
  deleteItem: `mutation DeleteContinuityChecklistItem($id: ID!) { deleteContinuityChecklistItem(id: $id) }`,
};

type Who = 'admin' | 'teacher1' | 'teacher2' | 'staff';
interface Incident {
  id: string;
  title: string;
  status: string;
  version: number;
  kinds: string[];
  summary: string | null;
  closedByName: string | null;
  startedByName: string | null;
  openRecoveryItems: number;
  checklist: Array<{ key: string; phase: string; done: boolean; doneAt: string | null; note: string | null }>;
  log: Array<{ id: string; kind: string; text: string; receivedAt: string | null; writtenOffline: boolean }>;
}

let h: Harness;
const tokens = {} as Record<Who, string>;
const gql = (who: Who, query: string, variables: Record<string, unknown> = {}) => h.gql(query, variables, tokens[who]);
const ok = async (who: Who, query: string, variables: Record<string, unknown> = {}) => {
  const answer = await gql(who, query, variables);
  expect(answer.errors).toBeUndefined();
  return Object.values(answer.data as Record<string, unknown>)[0];
};
const start = async (who: Who, input: Record<string, unknown>) => (await ok(who, Q.start, { input })) as Incident;
const storedIncident = (id: string) => h.server.services.storage.getRecord('continuity_incidents', id)!;
const push = (change: Record<string, unknown>) =>
  gql('admin', pushDoc('syncContinuityIncident'), {
    input: { storeName: 'continuity_incidents', changes: [{ changeId: `c-${Math.random()}`, ...change }] },
  });
const ledgerActions = (id: string) =>
  (
    h.server.services.storage.db
      .prepare(`SELECT action FROM ledger_entries WHERE record_id = ? ORDER BY seq`)
      .all(id) as Array<{ action: string }>
  ).map((r) => r.action);

beforeAll(async () => {
  h = await startHarness();
  for (const who of ['admin', 'teacher1', 'teacher2', 'staff'] as const) tokens[who] = (await h.signIn(who)).token;
});
afterAll(() => h.close());

describe('access', () => {
  it.each([
    ['admin', { canManage: true, isAdmin: true }],
    ['teacher1', { canManage: true, isAdmin: false }],
    ['teacher2', { canManage: false, isAdmin: false }],
    ['staff', { canManage: false, isAdmin: false }],
  ] as const)('%s', async (who, access) => {
    expect(await ok(who, Q.access)).toEqual(access);
  });

  it('refuses a caller without a token, and a change from staff without MANAGE_CONTINUITY', async () => {
    expect(codeOf(await h.gql(Q.list, {}, null))).toBe('UNAUTHENTICATED');
    for (const who of ['teacher2', 'staff'] as const) {
      expect(codeOf(await gql(who, Q.start, { input: { kinds: ['POWER'] } }))).toBe('FORBIDDEN');
      expect(codeOf(await gql(who, Q.saveItem, { input: { kind: 'POWER', phase: 'DURING', label: 'x' } }))).toBe(
        'FORBIDDEN',
      );
    }
    // Reading is open to every member of staff.
    expect(((await ok('staff', Q.list)) as Incident[]).length).toBeGreaterThanOrEqual(2);
  });
});

describe('the demo school', () => {
  it('has a closed power cut and a closed outage partly written offline, and two INTERNET steps of its own', async () => {
    const closed = (await ok('teacher2', Q.list, { status: 'CLOSED' })) as Incident[];
    const power = closed.find((i) => i.kinds.includes('POWER'))!;
    const internet = closed.find((i) => i.kinds.includes('INTERNET'))!;
    expect(power.summary).toMatch(/transformer/);
    expect(power.checklist.every((i) => i.done)).toBe(true);
    expect(internet.log.filter((e) => e.writtenOffline)).toHaveLength(3);
    const items = (await ok('admin', Q.items)) as Array<{ kind: string; label: string }>;
    expect(items.filter((i) => i.kind === 'INTERNET').map((i) => i.label)).toEqual(
      DEMO_CONTINUITY_ITEMS.map((i) => i.label),
    );
  });

  it("merges the school's steps after QEN's in the template", async () => {
    const template = (await ok('staff', Q.template)) as Array<{ kind: string; items: Array<{ key: string }> }>;
    expect(template.map((t) => t.kind)).toEqual(['INTERNET', 'POWER', 'STAFF_SHORTAGE', 'DEVICE', 'OTHER']);
    const internet = template[0].items.map((i) => i.key);
    expect(internet.slice(0, CONTINUITY_CHECKLISTS.INTERNET.length)).toEqual(
      CONTINUITY_CHECKLISTS.INTERNET.map((s) => s.key),
    );
    expect(internet.slice(CONTINUITY_CHECKLISTS.INTERNET.length)).toHaveLength(2);
  });
});

describe("a staff member's incident", () => {
  it('runs from start to close, each step in the log and the ledger, and then takes no change', async () => {
    const incident = await start('teacher1', { kinds: ['STAFF_SHORTAGE', 'OTHER'], note: '  Three teachers away.  ' });
    expect(incident).toMatchObject({ title: 'Staff shortage, Other', status: 'ACTIVE', version: 1 });
    expect(incident.log.map((e) => [e.kind, e.text])).toEqual([
      ['STATUS', expect.stringMatching(/ started the incident\.$/)],
      ['NOTE', 'Three teachers away.'],
    ]);
    const { id } = incident;
    await ok('teacher1', Q.tick, { id, key: 'staff.who_is_away', done: true, note: 'Mr Bello, Mrs Eze' });
    await ok('teacher1', Q.note, { id, text: 'JSS 1 A and B combined in the hall.', kind: 'DECISION' });
    await ok('teacher1', Q.addItem, { id, label: 'Ring the supply agency', phase: 'RECOVERY' });
    const updated = (await ok('teacher1', Q.update, { id, input: { kinds: ['STAFF_SHORTAGE', 'POWER'] } })) as Incident;
    const keys = updated.checklist.map((i) => i.key);
    expect(keys.filter((k) => k.startsWith('power.'))).toHaveLength(CONTINUITY_CHECKLISTS.POWER.length);
    expect(keys.filter((k) => k.startsWith('other.'))).toHaveLength(CONTINUITY_CHECKLISTS.OTHER.length);
    expect(new Set(keys).size).toBe(keys.length);

    const recovering = (await ok('teacher1', Q.status, { id, status: 'RECOVERING' })) as Incident;
    expect(recovering.openRecoveryItems).toBe(recovering.checklist.filter((i) => i.phase === 'RECOVERY').length);
    expect(codeOf(await gql('teacher1', Q.status, { id, status: 'CLOSED' }))).toBe('BAD_USER_INPUT');
    const closed = (await ok('teacher1', Q.status, {
      id,
      status: 'CLOSED',
      summary: ' Covered the day. ',
    })) as Incident;
    expect(closed).toMatchObject({ status: 'CLOSED', summary: 'Covered the day.' });
    expect(closed.closedByName).toBeTruthy();
    expect(closed.log.at(-1)!.text).toMatch(/ closed the incident\.$/);

    expect(codeOf(await gql('admin', Q.note, { id, text: 'Too late' }))).toBe('FORBIDDEN');
    expect(ledgerActions(id)).toEqual([
      'CONTINUITY_STARTED',
      'CONTINUITY_ITEM_TICKED',
      'CONTINUITY_STATUS_CHANGED',
      'CONTINUITY_STATUS_CHANGED',
    ]);
  });

  it.each([
    ['a 201-character title', Q.start, { input: { kinds: ['POWER'], title: 'x'.repeat(201) } }],
    ['a 4,001-character first note', Q.start, { input: { kinds: ['POWER'], note: 'x'.repeat(4001) } }],
    ['no kind', Q.start, { input: { kinds: [] } }],
  ])('refuses %s', async (_case, query, variables) => {
    expect(codeOf(await gql('teacher1', query, variables))).toBe('BAD_USER_INPUT');
  });

  it('refuses a 4,001-character log text, a 5,001-character summary and an unknown item', async () => {
    const { id } = await start('teacher1', { kinds: ['DEVICE'] });
    expect(codeOf(await gql('teacher1', Q.note, { id, text: 'x'.repeat(4001) }))).toBe('BAD_USER_INPUT');
    expect(codeOf(await gql('teacher1', Q.status, { id, status: 'CLOSED', summary: 'x'.repeat(5001) }))).toBe(
      'BAD_USER_INPUT',
    );
    expect(codeOf(await gql('teacher1', Q.tick, { id, key: 'nope', done: true }))).toBe('NOT_FOUND');
    expect(storedIncident(id).version).toBe(1);
  });
});

describe("the school's own steps", () => {
  it('joins the next incident of its kind, and leaves it when removed', async () => {
    const saved = (await ok('admin', Q.saveItem, {
      input: { id: null, kind: 'DEVICE', phase: 'RECOVERY', label: ' Label the repaired computer ', order: 5 },
    })) as { id: string; label: string };
    expect(saved.label).toBe('Label the repaired computer');
    const incident = await start('admin', { kinds: ['DEVICE'] });
    expect(incident.checklist.at(-1)).toMatchObject({ phase: 'RECOVERY', done: false });
    expect(incident.checklist.map((i) => i.key)).toContain(`school:${saved.id}`);
    expect(await ok('admin', Q.deleteItem, { id: saved.id })).toBe(true);
    const again = await start('admin', { kinds: ['DEVICE'] });
    expect(again.checklist.map((i) => i.key)).not.toContain(`school:${saved.id}`);
    expect(codeOf(await gql('admin', Q.saveItem, { input: { kind: 'DEVICE', phase: 'DURING', label: '  ' } }))).toBe(
      'BAD_USER_INPUT',
    );
  });
});

describe("the administrator's pushed incidents", () => {
  const minutesAgo = (m: number) => new Date(Date.now() - m * 60_000).toISOString();
  const item = (key: string, phase: string, extra: Record<string, unknown> = {}) => ({
    key,
    label: key,
    phase,
    kind: 'INTERNET',
    link: null,
    done: false,
    doneAt: null,
    doneByName: null,
    note: null,
    changedAt: null,
    ...extra,
  });
  const offlineIncident = (tempId: string) => ({
    id: tempId,
    schoolId: 'another-school',
    kinds: ['INTERNET'],
    title: 'Line down',
    status: 'ACTIVE',
    startedAt: minutesAgo(30),
    startedByName: 'Somebody else',
    summary: null,
    affected: { classSections: [], staff: [], devices: ['Office computer'] },
    checklist: [item('internet.tell_staff', 'DURING'), item('internet.sync_all', 'RECOVERY')],
    log: [
      { id: 'l1', kind: 'STATUS', text: 'Admin started the incident.', byName: 'Admin', deviceAt: minutesAgo(30) },
      { id: 'l2', kind: 'NOTE', text: 'Just now', byName: 'Admin', deviceAt: minutesAgo(0) },
      { id: 'l3', kind: 'NOTE', text: 'Flagged', byName: 'Admin', deviceAt: minutesAgo(0), writtenOffline: true },
    ],
    version: 1,
  });

  it('stamps received times, marks entries written offline and keeps the names the server gives', async () => {
    const tempId = `local_${Date.now()}_a1`;
    const answer = await push({ operation: 'create', id: tempId, tempId, data: offlineIncident(tempId) });
    expect(answer.data.syncContinuityIncident.conflicts).toEqual([]);
    const id = answer.data.syncContinuityIncident.idMappings[0].realId;
    const stored = storedIncident(id);
    expect(stored.schoolId).toBe(h.server.demo!.schoolId);
    expect(stored.data.startedByName).toBe('Admin');
    const log = stored.data.log as Incident['log'];
    expect(log.every((e) => e.receivedAt)).toBe(true);
    expect(log.map((e) => e.writtenOffline)).toEqual([true, false, true]);
  });

  it("keeps a staff member's note and tick made online while the administrator was offline", async () => {
    const tempId = `local_${Date.now()}_b2`;
    const created = await push({ operation: 'create', id: tempId, tempId, data: offlineIncident(tempId) });
    const id = created.data.syncContinuityIncident.idMappings[0].realId as string;
    const base = storedIncident(id);
    const baseVersion = base.version!;

    // Online, a teacher adds a note and ticks one item, and ticks another that the administrator ticks later.
    await ok('teacher1', Q.note, { id, text: 'Staff told at briefing.' });
    await ok('teacher1', Q.tick, { id, key: 'internet.tell_staff', done: true });

    // Offline, the administrator had the older copy: adds a note, ticks the recovery item, marks it over.
    const older = base.data as unknown as ReturnType<typeof offlineIncident>;
    const later = new Date(Date.now() + 1000).toISOString();
    const answer = await push({
      operation: 'update',
      id,
      baseVersion,
      data: {
        ...older,
        id,
        title: 'Renamed offline',
        status: 'RECOVERING',
        recoveringAt: later,
        checklist: [
          item('internet.tell_staff', 'DURING'),
          item('internet.sync_all', 'RECOVERY', { done: true, doneAt: later, changedAt: later }),
        ],
        log: [...older.log, { id: 'offline-1', kind: 'NOTE', text: 'Router restarted.', deviceAt: minutesAgo(5) }],
      },
    });
    expect(answer.data.syncContinuityIncident.conflicts).toEqual([]);
    const merged = storedIncident(id).data as unknown as Incident & { recoveringAt: string };
    expect(merged.log.map((e) => e.text)).toEqual(
      expect.arrayContaining(['Staff told at briefing.', 'Router restarted.', 'Admin started the incident.']),
    );
    expect(merged.checklist.find((i) => i.key === 'internet.tell_staff')!.done).toBe(true);
    expect(merged.checklist.find((i) => i.key === 'internet.sync_all')!.done).toBe(true);
    expect(merged.status).toBe('RECOVERING');
    // The older copy does not rename what the server holds.
    expect(merged.title).toBe('Line down');
    expect(ledgerActions(id)).toContain('CONTINUITY_STATUS_CHANGED');
  });

  it('refuses a change to a closed incident (a resend is taken), and deletions', async () => {
    const { id } = await start('admin', { kinds: ['OTHER'] });
    await ok('admin', Q.status, { id, status: 'CLOSED', summary: 'Done.' });
    const stored = storedIncident(id);
    const changed = await push({
      operation: 'update',
      id,
      baseVersion: stored.version,
      data: { ...stored.data, title: 'Reopened?' },
    });
    expect(changed.data.syncContinuityIncident.conflicts[0]).toMatchObject({ kind: 'REJECTED' });
    // The same record sent again (a queued change of the closing itself) is taken as it is.
    const resent = await push({ operation: 'update', id, baseVersion: stored.version, data: stored.data });
    expect(resent.data.syncContinuityIncident.conflicts).toEqual([]);
    expect(storedIncident(id).data.title).toBe(stored.data.title);
    const { id: open } = await start('admin', { kinds: ['OTHER'] });
    const deleted = await push({ operation: 'delete', id: open });
    expect(deleted.data.syncContinuityIncident.conflicts[0]).toMatchObject({ kind: 'REJECTED' });
  });
});
