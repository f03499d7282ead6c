import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { newId } from '../../../storage/ids.js';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { RESULT_PINS, RESULT_PIN_BATCHES } from '../resultPinRecords.js';

const Q = {
  items: `query GetWebsiteItems($kind: WebsiteItemKind!) { websiteItems(kind: $kind) { id kind title subtitle image date isPublic } }`,
  visibility: `mutation SetWebsiteVisibility($kind: WebsiteItemKind!, $id: ID!, $isPublic: Boolean!) {
    setWebsiteVisibility(kind: $kind, id: $id, isPublic: $isPublic) }`,
  inbox: `query GetSchoolSiteSubmissions($type: SchoolSiteSubmissionType, $status: SchoolSiteSubmissionStatus, $page: Int, $limit: Int) {
    schoolSiteSubmissions(type: $type, status: $status, page: $page, limit: $limit) {
      total newCount page hasMore items { id type name email phone subject message childFirstName status staffNote createdAt } } }`,
  update: `mutation UpdateSchoolSiteSubmission($id: ID!, $status: SchoolSiteSubmissionStatus, $staffNote: String) {
    updateSchoolSiteSubmission(id: $id, status: $status, staffNote: $staffNote) { id status staffNote } }`,
  batches: `query GetResultPinBatches { resultPinBatches { batch label count used maxUses termName expiresAt isActive createdAt } }`,
  pins: `query GetResultPins($batch: String!) { resultPins(batch: $batch) { serial usesCount maxUses studentName studentId lastUsedAt isActive } }`,
  generate: `mutation GenerateResultPins($input: GenerateResultPinsInput!) {
    generateResultPins(input: $input) { batch label count pins { serial pin } } }`,
  active: `mutation SetResultPinBatchActive($batch: String!, $isActive: Boolean!) { setResultPinBatchActive(batch: $batch, isActive: $isActive) }`,
};

type Who = 'admin' | 'teacher1' | 'staff';
let h: Harness;
const tokens = {} as Record<Who, string>;
let subdomain = '';
const FOREIGN_TERM = newId();

