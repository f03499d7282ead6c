import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { adminSyncConfigs } from '../configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '../documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '../documents/listDocuments';
import { dropFieldsWithoutColumn } from './localColumns';
import { SyncEngine } from './SyncEngine';
import type { FetchStatus } from './fetchStore';
import { FakeClient, FakeDatabase, serverId } from './testing/fakes';

function engineWith(client: FakeClient, db = new FakeDatabase()) {
  const engine = new SyncEngine({
    apolloClient: client,
    db,
    configs: adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS),
    storage: null,
  });
  engine.setOnline(true);
  return { engine, db };
}

/** Runs a fetch and answers its statuses once it has settled. */
async function fetchStatuses(engine: SyncEngine, store: string, filters: Record<string, unknown> = {}) {
  const statuses: FetchStatus[] = [];
  engine.fetch(store, filters, (s) => statuses.push(s));
  await vi.waitFor(() => expect(statuses.at(-1)?.status).not.toBe('loading'));
  return statuses;
}

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'info').mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe('a record whose deletion here is not yet answered', () => {
  const live = { id: serverId(4), name: 'Edited elsewhere', updatedAt: '2030-01-01T00:00:00.000Z' };
  it.each<{ path: string; run: (engine: SyncEngine) => Promise<unknown>; answers: Record<string, () => unknown> }>([
    {
      path: 'the pull',
      run: (engine: SyncEngine) => engine.syncOne('subjects'),
      answers: { getSubjectChanges: () => ({ items: [live], hasMore: false, cursor: null, lastSync: 'END' }) },
    },
    {
      path: 'an on-demand fetch',
      run: (engine: SyncEngine) => fetchStatuses(engine, 'subjects'),
      answers: { subjects: () => ({ items: [live] }) },
    },
  ])('stays away when $path brings a live copy of it', async ({ run, answers }) => {
    const client = new FakeClient({
      syncSubject: () => ({ success: false, syncedIds: [], conflicts: [] }),
      ...answers,
    });
    const { engine, db } = engineWith(client);
    db.queue('subjects', { id: live.id }, 'delete');
    await run(engine);
    expect(db.store('subjects').has(live.id)).toBe(false);
  });
});

describe('fetch', () => {
  it('reads one page through the list query with the filters and a page size', async () => {
    const client = new FakeClient({
      subjects: () => ({ items: [{ id: serverId(1), name: 'Maths' }], total: 1, page: 1, limit: 50 }),
    });
    const { engine, db } = engineWith(client);
    expect((await fetchStatuses(engine, 'subjects', { type: 'core', page: 3 })).map((s) => s.status)).toEqual([
      'loading',
      'success',
    ]);
    expect(client.calls[0].variables).toEqual({ input: { type: 'core', limit: 50 } });
    expect(db.store('subjects').get(serverId(1))).toMatchObject({ name: 'Maths' });
  });

  it("a store without a list query runs its pull and reads the pull's own root field", async () => {
    const client = new FakeClient({
      getEventChanges: () => ({
        hasMore: false,
        cursor: null,
        lastSync: 'T',
        items: [{ id: serverId(2), title: 'Sports day' }],
      }),
    });
    const { engine, db } = engineWith(client);
    expect((await fetchStatuses(engine, 'events', { termId: 't' })).map((s) => s.status)).toEqual([
      'loading',
      'success',
    ]);
    expect(client.calls[0].variables.input).toMatchObject({
      storeName: 'events',
      filters: { termId: 't' },
      cursor: null,
      limit: 50,
    });
    expect(client.calls[0].variables.input).not.toHaveProperty('since');
    expect(db.store('events').has(serverId(2))).toBe(true);
  });

  it('an answer without the root field it reads is an error, not a success', async () => {
    const { engine } = engineWith(new FakeClient({ subjects: () => null }));
    expect((await fetchStatuses(engine, 'subjects')).at(-1)).toEqual({
      status: 'error',
      error: 'The answer has no "subjects"',
    });
  });

  it('does not write over a record with unsent changes', async () => {
    const client = new FakeClient({ subjects: () => ({ items: [{ id: serverId(3), name: 'Server' }] }) });
    const { engine, db } = engineWith(client);
    db.queue('subjects', { id: serverId(3), name: 'Mine' });
    await fetchStatuses(engine, 'subjects');
    expect(db.store('subjects').get(serverId(3))).toMatchObject({ name: 'Mine' });
  });

  it.each([
    ['an unknown store', 'nope', true, false, { status: 'error', error: 'Unknown store: "nope"' }],
    ['offline', 'subjects', false, false, { status: 'error', error: 'offline' }],
    ['locked', 'subjects', true, true, { status: 'idle', error: null }],
  ])('%s reports at once and fetches nothing', (_name, store, online, locked, expected) => {
    const client = new FakeClient();
    const { engine, db } = engineWith(client);
    engine.setOnline(online);
    db.locked = locked;
    if (locked) (engine as unknown as { _locked: boolean })._locked = true;
    const statuses: FetchStatus[] = [];
    engine.fetch(store, {}, (s) => statuses.push(s));
    expect(statuses).toEqual([expected]);
    expect(client.calls).toEqual([]);
  });

  it('a cancelled fetch reports nothing more', async () => {
    let answer: (value: unknown) => void = () => {};
    const client = new FakeClient({ subjects: () => new Promise((resolve) => (answer = resolve)) });
    const { engine, db } = engineWith(client);
    const statuses: FetchStatus[] = [];
    const cancel = engine.fetch('subjects', {}, (s) => statuses.push(s));
    cancel();
    answer({ items: [{ id: serverId(4) }] });
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(statuses.map((s) => s.status)).toEqual(['loading']);
    expect(db.store('subjects').size).toBe(0);
  });
});

describe('fields without a local column', () => {
  it('are left out of plain rows so the page can still be written', async () => {
    const db = new FakeDatabase();
    db.columns.set('attendance', ['id', 'status', 'student_id', 'updated_at']);
    const [row] = await dropFieldsWithoutColumn(db, 'attendance', [
      { id: 'a', status: 'present', student: { id: 's' }, arrivalTime: '08:01', updatedAt: 'T' },
    ]);
    expect(row).toEqual({ id: 'a', status: 'present', student: { id: 's' }, updatedAt: 'T' });
  });

  it('stay in records of encrypted stores, whose sealed payload keeps the whole record', async () => {
    const db = new FakeDatabase();
    db.encryptedStores = new Set(['attendance']);
    db.columns.set('attendance', ['id']);
    const items = [{ id: 'a', arrivalTime: '08:01' }];
    expect(await dropFieldsWithoutColumn(db, 'attendance', items)).toBe(items);
  });
});
