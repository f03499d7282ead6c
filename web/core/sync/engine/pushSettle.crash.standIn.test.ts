/**
 * Kills the shell while a pushed new record is being moved to its server id, then
 * starts it again on the same data folder: the store must sync again, with the
 * record under its server id once, nothing left under the temporary id, and the
 * change counted as sent by the server only once.
 */
import { expect, it, vi } from 'vitest';
import { LocalDatabase } from '@/core/data/DB';
import { loadDatabase } from '@/core/data/sqlBridge';
import { randomServerId } from '@/core/data/testing/bridgeDatabase';
import { killOn, useRestartableHosts } from '@/testing/crashingHost';
import { useSignedInStandInServer, type AdminSession, type StandInServer } from '../testSupport/standInServer';
import { adminSyncConfigs } from '../configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '../documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '../documents/listDocuments';
import { SyncEngine } from './SyncEngine';
import { httpSyncClient } from './testing/httpSyncClient';

let server: StandInServer;
let session: AdminSession;
useSignedInStandInServer((started) => ({ server, admin: session } = started));

const CONFIGS = adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS);
const hosts = useRestartableHosts();

function newEngine(db: LocalDatabase, maxRetries: number) {
  const engine = new SyncEngine({
    apolloClient: httpSyncClient(server.url, session.token),
    db,
    configs: CONFIGS,
    auth: { id: session.schoolId, type: 'admin' },
    maxRetries,
    storage: null,
  });
  engine.setOnline(true);
  return engine;
}

interface Case {
  name: string;
  /** What the database holds when the shell starts again, written straight through the bridge. */
  leftover: string | null;
}

const CASES: Case[] = [
  { name: 'as the interrupted move left it', leftover: null },
  // What a run that marked the change synced before moving the row left behind.
  {
    name: 'with the change already marked synced',
    leftover: "UPDATE sync_log SET status = 'synced' WHERE record_id LIKE 'local\\_%' ESCAPE '\\'",
  },
];

it.each(CASES)('a store killed while moving a new record to its server id syncs again, $name', async ({ leftover }) => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  const dataHome = hosts.freshHome();
  const dbName = `mirevald-admin-${randomServerId()}`;
  const subject = `Crash subject ${randomServerId()}`;
  const tempId = `local_${Date.now()}_${randomServerId().slice(0, 8)}`;

  const first = await hosts.startDoomed(dataHome);
  const db = new LocalDatabase({
    isOffline: () => false,
    load: killOn(first.host, (query) => query.startsWith('UPDATE "subjects" SET id = ?')),
  });
  await db.init({ dbName });
  await db.put('subjects', { id: tempId, name: subject, type: 'GENERAL' }, true);
  await newEngine(db, 0).syncOne('subjects');
  await first.exited;

  await hosts.start(dataHome);
  if (leftover) {
    const raw = await loadDatabase(`sqlite:${dbName}.db`);
    await raw.execute(leftover);
  }
  const reopened = new LocalDatabase({ isOffline: () => false });
  await reopened.init({ dbName });
  expect(await newEngine(reopened, 0).syncOne('subjects')).toBe(true);

  const copies = (await reopened.getAll('subjects')).filter((s) => s.name === subject);
  expect(copies).toHaveLength(1);
  expect(String(copies[0].id)).toMatch(/^[0-9a-f]{24}$/);
  expect(await reopened.get('subjects', tempId)).toBeNull();
  expect((await reopened.getUnsentRecordIds('subjects')).size).toBe(0);
  const [change] = (await reopened.getSyncQueue('sent')).filter((c) => c.storeName === 'subjects');
  expect(change).toMatchObject({ status: 'synced', recordId: copies[0].id });
  // A second run finds nothing to send and nothing in its way.
  expect(await newEngine(reopened, 0).syncOne('subjects')).toBe(true);
});
