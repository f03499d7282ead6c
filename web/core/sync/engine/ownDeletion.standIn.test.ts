/**
 * A record this computer deletes while an earlier change of it, or the deletion itself, is still
 * on its way: the user is never told that another computer deleted it, and the record never comes
 * back while its deletion waits. The engine and the real SQL bridge against the stand-in server,
 * which loses push answers and fails requests in its test mode.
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

/** A record of the store on the server and on `computers`, created by the first of them. */
async function sharedRecord(store: string, record: Omit<DataRecord, 'id'>, ...computers: Computer[]) {
  const [maker, ...others] = computers;
  await maker.db.put(store, { id: `local_${globalThis.crypto.randomUUID()}`, ...record }, true);
  expect(await maker.sync(store)).toBe(true);
  for (const other of others) expect(await other.sync(store)).toBe(true);
  const [made] = (await maker.db.getAll(store)).filter((r) => r.name === record.name);
  expect(String(made.id)).toMatch(/^[0-9a-f]{24}$/);
  return String(made.id);
}

/** Whether a computer that has never synced finds the record alive on the server. */
async function aliveOnServer(store: string, name: string): Promise<boolean> {
  const fresh = await newComputer();
  expect(await fresh.sync(store)).toBe(true);
  return (await fresh.db.getAll(store)).some((r) => r.name === name);
}

const STORES = [
  { store: 'subjects', record: { type: 'GENERAL' }, edit: { type: 'SCIENCE' } },
  { store: 'classes', record: { classNum: 3 }, edit: { classNum: 4 } },
];

describe('a record deleted here', () => {
  it.each(STORES)(
    '($store) after an edit whose answer was lost goes out after that edit, and nobody is told it was deleted elsewhere',
    async ({ store, record, edit }) => {
      quiet();
      const here = await newComputer();
      const name = uniqueName('Edited then deleted');
      const id = await sharedRecord(store, { name, ...record }, here);
      const [row] = (await here.db.getAll(store)).filter((r) => r.id === id);

      // The edit reaches the server, its answer does not: it waits for its retry.
      await here.db.put(store, { ...row, ...edit }, true);
      await server.faults({ dropPushCount: 1 });
      await here.sync(store);
      await server.faults({ dropPushCount: 0 });
      const [waiting] = await here.openChanges(store);
      expect(waiting).toMatchObject({ status: 'failed', kind: 'TRANSIENT', sentCount: 1 });

      // Deleted before the retry is due; the next sync sends it and pulls its own tombstone back.
      await here.db.remove(store, id);
      expect(await here.sync(store)).toBe(true);

      expect(await here.db.getSyncQueue('attention')).toEqual([]);
      expect(await here.openChanges(store)).toEqual([]);
      expect(await here.db.getSyncChange(waiting.changeId)).toMatchObject({ status: 'synced', kind: 'MERGED' });
      expect(await aliveOnServer(store, name)).toBe(false);
    },
  );

  it.each(STORES)(
    '($store) stays away while its deletion waits, though a pull brings another computer’s edit of it',
    async ({ store, record, edit }) => {
      quiet();
      const here = await newComputer();
      const other = await newComputer();
      const name = uniqueName('Deleted while edited elsewhere');
      const id = await sharedRecord(store, { name, ...record }, here, other);

      await here.db.remove(store, id);
      const [theirs] = (await other.db.getAll(store)).filter((r) => r.id === id);
      await other.db.put(store, { ...theirs, ...edit }, true);
      expect(await other.sync(store)).toBe(true);
      expect(await other.openChanges(store)).toEqual([]);

      // The deletion's push fails; the pull after it brings the other computer's live copy.
      await server.faults({ fail500Count: 1 });
      await here.sync(store);
      await server.faults({ fail500Count: 0 });
      const [deletion] = await here.openChanges(store);
      expect(deletion).toMatchObject({ operation: 'delete', status: 'failed', kind: 'TRANSIENT' });
      expect((await here.db.getAll(store)).some((r) => r.id === id)).toBe(false);

      // Once the deletion is answered the record is gone everywhere, and this computer owes nothing.
      await here.syncUntilQuiet(store);
      expect(await here.openChanges(store)).toEqual([]);
      expect((await here.db.getAll(store)).some((r) => r.id === id)).toBe(false);
      expect(await aliveOnServer(store, name)).toBe(false);
    },
  );
});
