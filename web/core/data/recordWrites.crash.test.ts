/**
 * Kills the shell while a local change is written, and starts it again on the
 * same data folder: the record's row and its queued change must both be there
 * or neither, whichever statement the kill came before.
 */
import { expect, it, vi } from 'vitest';
import { killOn, useRestartableHosts } from '@/testing/crashingHost';
import { LocalDatabase } from './DB';
import { ADMIN_ENCRYPTED_STORES } from './encryptedStores';
import type { DataRecord } from './mapping/rowMapping';
import { randomServerId } from './testing/bridgeDatabase';

const PASSWORD = 'correct horse';
const hosts = useRestartableHosts();

async function keyed(db: LocalDatabase, userId: string): Promise<void> {
  db.setPassword(PASSWORD);
  await db.deriveKey(userId);
  db.confirmUnlocked();
}

function school(overrides: DataRecord = {}): DataRecord {
  return { id: randomServerId(), name: 'Hill Top School', email: 'office@hilltop.test', motto: 'Before', ...overrides };
}

interface Case {
  name: string;
  /** The statement the host dies just before. */
  killBefore: (query: string) => boolean;
  /** What is stored before the write that dies. */
  before: (db: LocalDatabase, record: DataRecord) => Promise<unknown>;
  /** The write that dies. */
  write: (db: LocalDatabase, record: DataRecord) => Promise<unknown>;
  /** The record's motto and the queued changes' operation and motto, if the write never happened / if it landed. */
  untouched: State;
  landed: State;
}

interface State {
  motto: string | null;
  queued: { operation: string; motto?: string }[];
}

const queuesChange = (query: string) => query.startsWith('INSERT INTO sync_log');

const CASES: Case[] = [
  {
    name: 'a new record saved offline',
    killBefore: queuesChange,
    before: async () => {},
    write: (db, record) => db.put('school', { ...record, motto: 'After' }, true),
    untouched: { motto: null, queued: [] },
    landed: { motto: 'After', queued: [{ operation: 'update', motto: 'After' }] },
  },
  {
    name: "an offline edit of the server's copy",
    killBefore: queuesChange,
    before: (db, record) => db.put('school', record, false),
    write: (db, record) => db.put('school', { ...record, motto: 'After' }, true),
    untouched: { motto: 'Before', queued: [] },
    landed: { motto: 'After', queued: [{ operation: 'update', motto: 'After' }] },
  },
  {
    name: 'a second offline edit folded into the queued one',
    killBefore: (query) => query.startsWith('UPDATE sync_log SET payload'),
    before: (db, record) => db.put('school', record, true),
    write: (db, record) => db.put('school', { ...record, motto: 'After' }, true),
    untouched: { motto: 'Before', queued: [{ operation: 'update', motto: 'Before' }] },
    landed: { motto: 'After', queued: [{ operation: 'update', motto: 'After' }] },
  },
  {
    name: 'the same record twice in one bulk write',
    killBefore: queuesChange,
    before: (db, record) => db.put('school', record, false),
    write: (db, record) =>
      db.bulkPutAtomic(
        'school',
        [
          { ...record, motto: 'Between' },
          { ...record, motto: 'After' },
        ],
        true,
      ),
    untouched: { motto: 'Before', queued: [] },
    landed: { motto: 'After', queued: [{ operation: 'update', motto: 'After' }] },
  },
  {
    name: 'a removal',
    killBefore: (query) => query.startsWith('DELETE FROM "schools"'),
    before: (db, record) => db.put('school', record, false),
    write: (db, record) => db.remove('school', String(record.id)),
    untouched: { motto: 'Before', queued: [] },
    landed: { motto: null, queued: [{ operation: 'delete' }] },
  },
];

async function stateOf(db: LocalDatabase, id: string): Promise<State> {
  const row = await db.get('school', id);
  const queued = await db.getPendingChanges('school');
  return {
    motto: (row?.motto as string | undefined) ?? null,
    queued: queued.map((change) =>
      change.payload
        ? { operation: change.operation, motto: change.payload.motto as string }
        : { operation: change.operation },
    ),
  };
}

it.each(CASES)('$name killed before its change is queued leaves both or neither', async (c) => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  const dataHome = hosts.freshHome();
  const first = await hosts.startDoomed(dataHome);
  let armed = false;
  let killed = false;
  const db = new LocalDatabase({
    isOffline: () => true,
    load: killOn(first.host, (query) => (killed ||= armed && c.killBefore(query))),
  });
  const dbName = `mirevald-admin-${randomServerId()}`;
  const userId = randomServerId();
  await db.init({ dbName, encryptedStores: ADMIN_ENCRYPTED_STORES });
  await keyed(db, userId);
  const record = school();
  await c.before(db, record);

  armed = true;
  // The user is told the save failed; what they find after a restart must agree with it.
  await expect(c.write(db, record)).rejects.toBeDefined();
  expect(killed).toBe(true);
  db.clearSession();
  await first.exited;

  await hosts.start(dataHome);
  const reopened = new LocalDatabase({ isOffline: () => true });
  await reopened.init({ dbName, encryptedStores: ADMIN_ENCRYPTED_STORES });
  await keyed(reopened, userId);
  const found = await stateOf(reopened, String(record.id));
  expect([c.untouched, c.landed]).toContainEqual(found);
  reopened.clearSession();
});
