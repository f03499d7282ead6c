/**
 * Kills the shell while a pulled page is being written, then starts it again on
 * the same data folder: the page before it is there whole, nothing of the page
 * being written is, the pull mark is where it was, and the next sync completes.
 */
import { expect, it, vi } from 'vitest';
import { LocalDatabase } from '@/core/data/DB';
import { randomServerId } from '@/core/data/testing/bridgeDatabase';
import { killOn, useRestartableHosts } from '@/testing/crashingHost';
import { useSignedInStandInServer, type AdminSession, type StandInServer } from '../testSupport/standInServer';
import { adminSyncConfigs } from '../configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '../documents/adminSyncDocuments';
import { LIST_DOCUMENTS } from '../documents/listDocuments';
import { pullMarkKey } from './pullPhase';
import { SyncEngine } from './SyncEngine';
import { httpSyncClient } from './testing/httpSyncClient';

let server: StandInServer;
let session: AdminSession;
useSignedInStandInServer((started) => ({ server, admin: session } = started));

const hosts = useRestartableHosts();
const PAGE = 10;
const EARLIER_MARK = '2000-01-01T00:00:00.000Z';

function newEngine(db: LocalDatabase) {
  const engine = new SyncEngine({
    apolloClient: httpSyncClient(server.url, session.token),
    db,
    configs: adminSyncConfigs(ADMIN_SYNC_DOCUMENTS, LIST_DOCUMENTS),
    auth: { id: session.schoolId, type: 'admin' },
    maxRetries: 0,
    pullPageSize: PAGE,
    storage: null,
  });
  engine.setOnline(true);
  return engine;
}

it('a kill while a pulled page is written leaves no part of that page and the mark where it was', async () => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  const home = hosts.freshHome();

  // Enough subjects on the server for several pages.
  await hosts.start(home);
  const writer = new LocalDatabase({ isOffline: () => false });
  await writer.init({ dbName: `mirevald-admin-${randomServerId()}` });
  for (let i = 0; i < 3 * PAGE; i++) {
    await writer.put(
      'subjects',
      { id: `local_${Date.now()}_${i}_${randomServerId().slice(0, 6)}`, name: `Page ${i}`, type: 'GENERAL' },
      true,
    );
  }
  expect(await newEngine(writer).syncOne('subjects')).toBe(true);

  const dbName = `mirevald-admin-${randomServerId()}`;
  const first = await hosts.startDoomed(home);
  let pageWrites = 0;
  const db = new LocalDatabase({
    isOffline: () => false,
    load: killOn(first.host, (query) => query.startsWith('INSERT INTO "subjects"') && ++pageWrites === 2),
  });
  await db.init({ dbName });
  await db.setMeta(pullMarkKey('subjects'), EARLIER_MARK);
  expect(await newEngine(db).syncOne('subjects')).toBe(false);
  await first.exited;

  await hosts.start(home);
  const reopened = new LocalDatabase({ isOffline: () => false });
  await reopened.init({ dbName });
  expect((await reopened.getAll('subjects')).length).toBe(PAGE);
  expect(await reopened.getMeta(pullMarkKey('subjects'))).toBe(EARLIER_MARK);

  expect(await newEngine(reopened).syncOne('subjects')).toBe(true);
  expect((await reopened.getAll('subjects')).length).toBeGreaterThanOrEqual(3 * PAGE);
  expect(await reopened.getMeta(pullMarkKey('subjects'))).not.toBe(EARLIER_MARK);
});
