import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { adminSyncConfigs } from '../configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '../documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '../documents/listDocuments';
import { MAX_PULL_PAGES, pullMarkKey, pullResumeKey } from './pullPhase';
import { AUTH_RECHECK_MS, PUSH_DELAY_MS, SyncEngine } from './SyncEngine';
import type { SyncEventName } from './syncEvents';
import { acceptAll, FakeClient, FakeDatabase, serverId } from './testing/fakes';
import { SqlError } from '@/core/data/sqlBridge';
import { DISK_FULL_MESSAGE, StorageFailureError } from '@/core/data/storageFailure';

const ALL = adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS);
const configsOf = (...stores: string[]) => ALL.filter((c) => stores.includes(c.storeName));

const T0 = '2024-05-01T10:00:00.000Z';
const subject = (n: number, extra: Record<string, unknown> = {}) => ({
  id: serverId(n),
  name: `Subject ${n}`,
  updatedAt: T0,
  ...extra,
});

/** Pages of the given sizes, chained by cursor, the last one answering lastSync "END". */
function pagedPull(sizes: number[], first = 1) {
  return (variables: Record<string, unknown>) => {
    const input = variables.input as { cursor: string | null };
    const index = input.cursor ? Number(input.cursor) : 0;
    const start = first + sizes.slice(0, index).reduce((a, b) => a + b, 0);
    const items = Array.from({ length: sizes[index] }, (_, i) => subject(start + i));
    const last = index === sizes.length - 1;
    return { hasMore: !last, cursor: last ? null : String(index + 1), lastSync: last ? 'END' : `P${index}`, items };
  };
}

function newEngine(
  db: FakeDatabase,
  client: FakeClient,
  stores = ['subjects'],
  options: Partial<ConstructorParameters<typeof SyncEngine>[0]> = {},
) {
  const engine = new SyncEngine({
    apolloClient: client,
    db,
    configs: configsOf(...stores),
    storage: null,
    auth: { id: 'school', type: 'admin' },
    ...options,
  });
  engine.setOnline(true);
  return engine;
}

function record(engine: SyncEngine, ...names: SyncEventName[]) {
  const events: Array<[SyncEventName, unknown]> = [];
  for (const name of names) engine.on(name, (payload) => events.push([name, payload]));
  return events;
}