const gql = (who: Who, query: string, variables: Record<string, unknown> = {}) => h.gql(query, variables, tokens[who]);
async function ok(who: Who, query: string, variables: Record<string, unknown> = {}) {
  const answer = await gql(who, query, variables);
  expect(answer.errors).toBeUndefined();
  return Object.values(answer.data as Record<string, any>)[0];
}
const storage = () => h.server.services.storage;
const post = (path: string, body: unknown) =>
  fetch(`${h.url}${path}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });

beforeAll(async () => {
  h = await startHarness();
  for (const who of ['admin', 'teacher1', 'staff'] as const) tokens[who] = (await h.signIn(who)).token;
  await h.gql(
    'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
    { staffId: (await h.signIn('teacher1')).id, permissions: ['MANAGE_WEBSITE'] },
    tokens.admin,
  );
  subdomain = (await ok('admin', 'query { schoolWebsite { subdomain } }')).subdomain;
  storage().saveDocument('terms', FOREIGN_TERM, 'another-school', { name: 'First Term' });
});
afterAll(() => h.close());

describe('what the website shows', () => {
  it('lists the demo school’s items by kind, with three events and two policies switched on', async () => {
    const events = await ok('admin', Q.items, { kind: 'EVENT' });
    const policies = await ok('admin', Q.items, { kind: 'POLICY' });
    expect(events.filter((e: any) => e.isPublic)).toHaveLength(3);
    expect(policies.filter((p: any) => p.isPublic)).toHaveLength(2);
    expect(events.every((e: any) => e.kind === 'EVENT' && e.title)).toBe(true);
    // Facilities and announcements start hidden.
    for (const kind of ['FACILITY', 'ANNOUNCEMENT']) {
      expect((await ok('admin', Q.items, { kind })).some((i: any) => i.isPublic)).toBe(false);
    }
  });

  it('switches an item on and off for a key holder, and the list follows', async () => {
    const [hidden] = (await ok('admin', Q.items, { kind: 'ANNOUNCEMENT' })) as Array<{ id: string }>;
    expect(await ok('teacher1', Q.visibility, { kind: 'ANNOUNCEMENT', id: hidden.id, isPublic: true })).toBe(true);
    const shown = (id: string) =>
      ok('admin', Q.items, { kind: 'ANNOUNCEMENT' }).then((l: any[]) => l.find((i) => i.id === id).isPublic);
    expect(await shown(hidden.id)).toBe(true);
    await ok('admin', Q.visibility, { kind: 'ANNOUNCEMENT', id: hidden.id, isPublic: false });
    expect(await shown(hidden.id)).toBe(false);
    // The switch is never part of the record itself.
    expect(storage().getRecord('announcements', hidden.id)!.data).not.toHaveProperty('isPublic');
  });

  it('refuses another school’s item, an item of another kind and an unknown kind', async () => {
    const foreign = newId();
    storage().saveDocument('events', foreign, 'another-school', { title: 'Their open day', startDate: '2030-01-01' });
    const [facility] = await ok('admin', Q.items, { kind: 'FACILITY' });
    for (const [kind, id] of [
      ['EVENT', foreign],
      ['EVENT', facility?.id ?? newId()],
    ]) {
      expect(codeOf(await gql('admin', Q.visibility, { kind, id, isPublic: true }))).toBe('NOT_FOUND');
    }
    expect((await gql('admin', Q.visibility, { kind: 'CLUB', id: foreign, isPublic: true })).errors).toBeDefined();
    expect((await gql('admin', Q.items, { kind: 'CLUB' })).errors).toBeDefined();
  });

  it('refuses staff without the key', async () => {
    expect(codeOf(await gql('staff', Q.items, { kind: 'EVENT' }))).toBe('FORBIDDEN');
    expect(codeOf(await gql('staff', Q.inbox))).toBe('FORBIDDEN');
  });
});

describe('the inbox', () => {
  it('holds the demo school’s fifteen submissions, three of them new, newest first', async () => {
    const page = await ok('admin', Q.inbox, { page: 1, limit: 30 });
    expect(page).toMatchObject({ total: 15, newCount: 3, page: 1, hasMore: false });
    const times = page.items.map((i: { createdAt: string }) => i.createdAt);
    expect(times).toEqual([...times].sort().reverse());
  });

  it('takes forms through the public endpoint as NEW and pages them 30 at a time', async () => {
    for (let i = 0; i < 20; i += 1) {
      const res = await post(`/website-forms/${subdomain}`, {
        type: i % 2 ? 'CONTACT' : 'ADMISSION',
        name: `Parent ${i}`,
        message: `Hello ${i}`,
        childFirstName: 'Ada',
        childLastName: `Child ${i}`,
        classSought: 'JSS 1',
        // Fields the school sets are not the visitor's.
        status: 'ADMITTED',
        staffNote: 'sneaky',
      });
      expect(res.status).toBe(201);
    }
    const first = await ok('admin', Q.inbox, { page: 1, limit: 30 });
    expect(first).toMatchObject({ total: 35, newCount: 23, hasMore: true });
    expect(first.items).toHaveLength(30);
    expect(first.items[0]).toMatchObject({ name: 'Parent 19', status: 'NEW', staffNote: '' });
    const second = await ok('admin', Q.inbox, { page: 2, limit: 30 });
    expect(second).toMatchObject({ page: 2, hasMore: false });
    expect(second.items).toHaveLength(5);
    const contacts = await ok('admin', Q.inbox, { type: 'CONTACT', status: 'NEW' });
    expect(contacts.items.every((i: any) => i.type === 'CONTACT' && i.status === 'NEW')).toBe(true);
    expect(contacts.total).toBe(11);
  });

  it.each([
    ['no type', { name: 'A', message: 'Hi' }, 400, 'type must be'],
    ['a message without a name', { type: 'CONTACT', message: 'Hi' }, 400, 'Your name is required'],
    [
      'an application without the class',
      { type: 'ADMISSION', name: 'A', childFirstName: 'B', childLastName: 'C' },
      400,
      'Class sought',
    ],
    ['a bad e-mail', { type: 'CONTACT', name: 'A', message: 'Hi', email: 'not-an-address' }, 400, 'e-mail'],
    ['a message too long', { type: 'CONTACT', name: 'A', message: 'x'.repeat(5001) }, 400, 'at most 5000'],
    ['a form too large', { type: 'CONTACT', name: 'A', message: 'x'.repeat(20_000) }, 413, 'too large'],
  ])('refuses %s and stores nothing', async (_, body, status, words) => {
    const before = (await ok('admin', Q.inbox)).total;
    const res = await post(`/website-forms/${subdomain}`, body);
    expect(res.status).toBe(status);
    expect(((await res.json()) as { error: string }).error).toContain(words);
    expect((await ok('admin', Q.inbox)).total).toBe(before);
  });

  it('answers 404 for a site that does not exist', async () => {
    expect((await post('/website-forms/no-such-school', { type: 'CONTACT', name: 'A', message: 'Hi' })).status).toBe(
      404,
    );
  });

  it('sets the status and the note separately, and refuses a note over 2,000 characters', async () => {
    const [item] = (await ok('admin', Q.inbox, { status: 'NEW' })).items;
    expect(await ok('teacher1', Q.update, { id: item.id, status: 'CONTACTED' })).toMatchObject({
      status: 'CONTACTED',
      staffNote: '',
    });
    expect(await ok('admin', Q.update, { id: item.id, staffNote: 'Called on Monday.' })).toMatchObject({
      status: 'CONTACTED',
      staffNote: 'Called on Monday.',
    });
    const refused = [
      [{ id: item.id, staffNote: 'x'.repeat(2001) }, 'BAD_USER_INPUT'],
      [{ id: item.id }, 'BAD_USER_INPUT'],
      [{ id: newId(), status: 'ARCHIVED' }, 'NOT_FOUND'],
    ] as const;
    for (const [variables, code] of refused) expect(codeOf(await gql('admin', Q.update, variables))).toBe(code);
    expect(await ok('admin', Q.update, { id: item.id, staffNote: 'x'.repeat(2000) })).toMatchObject({
      status: 'CONTACTED',
    });
  });
});

/** A student of the demo school with a published report, and the term of it. */
function studentWithReport() {
  const row = storage()
    .db.prepare(
      `SELECT json_extract(data, '$.studentId') AS student, json_extract(data, '$.termId') AS term FROM records
       WHERE collection = 'terminal_reports' AND json_extract(data, '$.status') = 'REVIEWED' LIMIT 2`,
    )
    .all() as Array<{ student: string; term: string }>;
  return row.map((r) => ({ number: String(storage().getRecord('students', r.student)!.data.studentId), term: r.term }));
}

describe('result checker cards', () => {
  it('makes unique serials and 12-digit PINs, answered once and kept only as hashes', async () => {
    const made = await ok('admin', Q.generate, { input: { count: 25, maxUses: 3, label: '  Test batch  ' } });
    expect(made).toMatchObject({ label: 'Test batch', count: 25 });
    expect(new Set(made.pins.map((p: { serial: string }) => p.serial)).size).toBe(25);
    expect(made.pins.every((p: { pin: string }) => /^\d{12}$/.test(p.pin))).toBe(true);
    const stored = storage()
      .db.prepare(`SELECT data FROM records WHERE collection IN (?, ?)`)
      .all(RESULT_PINS, RESULT_PIN_BATCHES) as Array<{ data: string }>;
    const everything = stored.map((r) => r.data).join('\n');
    for (const { pin } of made.pins) expect(everything).not.toContain(pin);
    const cards = await ok('admin', Q.pins, { batch: made.batch });
    expect(cards).toHaveLength(25);
    expect(cards[0]).toMatchObject({ usesCount: 0, maxUses: 3, studentName: null, isActive: true });
    expect(Object.keys(cards[0])).not.toContain('pin');
  });

  it('lists the demo school’s two batches of last term, one partly used and one disabled', async () => {
    const batches = (await ok('admin', Q.batches)) as Array<Record<string, any>>;
    const demo = batches.filter((b) => String(b.label).startsWith('Last term'));
    expect(demo.map((b) => [b.count, b.isActive, b.used > 0])).toEqual(
      expect.arrayContaining([
        [12, true, true],
        [8, false, false],
      ]),
    );
  });

  it.each([
    ['a count of 0', { count: 0, maxUses: 5 }],
    ['a count of 2,001', { count: 2001, maxUses: 5 }],
    ['101 uses', { count: 5, maxUses: 101 }],
    ['an 81-character label', { count: 5, maxUses: 5, label: 'x'.repeat(81) }],
    ['a term of another school', { count: 5, maxUses: 5, termId: FOREIGN_TERM }],
    ['a term that does not exist', { count: 5, maxUses: 5, termId: newId() }],
    ['an expiry already passed', { count: 5, maxUses: 5, expiresAt: '2001-01-01T22:59:59.000Z' }],
  ])('refuses %s and makes nothing', async (_, input) => {
    const before = (await ok('admin', Q.batches)).length;
    expect(codeOf(await gql('admin', Q.generate, { input }))).toBe('BAD_USER_INPUT');
    expect((await ok('admin', Q.batches)).length).toBe(before);
  });

  it('refuses every card operation to a staff key holder', async () => {
    const [batch] = await ok('admin', Q.batches);
    for (const [query, variables] of [
      [Q.batches, {}],
      [Q.pins, { batch: batch.batch }],
      [Q.generate, { input: { count: 1, maxUses: 1 } }],
      [Q.active, { batch: batch.batch, isActive: false }],
    ] as const) {
      expect(codeOf(await gql('teacher1', query, variables))).toBe('FORBIDDEN');
    }
  });
});

describe('the "/results" check', () => {
  const check = (body: Record<string, unknown>) => post('/results', body);
  const cardsOf = (batch: string) => ok('admin', Q.pins, { batch });

  it('counts one use per result opened, ties the card to the student, and refuses a wrong PIN without counting', async () => {
    const [student, other] = studentWithReport();
    const made = await ok('admin', Q.generate, { input: { count: 2, maxUses: 2 } });
    const [card] = made.pins;

    const wrong = await check({ studentId: student.number, serial: card.serial, pin: '000000000000' });
    expect(wrong.status).toBe(404);
    expect((await cardsOf(made.batch)).find((c: any) => c.serial === card.serial).usesCount).toBe(0);

    // Spaces as printed and lower-case IDs are fine.
    const grouped = card.pin.replace(/(\d{4})(?=\d)/g, '$1 ');
    const opened = await check({ studentId: student.number.toLowerCase(), serial: card.serial, pin: grouped });
    expect(opened.status).toBe(200);
    const body = (await opened.json()) as Record<string, any>;
    expect(body).toMatchObject({ usesCount: 1, maxUses: 2, student: { studentId: student.number } });
    expect(body.result.termId).toBe(student.term);
    const used = (await cardsOf(made.batch)).find((c: any) => c.serial === card.serial);
    expect(used).toMatchObject({ usesCount: 1, studentId: student.number });
    expect(used.studentName).toBeTruthy();

    const forOther = await check({ studentId: other.number, serial: card.serial, pin: card.pin });
    if (other.number !== student.number) expect(forOther.status).toBe(403);
    expect((await check({ studentId: student.number, serial: card.serial, pin: card.pin })).status).toBe(200);
    const usedUp = await check({ studentId: student.number, serial: card.serial, pin: card.pin });
    expect([usedUp.status, ((await usedUp.json()) as { code: string }).code]).toEqual([403, 'CARD_USED_UP']);
  });

  it('refuses the cards of a disabled batch until it is enabled again', async () => {
    const [student] = studentWithReport();
    const made = await ok('admin', Q.generate, { input: { count: 1, maxUses: 5 } });
    const [card] = made.pins;
    await ok('admin', Q.active, { batch: made.batch, isActive: false });
    const refused = await check({ studentId: student.number, serial: card.serial, pin: card.pin });
    expect([refused.status, ((await refused.json()) as { code: string }).code]).toEqual([403, 'CARD_DISABLED']);
    expect((await cardsOf(made.batch))[0]).toMatchObject({ usesCount: 0, isActive: false });
    await ok('admin', Q.active, { batch: made.batch, isActive: true });
    expect((await check({ studentId: student.number, serial: card.serial, pin: card.pin })).status).toBe(200);
  });

  it('refuses a card of an expired batch', async () => {
    const [student] = studentWithReport();
    const expiresAt = new Date(Date.now() + 86_400_000).toISOString();
    const made = await ok('admin', Q.generate, { input: { count: 1, maxUses: 5, expiresAt } });
    await h.faults({ clockMs: Date.now() + 2 * 86_400_000 });
    try {
      const [card] = made.pins;
      const refused = await check({ studentId: student.number, serial: card.serial, pin: card.pin });
      expect([refused.status, ((await refused.json()) as { code: string }).code]).toEqual([403, 'CARD_EXPIRED']);
    } finally {
      await h.faults({ clockMs: null });
    }
  });

  it('asks for every field', async () => {
    for (const body of [
      { serial: 'S1', pin: '1' },
      { studentId: 'x', pin: '1' },
      { studentId: 'x', serial: 'S1', pin: 12 },
    ]) {
      expect((await check(body)).status).toBe(400);
    }
  });
});
