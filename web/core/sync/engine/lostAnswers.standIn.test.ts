/**
 * A record created here whose push the server applied but whose answer never came back: the
 * computer must still end up agreeing with the server, whatever happens to the record meanwhile
 * here or on another computer. The engine and the real SQL bridge against the stand-in server,
 * which drops the answers in its test mode.
 */
import { describe, expect, it, vi } from 'vitest';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { useSignedInStandInServer, type AdminSession, type StandInServer } from '../testSupport/standInServer';
import { Computer } from './testing/computer';

const bridge = useBridgeDatabase();
let server: StandInServer;
let session: AdminSession;
useSignedInStandInServer((started) => ({ server, admin: session } = started));

const SERVER_ID = /^[0-9a-f]{24}$/;

async function newComputer(): Promise<Computer> {
  const db = bridge.newDatabase();
  await db.init({ dbName: bridge.freshName() });
  return new Computer(db, { serverUrl: server.url, token: session.token, schoolId: session.schoolId });
}

const quiet = () => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
};

let serial = 0;
const uniqueName = (what: string) => `${what} ${Date.now()}-${++serial}`;
const tempId = () => `local_${globalThis.crypto.randomUUID()}`;

/** What a computer that has never synced pulls of the store: the server's records. */
async function onServer(store: string, name: string): Promise<DataRecord[]> {
  const fresh = await newComputer();
  expect(await fresh.sync(store)).toBe(true);
  return (await fresh.db.getAll(store)).filter((r) => r.name === name);
}

/** Creates a record here and pushes it; the server applies it and the answer is lost. */
async function createWithLostAnswer(
  computer: Computer,
  store: string,
  record: DataRecord,
  { pull }: { pull: boolean },
): Promise<void> {
  await computer.db.put(store, record, true);
  await server.faults({ dropPushCount: 1 });
  computer.pullsFail = !pull;
  await computer.sync(store);
  computer.pullsFail = false;
  await server.faults({ dropPushCount: 0 });
  const [change] = await computer.openChanges(store);
  expect(change).toMatchObject({ status: 'failed', sentCount: 1 });
  // A pull of the server's copy already moved it to its server id.
  expect(change.recordId === record.id).toBe(!pull);
}

/** A class created here whose answer was lost, and the copy another computer pulled of it. */
async function lostCreationSeenElsewhere(what: string) {
  quiet();
  const here = await newComputer();
  const other = await newComputer();
  const name = uniqueName(what);
  await createWithLostAnswer(here, 'classes', { id: tempId(), name, classNum: 2 }, { pull: true });
  expect(await other.sync('classes')).toBe(true);
  const [copy] = (await other.db.getAll('classes')).filter((r) => r.name === name);
  return { here, other, name, copy };
}

describe('a new record whose push answer was lost', () => {
  it.each([
    { answer: 'the retried push', via: 'push' },
    { answer: 'a pull of the server copy', via: 'pull' },
  ])('deleted here under its temporary id is deleted everywhere once $answer gives its id', async ({ via }) => {
    quiet();
    const here = await newComputer();
    const name = uniqueName('Deleted class');
    const id = tempId();
    await createWithLostAnswer(here, 'classes', { id, name, classNum: 1 }, { pull: false });

    await here.db.remove('classes', id);
    if (via === 'pull') {
      // The lost creation is not due yet: only the pull learns the server id.
      await here.sync('classes');
    }
    await here.syncUntilQuiet('classes');

    expect(await here.openChanges('classes')).toEqual([]);
    expect((await here.db.getAll('classes')).filter((r) => r.name === name)).toEqual([]);
    expect(await onServer('classes', name)).toEqual([]);
  });

  it('deleted on another computer stays deleted here when the creation is confirmed late', async () => {
    const { here, other, name, copy } = await lostCreationSeenElsewhere('Resurrected class');
    await other.db.remove('classes', String(copy.id));
    await other.syncUntilQuiet('classes');

    await here.sync('classes');
    await here.syncUntilQuiet('classes');

    expect((await here.db.getAll('classes')).filter((r) => r.name === name)).toEqual([]);
    expect(await onServer('classes', name)).toEqual([]);
    // Nothing goes out again by itself: the creation waits for the user's decision.
    expect(await here.db.getSyncQueue('waiting')).toEqual([]);
  });

  it('edited on another computer keeps the newer values here when the creation is confirmed late', async () => {
    const { here, other, name, copy } = await lostCreationSeenElsewhere('Edited class');
    await other.db.put('classes', { ...copy, classNum: 9 }, true);
    await other.syncUntilQuiet('classes');

    await here.sync('classes');
    await here.syncUntilQuiet('classes');

    const mine = (await here.db.getAll('classes')).filter((r) => r.name === name);
    expect(mine).toHaveLength(1);
    expect(mine[0]).toMatchObject({ id: copy.id, classNum: 9 });
    expect(await here.openChanges('classes')).toEqual([]);
  });

  it('does not make the pull of a store with a unique index fail while the answer is missing', async () => {
    quiet();
    const here = await newComputer();
    const studentId = uniqueName('ADM').replace(/\s/g, '-');
    const id = tempId();
    await here.db.put('students', { id, firstName: 'Ada', lastName: 'Unique', studentId }, true);
    await server.faults({ dropPushCount: 1 });
    const synced = await here.sync('students');
    await server.faults({ dropPushCount: 0 });

    expect(synced).toBe(true);
    const copies = (await here.db.getAll('students')).filter((r) => r.studentId === studentId);
    expect(copies).toHaveLength(1);
    expect(String(copies[0].id)).toMatch(SERVER_ID);
    await here.syncUntilQuiet('students');
    expect(await here.openChanges('students')).toEqual([]);
    const fresh = await newComputer();
    expect(await fresh.sync('students')).toBe(true);
    expect((await fresh.db.getAll('students')).filter((r) => r.studentId === studentId)).toHaveLength(1);
  });
});

describe('"Restore as new" of a change the server applied before its answer was lost', () => {
  it('is sent as a change of its own, confirmed, and makes one new record', async () => {
    quiet();
    const here = await newComputer();
    const other = await newComputer();
    const name = uniqueName('Restored class');
    await here.db.put('classes', { id: tempId(), name, classNum: 4 }, true);
    await here.syncUntilQuiet('classes');
    const [created] = (await here.db.getAll('classes')).filter((r) => r.name === name);
    const id = String(created.id);
    expect(id).toMatch(SERVER_ID);

    // An edit the server applies, its answer lost; then another computer deletes the record.
    await here.db.put('classes', { ...created, classNum: 5 }, true);
    await server.faults({ dropPushCount: 1 });
    await here.sync('classes');
    await server.faults({ dropPushCount: 0 });
    expect(await other.sync('classes')).toBe(true);
    await other.db.remove('classes', id);
    await other.syncUntilQuiet('classes');
    await here.sync('classes');
    const [deleted] = await here.db.getSyncQueue('attention');
    expect(deleted).toMatchObject({ recordId: id, kind: 'DELETED' });

    const newId = await here.db.requeueAsNewRecord(deleted.changeId);
    await here.syncUntilQuiet('classes');

    expect(await here.openChanges('classes')).toEqual([]);
    const restored = await onServer('classes', name);
    expect(restored).toHaveLength(1);
    expect(restored[0]).toMatchObject({ classNum: 5 });
    expect(restored[0].id).not.toBe(id);
    const mine = (await here.db.getAll('classes')).filter((r) => r.name === name);
    expect(mine.map((r) => r.id)).toEqual([restored[0].id]);
    expect(newId).toMatch(/^local_/);
  });
});