beforeEach(() => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('pull', () => {
  it("pulls three pages, writes them and saves the last page's time as the mark", async () => {
    const db = new FakeDatabase();
    const client = new FakeClient({ getSubjectChanges: pagedPull([50, 50, 7]) });
    const engine = newEngine(db, client);
    const pages = record(engine, 'syncPage');
    expect(await engine.syncOne('subjects')).toBe(true);
    expect(db.store('subjects').size).toBe(107);
    expect(pages.map(([, p]) => (p as { total: number }).total)).toEqual([50, 100, 107]);
    expect(db.meta.get(pullMarkKey('subjects'))).toBe('END');
    expect(client.calls.map((c) => (c.variables.input as { cursor: unknown }).cursor)).toEqual([null, '1', '2']);
  });

  it('going offline at page 2 keeps what came, leaves the mark and reports a partial sync', async () => {
    const db = new FakeDatabase();
    db.meta.set(pullMarkKey('subjects'), 'OLD');
    const pull = pagedPull([50, 50, 7]);
    const client = new FakeClient();
    const engine = newEngine(db, client);
    client.on('getSubjectChanges', (v) => {
      if ((v.input as { cursor: unknown }).cursor === '1') engine.setOnline(false);
      return pull(v);
    });
    const events = record(engine, 'syncPartial', 'syncSuccess');
    expect(await engine.syncOne('subjects')).toBe(false);
    expect(db.store('subjects').size).toBe(100);
    expect(db.meta.get(pullMarkKey('subjects'))).toBe('OLD');
    expect(events.map(([name]) => name)).toEqual(['syncPartial']);
  });

  it('a page with hasMore but no cursor stores its items but neither saves the mark nor removes unseen records', async () => {
    const db = new FakeDatabase();
    db.store('subjects').set(serverId(999), subject(999, { isDirty: 0 }));
    const client = new FakeClient({
      getSubjectChanges: () => ({ hasMore: true, cursor: null, lastSync: 'T', items: [subject(1)] }),
    });
    expect(await newEngine(db, client).syncOne('subjects')).toBe(false);
    expect(db.store('subjects').has(serverId(1))).toBe(true);
    expect(db.store('subjects').has(serverId(999))).toBe(true);
    expect(db.meta.has(pullMarkKey('subjects'))).toBe(false);
  });

  it('stops at the page cap keeping the cursor, and the next run resumes from it', async () => {
    const db = new FakeDatabase();
    db.store('subjects').set(serverId(99_999), subject(99_999, { isDirty: 0 }));
    const sizes = Array.from({ length: MAX_PULL_PAGES + 2 }, () => 1);
    const client = new FakeClient({ getSubjectChanges: pagedPull(sizes) });
    const engine = newEngine(db, client);
    expect(await engine.syncOne('subjects')).toBe(false);
    expect(client.calls).toHaveLength(MAX_PULL_PAGES);
    expect(db.meta.has(pullMarkKey('subjects'))).toBe(false);
    expect(JSON.parse(db.meta.get(pullResumeKey('subjects'))!)).toMatchObject({
      cursor: String(MAX_PULL_PAGES),
      since: null,
    });
    expect(db.store('subjects').has(serverId(99_999))).toBe(true);

    expect(await engine.syncOne('subjects')).toBe(true);
    expect(client.calls.slice(MAX_PULL_PAGES).map((c) => (c.variables.input as { cursor: unknown }).cursor)).toEqual([
      String(MAX_PULL_PAGES),
      String(MAX_PULL_PAGES + 1),
    ]);
    expect(db.meta.get(pullMarkKey('subjects'))).toBe('END');
    expect(db.meta.has(pullResumeKey('subjects'))).toBe(false);
    // The resumed pull did not see the first run's pages, so it removed nothing.
    expect(db.store('subjects').has(serverId(99_999))).toBe(true);
  });

  it.each([
    ['a full pull removes a clean unseen record', null, 0, false],
    ['a full pull keeps a dirty unseen record', null, 1, true],
    ['an incremental pull keeps a clean unseen record', 'MARK', 0, true],
  ])('%s', async (_name, mark, dirty, kept) => {
    const db = new FakeDatabase();
    if (mark) db.meta.set(pullMarkKey('subjects'), mark);
    db.store('subjects').set(serverId(500), subject(500, { isDirty: dirty }));
    db.store('subjects').set('local_1_orphan', { id: 'local_1_orphan', isDirty: 0 });
    await newEngine(db, new FakeClient({ getSubjectChanges: pagedPull([2]) })).syncOne('subjects');
    expect(db.store('subjects').has(serverId(500))).toBe(kept);
    expect(db.store('subjects').has('local_1_orphan')).toBe(false);
  });

  it('maps a page while the one before is stored, and stores the pages in order', async () => {
    const db = new FakeDatabase();
    const client = new FakeClient({ getSubjectChanges: pagedPull([50, 50, 7]) });
    const steps: string[] = [];
    const write = db.bulkPutAtomic;
    const pageOf = (records: Array<Record<string, unknown>>) =>
      String(records[0].id) === serverId(1) ? 1 : String(records[0].id) === serverId(51) ? 2 : 3;
    db.bulkPutAtomic = async (store, records, offline, options) => {
      const page = pageOf(records);
      steps.push(`handed ${page}`);
      // The first page is the slow one: the later pages must still land after it.
      if (page === 1) for (let turn = 0; turn < 5; turn++) await new Promise((resolve) => setImmediate(resolve));
      await options?.after;
      steps.push(`stored ${page}`);
      return write(store, records, offline);
    };
    expect(await newEngine(db, client).syncOne('subjects')).toBe(true);
    expect(steps.filter((step) => step.startsWith('stored'))).toEqual(['stored 1', 'stored 2', 'stored 3']);
    expect(steps.indexOf('handed 2')).toBeLessThan(steps.indexOf('stored 1'));
    expect(db.writes.map((w) => w.ids[0])).toEqual([serverId(1), serverId(51), serverId(101)]);
    expect(db.meta.get(pullMarkKey('subjects'))).toBe('END');
  });

  it('asks for the next page as a page comes, before it is stored, with at most three pages in hand', async () => {
    const db = new FakeDatabase();
    const steps: string[] = [];
    const pull = pagedPull([50, 50, 50, 7]);
    const client = new FakeClient({
      getSubjectChanges: (variables) => {
        steps.push(`asked ${Number((variables.input as { cursor: string | null }).cursor ?? 0) + 1}`);
        return pull(variables);
      },
    });
    const write = db.bulkPutAtomic;
    db.bulkPutAtomic = async (store, records, offline, options) => {
      const page = [1, 51, 101, 151].findIndex((n) => String(records[0].id) === serverId(n)) + 1;
      steps.push(`handed ${page}`);
      // Slow stores: the pages after must still be asked for early, but not without bound.
      for (let turn = 0; turn < 5; turn++) await new Promise((resolve) => setImmediate(resolve));
      await options?.after;
      steps.push(`stored ${page}`);
      return write(store, records, offline);
    };
    expect(await newEngine(db, client).syncOne('subjects')).toBe(true);
    // Asked for before the page before is even mapped and handed to the store.
    expect(steps.indexOf('asked 2')).toBeLessThan(steps.indexOf('handed 1'));
    expect(steps.indexOf('asked 3')).toBeLessThan(steps.indexOf('handed 2'));
    // Page 4 waits until page 1 is stored: pages 2 and 3 are in hand meanwhile.
    expect(steps.indexOf('stored 1')).toBeLessThan(steps.indexOf('asked 4'));
    expect(steps.filter((step) => step.startsWith('stored'))).toEqual(['stored 1', 'stored 2', 'stored 3', 'stored 4']);
    expect(db.store('subjects').size).toBe(157);
  });

  it.each([
    ['a stop while the page was asked for drops it', 'stop', 50],
    ['the page asked for before a failing one is still stored', 'fail', 100],
  ])('%s: the mark stays', async (_name, event, stored) => {
    const db = new FakeDatabase();
    db.meta.set(pullMarkKey('subjects'), 'OLD');
    const pull = pagedPull([50, 50, 7]);
    const client = new FakeClient();
    const engine = newEngine(db, client, ['subjects'], { maxRetries: 0 });
    client.on('getSubjectChanges', (variables) => {
      const cursor = (variables.input as { cursor: string | null }).cursor;
      if (event === 'stop' && cursor === '1') engine.stop();
      if (event === 'fail' && cursor === '2') throw new Error('Network request failed');
      return pull(variables);
    });
    expect(await engine.syncOne('subjects')).toBe(false);
    expect(db.store('subjects').size).toBe(stored);
    expect(db.meta.get(pullMarkKey('subjects'))).toBe('OLD');
  });

  it('a page that fails to be stored fails the pull: the page after it writes nothing and the mark stays', async () => {
    const db = new FakeDatabase();
    db.meta.set(pullMarkKey('subjects'), 'OLD');
    const client = new FakeClient({ getSubjectChanges: pagedPull([50, 50, 7]) });
    const full = new StorageFailureError('DISK_FULL', 'database or disk is full (code 13)');
    const write = db.bulkPutAtomic;
    let writesTried = 0;
    db.bulkPutAtomic = db.bulkPut = async (store, records, offline, options) => {
      writesTried += 1;
      await options?.after;
      if (records.some((r) => String(r.id) === serverId(60))) throw full;
      return write(store, records, offline);
    };
    expect(await newEngine(db, client, ['subjects'], { maxRetries: 0 }).syncOne('subjects')).toBe(false);
    // Page 1 whole; page 2 row by row up to the row the disk refused; nothing of page 3.
    const stored = new Set(db.store('subjects').keys());
    expect(Array.from({ length: 107 }, (_, i) => serverId(i + 1)).filter((id) => stored.has(id))).toEqual(
      Array.from({ length: 59 }, (_, i) => serverId(i + 1)),
    );
    expect(db.meta.get(pullMarkKey('subjects'))).toBe('OLD');
    // Page 2 as a whole and its rows up to the failing one; page 3 only handed over, never written row by row.
    expect(writesTried).toBe(1 + 1 + 10 + 1);
  });

  it('skips items without required fields and counts them as pulled', async () => {
    const db = new FakeDatabase();
    const client = new FakeClient({
      getStudentChanges: () => ({
        hasMore: false,
        cursor: null,
        lastSync: 'T',
        items: [{ id: serverId(1), firstName: 'A' }, { firstName: 'no id' }],
      }),
    });
    const engine = newEngine(db, client, ['students']);
    const success = record(engine, 'syncSuccess');
    await engine.syncOne('students');
    expect(db.store('students').size).toBe(0);
    expect(success[0][1]).toMatchObject({ pulled: 2, pages: 1 });
  });
});

describe('push', () => {
  it('re-keys an offline create and settles the change', async () => {
    const db = new FakeDatabase();
    db.meta.set(pullMarkKey('subjects'), 'MARK');
    const queued = db.queue('subjects', { id: 'local_1_maths', name: 'Maths' });
    const client = new FakeClient({ syncSubject: acceptAll(), getSubjectChanges: pagedPull([0]) });
    await newEngine(db, client).syncOne('subjects');
    const sent = (client.calls[0].variables.input as { changes: unknown[] }).changes;
    expect(sent).toEqual([
      {
        changeId: queued.changeId,
        id: null,
        tempId: 'local_1_maths',
        operation: 'update',
        baseVersion: null,
        data: { name: 'Maths' },
      },
    ]);
    expect(db.changeOf(queued.changeId).status).toBe('synced');
    expect(db.store('subjects').has(serverId(1000))).toBe(true);
  });

  it.each([
    ['an empty answer', () => ({})],
    ['a null answer', () => null],
  ])('%s leaves the change failed TRANSIENT and the record in place', async (_name, answer) => {
    const db = new FakeDatabase();
    const queued = db.queue('subjects', { id: 'local_2_art', name: 'Art' });
    const client = new FakeClient({ syncSubject: answer, getSubjectChanges: pagedPull([0]) });
    const engine = newEngine(db, client);
    const errors = record(engine, 'syncPushError');
    await engine.syncOne('subjects');
    expect(db.changeOf(queued.changeId)).toMatchObject({ status: 'failed', kind: 'TRANSIENT' });
    // The full pull that follows must not take the unsent record for an orphan.
    expect(db.store('subjects').has('local_2_art')).toBe(true);
    expect(errors).toHaveLength(1);
  });

  it('stores refusals with the server copy and announces them once', async () => {
    const db = new FakeDatabase();
    const a = db.queue('subjects', { id: serverId(1), name: 'A' });
    const b = db.queue('subjects', { id: serverId(2), name: 'B' });
    const c = db.queue('subjects', { id: 'local_3_c', name: 'C' });
    const client = new FakeClient({
      syncSubject: () => ({
        success: false,
        syncedIds: [],
        idMappings: [],
        conflicts: [
          { id: serverId(1), kind: 'CONFLICT', reason: null, serverVersion: { id: serverId(1), name: 'Theirs' } },
          { id: serverId(2), kind: 'DELETED' },
          { id: 'local_3_c', kind: 'DEFERRED', reason: null },
        ],
      }),
      getSubjectChanges: pagedPull([0]),
    });
    const engine = newEngine(db, client);
    const conflicts = record(engine, 'syncConflict');
    await engine.syncOne('subjects');
    expect(db.changeOf(a.changeId)).toMatchObject({
      status: 'failed',
      kind: 'CONFLICT',
      serverCopy: { name: 'Theirs' },
    });
    expect(db.changeOf(a.changeId).lastError).toBe(
      'Someone else changed this record first. Your change was not applied.',
    );
    expect(db.changeOf(b.changeId)).toMatchObject({
      status: 'failed',
      kind: 'DELETED',
      lastError: 'This record was deleted on another computer.',
    });
    expect(db.changeOf(c.changeId)).toMatchObject({
      status: 'pending',
      kind: 'DEFERRED',
      lastError: 'Waiting for a related record to reach the server first.',
    });
    expect(conflicts).toHaveLength(1);
    expect(conflicts[0][1]).toMatchObject({ store: 'subjects', count: 2 });
  });

  it('a failed push request marks the changes TRANSIENT and still pulls', async () => {
    const db = new FakeDatabase();
    const queued = db.queue('subjects', { id: serverId(1), name: 'A' });
    const client = new FakeClient({
      syncSubject: () => {
        throw new Error('socket hang up');
      },
      getSubjectChanges: pagedPull([3], 10),
    });
    expect(await newEngine(db, client).syncOne('subjects')).toBe(true);
    expect(db.changeOf(queued.changeId)).toMatchObject({
      status: 'failed',
      kind: 'TRANSIENT',
      lastError: 'socket hang up',
    });
    expect(db.store('subjects').size).toBe(4);
  });

  it('never sends the queued changes of a pull-only store', async () => {
    const db = new FakeDatabase();
    db.queue('lesson_notes', { id: serverId(1), content: 'x' });
    const client = new FakeClient({ getAdminLessonNoteChanges: pagedPull([0]) });
    await newEngine(db, client, ['lesson_notes']).syncOne('lesson_notes');
    expect(client.calls.map((c) => c.field)).toEqual(['getAdminLessonNoteChanges']);
  });

  it('syncs the stores a new server id touched right after the pull', async () => {
    const db = new FakeDatabase();
    db.referringStores = new Set(['classes', 'not_configured']);
    db.queue('subjects', { id: 'local_9_x', name: 'X' });
    const client = new FakeClient({
      syncSubject: acceptAll(),
      getSubjectChanges: pagedPull([0]),
      getClassChanges: pagedPull([0]),
    });
    await newEngine(db, client, ['subjects', 'classes']).syncOne('subjects');
    expect(client.calls.map((c) => c.field)).toEqual(['syncSubject', 'getSubjectChanges', 'getClassChanges']);
  });
});

describe('a catch-up with little or nothing queued', () => {
  /** Counts the calls of the named database methods, by the store each was for. */
  function countCalls(db: FakeDatabase, ...methods: Array<'getPushBatch' | 'getUnsentRecordIds' | 'getMergeFacts'>) {
    const calls: string[] = [];
    for (const method of methods) {
      const original = db[method] as (store: string, ...rest: unknown[]) => Promise<unknown>;
      (db as unknown as Record<string, unknown>)[method] = (store: string, ...rest: unknown[]) => {
        calls.push(`${method} ${store}`);
        return original(store, ...rest);
      };
    }
    return calls;
  }

  it('a store with a queued change among stores without one still pushes; the others read nothing of their queue', async () => {
    const stores = ['subjects', 'sessions', 'terms', 'classes'];
    const db = new FakeDatabase();
    for (const store of stores) db.meta.set(pullMarkKey(store), 'MARK');
    db.store('terms').set(serverId(7), { id: serverId(7), name: 'First', isDirty: 0 });
    const queued = db.queue('terms', { id: serverId(7), name: 'Second' });
    const client = new FakeClient({
      getSubjectChanges: pagedPull([0]),
      getSessionChanges: pagedPull([0]),
      getTermChanges: pagedPull([0]),
      getClassChanges: pagedPull([0]),
      syncTerm: acceptAll(),
    });
    const calls = countCalls(db, 'getPushBatch', 'getUnsentRecordIds', 'getMergeFacts');
    const retryReads: string[] = [];
    const nextRetry = db.nextRetryDelayMs;
    db.nextRetryDelayMs = (store) => (retryReads.push(store), nextRetry(store));
    const writes: Array<Record<string, unknown>> = [];
    const setMetaEntries = db.setMetaEntries;
    db.setMetaEntries = (entries) => (writes.push(entries), setMetaEntries(entries));
    const engine = newEngine(db, client, stores);
    // Started, as in the application: a store's retry wake-up is looked at only while the engine runs.
    const done = new Promise((resolve) => engine.on('syncComplete', resolve));
    engine.start();
    expect(await done).toEqual({ succeeded: stores, failed: [], offline: false });
    engine.stop();

    // The stores before the one with a change to send share one request; from it on, each asks alone.
    expect(client.requests).toEqual([
      ['getSubjectChanges', 'getSessionChanges'],
      ['syncTerm'],
      ['getTermChanges'],
      ['getClassChanges'],
    ]);
    expect(db.changeOf(queued.changeId).status).toBe('synced');
    expect(calls.filter((call) => !call.endsWith(' terms'))).toEqual([]);
    expect(calls).toContain('getPushBatch terms');
    expect(retryReads).toEqual(['terms']);
    // The marks of the stores that moved nothing wait for a write: the store that sent a change
    // writes at once with those waiting before it, and the run ends with one write of the rest.
    const marksOf = (store: string) => ({
      [pullMarkKey(store)]: 'END',
      [`lastSuccess_${store}`]: expect.any(String),
    });
    expect(writes).toEqual([
      { ...marksOf('subjects'), ...marksOf('sessions'), ...marksOf('terms'), lastOnlineCheck: expect.any(String) },
      { ...marksOf('classes'), lastOnlineCheck: expect.any(String), lastFullSync: expect.any(String) },
    ]);
  });

  it.each([
    { name: 'a whole run writes them once, with the full sync stamp', after: null, written: 3, stamp: true },
    {
      name: 'a run cut short offline keeps those of the store it finished',
      after: 'offline',
      written: 1,
      stamp: false,
    },
    { name: 'a run stopped by a sign-out writes none', after: 'sign-out', written: 0, stamp: false },
  ] as const)('the marks of stores that moved nothing: $name', async ({ after, written, stamp }) => {
    const stores = ['subjects', 'sessions', 'terms'];
    const db = new FakeDatabase();
    for (const store of stores) db.meta.set(pullMarkKey(store), 'MARK');
    const client = new FakeClient({
      getSubjectChanges: pagedPull([0]),
      getSessionChanges: pagedPull([0]),
      getTermChanges: pagedPull([0]),
    });
    const writes: Array<Record<string, unknown>> = [];
    const setMetaEntries = db.setMetaEntries;
    db.setMetaEntries = (entries) => (writes.push(entries), setMetaEntries(entries));
    const engine = newEngine(db, client, stores);
    engine.on('syncSuccess', () => {
      if (after === 'offline') engine.setOnline(false);
      if (after === 'sign-out') engine.stop();
    });
    await engine.syncAll();

    const saved = stores.filter((store) => db.meta.get(pullMarkKey(store)) === 'END');
    expect(saved).toEqual(stores.slice(0, written));
    expect(writes).toHaveLength(written > 0 ? 1 : 0);
    expect(db.meta.has('lastFullSync')).toBe(stamp);
  });

  it('shares the first pages in one request, each store with its own mark; a store whose field fails asks alone and fails as before', async () => {
    const db = new FakeDatabase();
    db.meta.set(pullMarkKey('subjects'), 'M-subjects');
    db.meta.set(pullMarkKey('sessions'), 'M-sessions');
    db.meta.set(pullMarkKey('terms'), 'M-terms');
    const client = new FakeClient({
      getSubjectChanges: pagedPull([1]),
      getSessionChanges: () => {
        throw new Error('the sessions collection is unavailable');
      },
      getTermChanges: pagedPull([0]),
      // No mark: a first sync of the store asks alone.
      getClassChanges: pagedPull([0]),
    });
    const engine = newEngine(db, client, ['subjects', 'sessions', 'terms', 'classes'], { maxRetries: 0 });
    const errors = record(engine, 'syncError');
    expect(await engine.syncAll()).toEqual({
      succeeded: ['subjects', 'terms', 'classes'],
      failed: ['sessions'],
      offline: false,
    });
    expect(client.requests).toEqual([
      ['getSubjectChanges', 'getSessionChanges', 'getTermChanges'],
      ['getSessionChanges'],
      ['getClassChanges'],
    ]);
    const since = (field: string) =>
      client.calls.filter((c) => c.field === field).map((c) => (c.variables.input as { since: unknown }).since);
    expect(since('getSubjectChanges')).toEqual(['M-subjects']);
    expect(since('getSessionChanges')).toEqual(['M-sessions', 'M-sessions']);
    expect(since('getTermChanges')).toEqual(['M-terms']);
    expect(since('getClassChanges')).toEqual([null]);
    expect(errors).toEqual([
      ['syncError', expect.objectContaining({ store: 'sessions', attempt: 0, isLast: true, error: expect.any(Error) })],
    ]);
    expect(db.store('subjects').has(serverId(1))).toBe(true);
    expect(db.meta.get(pullMarkKey('subjects'))).toBe('END');
    expect(db.meta.get(pullMarkKey('sessions'))).toBe('M-sessions');
  });

  it('a caller who knows of a newer change, arriving as a store with a page asked ahead begins, gets a run after it', async () => {
    const db = new FakeDatabase();
    db.meta.set(pullMarkKey('subjects'), 'MARK');
    db.meta.set(pullMarkKey('terms'), 'MARK');
    const client = new FakeClient({ getSubjectChanges: pagedPull([0]), getTermChanges: pagedPull([0]) });
    const engine = newEngine(db, client, ['subjects', 'terms']);
    const readFacts = db.getSyncStepFacts;
    let notice: Promise<boolean> | null = null;
    db.getSyncStepFacts = (store, keys) => {
      // A server notice for the terms, as their step begins.
      if (store === 'terms' && !notice) notice = engine.syncOne('terms');
      return readFacts(store, keys);
    };
    await engine.syncAll();
    expect(await notice).toBe(true);
    expect(client.requests).toEqual([['getSubjectChanges', 'getTermChanges'], ['getTermChanges']]);
  });

  it('a change sent by a sync outside the run drops the pages the run asked for ahead', async () => {
    const db = new FakeDatabase();
    for (const store of ['subjects', 'sessions', 'terms']) db.meta.set(pullMarkKey(store), 'MARK');
    const client = new FakeClient({
      getSubjectChanges: pagedPull([0]),
      getSessionChanges: pagedPull([0]),
      getTermChanges: pagedPull([0]),
      syncTerm: acceptAll(),
    });
    const engine = newEngine(db, client, ['subjects', 'sessions', 'terms']);
    const readFacts = db.getSyncStepFacts;
    let edit: Promise<boolean> | null = null;
    db.getSyncStepFacts = async (store, keys) => {
      if (store === 'sessions' && !edit) {
        // The user edits a term meanwhile, and its push goes out before the run reaches the terms.
        db.queue('terms', { id: serverId(5), name: 'Edited' });
        edit = engine.syncOne('terms');
        await edit;
      }
      return readFacts(store, keys);
    };
    await engine.syncAll();
    expect(client.requests).toEqual([
      ['getSubjectChanges', 'getSessionChanges', 'getTermChanges'],
      ['syncTerm'],
      ['getTermChanges'],
      ['getSessionChanges'],
      ['getTermChanges'],
    ]);
  });

  it('a change queued in a store the role only pulls is never sent and keeps no store from sharing', async () => {
    const stores = ['subjects', 'lesson_notes', 'lesson_summaries'];
    const db = new FakeDatabase();
    for (const store of stores) db.meta.set(pullMarkKey(store), 'MARK');
    const queued = db.queue('lesson_notes', { id: serverId(4), content: 'Kept here' });
    const client = new FakeClient({
      getSubjectChanges: pagedPull([0]),
      getAdminLessonNoteChanges: pagedPull([0]),
      getAdminLessonSummaryChanges: pagedPull([0]),
    });
    expect((await newEngine(db, client, stores).syncAll()).succeeded).toEqual(stores);
    expect(client.requests).toEqual([
      ['getSubjectChanges', 'getAdminLessonNoteChanges', 'getAdminLessonSummaryChanges'],
    ]);
    expect(db.changeOf(queued.changeId).status).toBe('pending');
    expect(db.store('lesson_notes').has(serverId(4))).toBe(true);
  });

  it("a first page asked ahead is dropped when the store's mark moved since, and the store asks from the mark it has now", async () => {
    const db = new FakeDatabase();
    db.meta.set(pullMarkKey('subjects'), 'M-subjects');
    db.meta.set(pullMarkKey('terms'), 'M-terms');
    const client = new FakeClient({
      getSubjectChanges: (variables) => {
        // The terms are to be pulled whole again (a scope change), after their page was asked for.
        db.meta.delete(pullMarkKey('terms'));
        return pagedPull([0])(variables);
      },
      getTermChanges: pagedPull([1]),
    });
    expect((await newEngine(db, client, ['subjects', 'terms']).syncAll()).succeeded).toEqual(['subjects', 'terms']);
    expect(client.requests).toEqual([['getSubjectChanges', 'getTermChanges'], ['getTermChanges']]);
    expect((client.calls[2].variables.input as { since: unknown }).since).toBeNull();
  });

  it("a push that makes the store's own mark go (its rows were rewritten) is followed by a full pull", async () => {
    const db = new FakeDatabase();
    db.meta.set(pullMarkKey('subjects'), 'OLD');
    db.queue('subjects', { id: 'local_1_maths', name: 'Maths' });
    const settle = db.settleNewRecord;
    db.settleNewRecord = async (...args) => {
      db.meta.delete(pullMarkKey('subjects'));
      return settle(...args);
    };
    const client = new FakeClient({ syncSubject: acceptAll(), getSubjectChanges: pagedPull([1]) });
    expect(await newEngine(db, client).syncOne('subjects')).toBe(true);
    const pull = client.calls.find((c) => c.field === 'getSubjectChanges')!;
    expect((pull.variables.input as { since: unknown }).since).toBeNull();
  });

  it('when the first read of a store fails, the store still pushes its queue and pulls from its mark', async () => {
    const db = new FakeDatabase();
    db.meta.set(pullMarkKey('subjects'), 'MARK');
    db.store('subjects').set('local_1_orphan', { id: 'local_1_orphan', isDirty: 0 });
    const queued = db.queue('subjects', { id: serverId(3), name: 'Edited' });
    db.getSyncStepFacts = () => Promise.reject(new Error('disk I/O error'));
    const client = new FakeClient({ syncSubject: acceptAll(), getSubjectChanges: pagedPull([0]) });
    expect(await newEngine(db, client).syncOne('subjects')).toBe(true);
    expect(db.changeOf(queued.changeId).status).toBe('synced');
    expect((client.calls[1].variables.input as { since: unknown }).since).toBe('MARK');
    expect(db.store('subjects').has('local_1_orphan')).toBe(false);
  });

  it('a lock met while saving the new mark ends the store as locked, without announcing a success', async () => {
    const db = new FakeDatabase();
    db.meta.set(pullMarkKey('subjects'), 'MARK');
    db.setMetaEntries = () => Promise.reject(Object.assign(new Error('locked'), { code: 'DB_LOCKED' }));
    const engine = newEngine(db, new FakeClient({ getSubjectChanges: pagedPull([1]) }));
    const events = record(engine, 'syncSuccess');
    expect(await engine.syncOne('subjects')).toBe(false);
    expect(engine.isLocked()).toBe(true);
    expect(events).toEqual([]);
    expect(db.meta.get(pullMarkKey('subjects'))).toBe('MARK');
  });
});

describe('one sync sends the whole queue', () => {
  it.each([
    { name: 'in pages until it is empty', failOn: null, pushes: [50, 50, 20], left: 0 },
    { name: 'and stops at a failed push, its changes waiting for their retry', failOn: 2, pushes: [50, 50], left: 70 },
  ])('$name', async ({ failOn, pushes, left }) => {
    const db = new FakeDatabase();
    for (let i = 1; i <= 120; i++) db.queue('subjects', { id: serverId(i), name: `edit ${i}` });
    let calls = 0;
    const accept = acceptAll();
    const client = new FakeClient({
      syncSubject: (variables) => {
        if (++calls === failOn) throw new Error('Failed to fetch');
        return accept(variables);
      },
      getSubjectChanges: pagedPull([0]),
    });
    await newEngine(db, client, ['subjects'], { pageSize: 50 }).syncOne('subjects');
    const sent = client.calls
      .filter((c) => c.field === 'syncSubject')
      .map((c) => (c.variables.input as { changes: unknown[] }).changes.length);
    expect(sent).toEqual(pushes);
    expect(db.changes.filter((c) => c.status !== 'synced')).toHaveLength(left);
  });

  it('sends a change the server put off once per run, and the rest of the queue after it', async () => {
    const db = new FakeDatabase();
    for (let i = 1; i <= 60; i++) db.queue('subjects', { id: serverId(i), name: `edit ${i}` });
    const accept = acceptAll();
    const client = new FakeClient({
      syncSubject: (variables) => {
        const answer = accept(variables);
        const first = (variables.input as { changes: Array<{ id: string }> }).changes[0];
        if (first.id !== serverId(1)) return answer;
        return {
          ...answer,
          syncedIds: answer.syncedIds.filter((id) => id !== first.id),
          conflicts: [{ id: first.id, kind: 'DEFERRED', reason: 'later' }],
        };
      },
      getSubjectChanges: pagedPull([0]),
    });
    await newEngine(db, client, ['subjects'], { pageSize: 50 }).syncOne('subjects');
    expect(client.calls.filter((c) => c.field === 'syncSubject')).toHaveLength(2);
    expect(db.changes.filter((c) => c.status !== 'synced').map((c) => c.recordId)).toEqual([serverId(1)]);
  });
});

describe('engine triggers and retries', () => {
  it('five edits within 4 s give one push 5 s after the last', async () => {
    vi.useFakeTimers();
    const db = new FakeDatabase();
    const client = new FakeClient({ syncSubject: acceptAll(), getSubjectChanges: pagedPull([0]) });
    const engine = newEngine(db, client);
    engine.start();
    await vi.runOnlyPendingTimersAsync();
    client.calls.length = 0;
    for (let i = 0; i < 5; i++) {
      db.queue('subjects', { id: serverId(i + 1), name: `edit ${i}` });
      await vi.advanceTimersByTimeAsync(900);
    }
    db.queue('timetables_with_details', { id: serverId(77) });
    await vi.advanceTimersByTimeAsync(4_000);
    expect(client.calls).toEqual([]);
    await vi.advanceTimersByTimeAsync(1_100);
    expect(client.calls.filter((c) => c.field === 'syncSubject')).toHaveLength(1);
    expect((client.calls[0].variables.input as { changes: unknown[] }).changes).toHaveLength(5);
    engine.stop();
  });

  it('retries a network failure after 1, 2 and 4 s and gives up after the fourth attempt', async () => {
    vi.useFakeTimers();
    const db = new FakeDatabase();
    const client = new FakeClient({
      getSubjectChanges: () => {
        throw new Error('Failed to fetch');
      },
    });
    const engine = newEngine(db, client);
    const errors = record(engine, 'syncError');
    const done = engine.syncOne('subjects');
    const at: number[] = [];
    const start = Date.now();
    engine.on('syncStart', () => at.push(Date.now() - start));
    await vi.advanceTimersByTimeAsync(7_000);
    expect(await done).toBe(false);
    expect(at).toEqual([0, 1_000, 3_000, 7_000]);
    expect(errors.map(([, e]) => [(e as { attempt: number }).attempt, (e as { isLast: boolean }).isLast])).toEqual([
      [0, false],
      [1, false],
      [2, false],
      [3, true],
    ]);
  });

  it('tries a FORBIDDEN answer once', async () => {
    const db = new FakeDatabase();
    const forbidden = Object.assign(new Error('not yours'), {
      graphQLErrors: [{ message: 'not yours', extensions: { code: 'FORBIDDEN' } }],
    });
    const client = new FakeClient({
      getSubjectChanges: () => {
        throw forbidden;
      },
    });
    const engine = newEngine(db, client);
    const errors = record(engine, 'syncError');
    expect(await engine.syncOne('subjects')).toBe(false);
    expect(errors).toEqual([['syncError', { store: 'subjects', error: forbidden, attempt: 0, isLast: true }]]);
  });

  it('a record the local table refuses is left out, the rest of its store is written, and it comes again next pull', async () => {
    const db = new FakeDatabase();
    const write = db.bulkPutAtomic;
    const notNull = new SqlError('NOT NULL constraint failed: subjects.type (code 19)');
    const refuses = (records: Array<Record<string, unknown>>) => records.some((r) => r.name === null);
    db.bulkPutAtomic = async (store, records) => {
      if (refuses(records)) throw notNull;
      return write(store, records);
    };
    db.bulkPut = db.bulkPutAtomic;
    let broken = true;
    const client = new FakeClient({
      getSubjectChanges: () => ({
        hasMore: false,
        cursor: null,
        lastSync: 'END',
        items: [subject(1), subject(2, broken ? { name: null } : {}), subject(3)],
      }),
    });
    const engine = newEngine(db, client);

    expect(await engine.syncOne('subjects')).toBe(true);
    expect([...db.store('subjects').keys()].sort()).toEqual([serverId(1), serverId(3)]);
    expect(db.meta.get(pullMarkKey('subjects'))).toBeUndefined();

    broken = false;
    expect(await engine.syncOne('subjects')).toBe(true);
    expect([...db.store('subjects').keys()].sort()).toEqual([serverId(1), serverId(2), serverId(3)]);
    expect(db.meta.get(pullMarkKey('subjects'))).toBe('END');
  });

  it('a full disk fails the store at once, is told in plain words, and clears when the store syncs again', async () => {
    const db = new FakeDatabase();
    const client = new FakeClient({ getSubjectChanges: pagedPull([3]) });
    const full = new StorageFailureError('DISK_FULL', 'database or disk is full (code 13)');
    const write = db.bulkPutAtomic;
    db.bulkPutAtomic = db.bulkPut = async () => {
      throw full;
    };
    const engine = newEngine(db, client);
    const errors = record(engine, 'syncError');
    expect(await engine.syncOne('subjects')).toBe(false);
    expect(errors).toEqual([['syncError', { store: 'subjects', error: full, attempt: 0, isLast: true }]]);
    expect(engine.lastFailure()).toBe(DISK_FULL_MESSAGE);

    db.bulkPutAtomic = db.bulkPut = write;
    expect(await engine.syncOne('subjects')).toBe(true);
    expect(engine.lastFailure()).toBeNull();
  });

  it('a full disk while settling a push leaves the change queued and fails the store', async () => {
    const db = new FakeDatabase();
    const queued = db.queue('subjects', { id: 'local_1_maths', name: 'Maths' });
    const client = new FakeClient({ syncSubject: acceptAll(), getSubjectChanges: pagedPull([0]) });
    db.settleNewRecord = async () => {
      throw new StorageFailureError('DISK_FULL', 'database or disk is full (code 13)');
    };
    const engine = newEngine(db, client, ['subjects'], { maxRetries: 0 });
    await engine.syncOne('subjects');
    expect(db.changeOf(queued.changeId)).toMatchObject({ status: 'failed', kind: 'TRANSIENT' });
    expect(db.store('subjects').has('local_1_maths')).toBe(true);
  });

  it('a lock in the middle of a run stops the run and reports it locked', async () => {
    const db = new FakeDatabase();
    db.encryptedStores = new Set(['classes']);
    const client = new FakeClient({
      getSubjectChanges: () => {
        db.locked = true;
        return pagedPull([1])({ input: { cursor: null } });
      },
      getClassChanges: pagedPull([1]),
      getTermChanges: pagedPull([1]),
    });
    const engine = newEngine(db, client, ['subjects', 'classes', 'terms']);
    const events = record(engine, 'locked', 'syncComplete');
    const result = await engine.syncAll();
    // Sync order is subjects, terms, classes; classes is sealed and cannot be read while locked.
    expect(result).toEqual({ succeeded: ['subjects', 'terms'], failed: [], offline: false, locked: true });
    expect(client.calls.map((c) => c.field)).toEqual(['getSubjectChanges', 'getTermChanges']);
    expect(events.map(([name]) => name)).toEqual(['locked', 'syncComplete']);
    expect(engine.isLocked()).toBe(true);
  });

  it('runs after an unlock, and an unlock while offline waits for the online edge', async () => {
    const db = new FakeDatabase();
    db.locked = true;
    const client = new FakeClient({ getSubjectChanges: pagedPull([0]) });
    const engine = newEngine(db, client);
    engine.start();
    engine.setOnline(false);
    db.setLocked(false);
    await Promise.resolve();
    expect(client.calls).toEqual([]);
    const complete = new Promise((resolve) => engine.on('syncComplete', resolve));
    engine.setOnline(true);
    await complete;
    expect(client.calls.map((c) => c.field)).toEqual(['getSubjectChanges']);
    engine.stop();
  });

  it.each([
    ['offline', (e: SyncEngine) => e.setOnline(false), { succeeded: [], failed: [], offline: true }],
    [
      'with an expired token',
      (_e: SyncEngine, db: FakeDatabase) => void (db.tokenExpired = true),
      { succeeded: [], failed: [], offline: false, authExpired: true },
    ],
  ])('syncAll %s skips without syncComplete', async (_name, arrange, expected) => {
    const db = new FakeDatabase();
    const engine = newEngine(db, new FakeClient());
    arrange(engine, db);
    const events = record(engine, 'syncComplete');
    expect(await engine.syncAll()).toEqual(expected);
    expect(events).toEqual([]);
  });

  it('wakes a store when its change waiting for a retry is due, not at the next hourly run', async () => {
    vi.useFakeTimers();
    const db = new FakeDatabase();
    let pushes = 0;
    const accept = acceptAll();
    const client = new FakeClient({
      syncSubject: (variables) => {
        if (++pushes === 1) throw new Error('Failed to fetch');
        return accept(variables);
      },
      getSubjectChanges: pagedPull([0]),
    });
    const engine = newEngine(db, client, ['subjects'], { intervalMs: 3_600_000, maxRetries: 0 });
    engine.start();
    await vi.advanceTimersByTimeAsync(0);
    const queued = db.queue('subjects', { id: serverId(5), name: 'Renamed' });
    await vi.advanceTimersByTimeAsync(PUSH_DELAY_MS);
    expect(db.changeOf(queued.changeId)).toMatchObject({ status: 'failed', kind: 'TRANSIENT' });
    await vi.advanceTimersByTimeAsync(59_000);
    expect(pushes).toBe(1);
    await vi.advanceTimersByTimeAsync(2_000);
    expect(pushes).toBe(2);
    expect(db.changeOf(queued.changeId).status).toBe('synced');
    engine.stop();
  });

  it('notices by itself that a token read as expired (the clock ran ahead) is valid again, and syncs', async () => {
    vi.useFakeTimers();
    const db = new FakeDatabase();
    db.tokenExpired = true;
    const client = new FakeClient({ syncSubject: acceptAll(), getSubjectChanges: pagedPull([0]) });
    const engine = newEngine(db, client, ['subjects'], { intervalMs: 3_600_000 });
    const events = record(engine, 'authExpired', 'authRestored', 'syncComplete');
    engine.start();
    await vi.advanceTimersByTimeAsync(AUTH_RECHECK_MS);
    expect(engine.isAuthExpired()).toBe(true);
    expect(client.calls).toEqual([]);
    db.tokenExpired = false; // the clock is put right
    await vi.advanceTimersByTimeAsync(AUTH_RECHECK_MS);
    expect(engine.isAuthExpired()).toBe(false);
    expect(events.map(([name]) => name)).toEqual(['authExpired', 'authRestored', 'syncComplete']);
    expect(client.calls.map((c) => c.field)).toEqual(['getSubjectChanges']);
    engine.stop();
  });

  it('a pause waits for the run in flight to stop after its store and holds new runs off until the resume', async () => {
    const db = new FakeDatabase();
    let release!: () => void;
    let entered!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    const inStore = new Promise<void>((resolve) => (entered = resolve));
    const client = new FakeClient({
      getSubjectChanges: async () => {
        entered();
        await held;
        return pagedPull([1])({ input: { cursor: null } });
      },
      getTermChanges: pagedPull([0]),
    });
    const engine = newEngine(db, client, ['subjects', 'terms']);
    const running = engine.syncAll();
    await inStore;
    let paused = false;
    const pausing = engine.pause().then((resume) => {
      paused = true;
      return resume;
    });
    await Promise.resolve();
    expect(paused).toBe(false);

    release();
    const resume = await pausing;
    // The run stopped after the store it was on; the next store was left for later.
    expect(await running).toEqual({ succeeded: ['subjects'], failed: [], offline: false });
    expect(client.calls.map((c) => c.field)).toEqual(['getSubjectChanges']);
    expect(await engine.syncOne('terms')).toBe(false);
    expect(await engine.syncAll()).toEqual({ succeeded: [], failed: [], offline: false });

    resume();
    expect(await engine.syncAll()).toEqual({ succeeded: ['subjects', 'terms'], failed: [], offline: false });
  });

  it('a sign-out in the middle of a run ends it as stopped, not failed, and without syncComplete', async () => {
    const db = new FakeDatabase();
    let engine: SyncEngine;
    const client = new FakeClient({
      getSubjectChanges: () => {
        engine.stop();
        throw Object.assign(new Error('aborted'), {
          graphQLErrors: [{ message: 'aborted', extensions: { code: 'FORBIDDEN' } }],
        });
      },
      getTermChanges: pagedPull([1]),
    });
    engine = newEngine(db, client, ['subjects', 'terms']);
    const events = record(engine, 'syncComplete');
    expect(await engine.syncAll()).toEqual({ succeeded: [], failed: [], offline: false, stopped: true });
    expect(client.calls.map((c) => c.field)).toEqual(['getSubjectChanges']);
    expect(events).toEqual([]);
  });

  it('with no stores a run succeeds, stamps the full sync and announces the valid token', async () => {
    const db = new FakeDatabase();
    const storage = { setItem: vi.fn() };
    const engine = newEngine(db, new FakeClient(), [], { storage });
    const events = record(engine, 'authRestored', 'syncComplete');
    expect(await engine.syncAll()).toEqual({ succeeded: [], failed: [], offline: false });
    expect(db.meta.has('lastFullSync')).toBe(true);
    expect(storage.setItem).toHaveBeenCalledWith('mirevald_last_sync', db.meta.get('lastFullSync'));
    expect(events.map(([name]) => name)).toEqual(['authRestored', 'syncComplete']);
  });

  it('says when a store run outside a full run has let go, once it no longer counts as syncing', async () => {
    const db = new FakeDatabase();
    const client = new FakeClient({ getSubjectChanges: pagedPull([1]) });
    const engine = newEngine(db, client);
    const seen: Array<[SyncEventName, boolean]> = [];
    for (const name of ['syncStart', 'syncSuccess', 'syncIdle'] as const)
      engine.on(name, () => seen.push([name, engine.isSyncing()]));
    expect(await engine.syncOne('subjects')).toBe(true);
    // The store's own success comes while its run is still in hand: only the last word says it ended.
    expect(seen.slice(1)).toEqual([
      ['syncSuccess', true],
      ['syncIdle', false],
    ]);
    expect(engine.isSyncing()).toBe(false);
  });

  it('joins a second sync of a store to the one in flight', async () => {
    const db = new FakeDatabase();
    const client = new FakeClient({ getSubjectChanges: pagedPull([1]) });
    const engine = newEngine(db, client);
    const [a, b] = await Promise.all([engine.syncOne('subjects'), engine.syncOne('subjects')]);
    expect([a, b]).toEqual([true, true]);
    expect(client.calls).toHaveLength(1);
  });

  it('runs a store once more for a caller who came after its pull was asked, shared by every such caller', async () => {
    const db = new FakeDatabase();
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    const pull = pagedPull([1]);
    const client = new FakeClient({
      // The first pull waits; the server changes meanwhile, which the callers below hear of.
      getSubjectChanges: async (variables) => {
        if (client.calls.length === 1) await held;
        return pull(variables);
      },
    });
    const engine = newEngine(db, client);
    const first = engine.syncOne('subjects');
    await vi.waitFor(() => expect(client.calls).toHaveLength(1));
    const later = [engine.syncOne('subjects'), engine.syncOne('subjects')];
    release();
    expect(await Promise.all([first, ...later])).toEqual([true, true, true]);
    expect(client.calls).toHaveLength(2);
  });

  it.each([
    ['no client', { configs: [] }, 'SyncEngine: apolloClient is required'],
    ['no configs', { apolloClient: new FakeClient() }, 'SyncEngine: configs array is required'],
  ])('refuses to start with %s', (_name, options, message) => {
    expect(() => new SyncEngine({ db: new FakeDatabase(), ...options } as never)).toThrow(message);
  });

  it('names an unknown store', async () => {
    await expect(newEngine(new FakeDatabase(), new FakeClient()).syncOne('nope')).rejects.toThrow(
      '[SyncEngine] syncOne: unknown store "nope"',
    );
  });
});
