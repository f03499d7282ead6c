/**
 * What the pull benchmarks share: a local database whose bridge calls and Web Crypto calls are
 * timed, a plain pull of the same pages as the yardstick, one timed engine pull of one store,
 * and the printed breakdown.
 */
import { randomBytes, webcrypto } from 'node:crypto';
import { performance } from 'node:perf_hooks';
import { LocalDatabase } from '../web/core/data/DB';
import { ADMIN_ENCRYPTED_STORES } from '../web/core/data/encryptedStores';
import { loadDatabase } from '../web/core/data/sqlBridge';
import { adminSyncConfigs } from '../web/core/sync/configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '../web/core/sync/documents/adminSyncDocuments';
import { pullPageLimit } from '../web/core/sync/engine/pullPageSize';
import { DEFAULT_PULL_PAGE_SIZE, SyncEngine } from '../web/core/sync/engine/SyncEngine';
import { httpSyncClient } from '../web/core/sync/engine/testing/httpSyncClient';
import type { SyncAuth, SyncChangesPage, SyncConfig } from '../web/core/sync/wire';
import { startStandInServer, type AdminSession, type StandInServer } from '../web/core/sync/testSupport/standInProcess';
import { startLoopbackHost } from '../web/testing/loopbackHost';
import { BusyClock, noBridgeCalls, timedHandle } from './bridgeClock';
import { processTreeCpuMs } from './processCpu';

export { numberArg } from './args';

/** Times every Web Crypto call on `clock`. */
function timeWebCrypto(clock: BusyClock): void {
  const subtle = webcrypto.subtle as unknown as Record<string, (...args: unknown[]) => Promise<unknown>>;
  for (const name of [
    'encrypt',
    'decrypt',
    'wrapKey',
    'unwrapKey',
    'importKey',
    'generateKey',
    'deriveKey',
    'deriveBits',
    'exportKey',
  ]) {
    const original = subtle[name].bind(webcrypto.subtle);
    subtle[name] = (...args: unknown[]) => clock.time(() => original(...args));
  }
}

/** Bridge calls by kind, counted by `timedHandle`. */
const bridgeCalls = noBridgeCalls();

function storeConfig(store: string): SyncConfig {
  const [config] = adminSyncConfigs(ADMIN_SYNC_DOCUMENTS).filter((c) => c.storeName === store);
  if (!config) throw new Error(`The administrator does not sync "${store}".`);
  return config;
}

/**
 * The yardstick: every page of the store pulled with the engine's document and page size, and
 * nothing done with the items. Answers the number of items and the milliseconds it took.
 */
export async function plainPull(
  serverUrl: string,
  token: string,
  config: SyncConfig,
  auth: SyncAuth,
  pageSize: number,
): Promise<{ count: number; ms: number }> {
  const client = httpSyncClient(serverUrl, token);
  const store = config.storeName;
  const started = performance.now();
  let cursor: string | null = null;
  let count = 0;
  for (;;) {
    const answer: { data?: Record<string, SyncChangesPage | null> | null } = await client.query<
      Record<string, SyncChangesPage | null>
    >({
      query: config.syncQuery,
      variables: { input: { storeName: store, since: null, cursor, limit: pageSize, auth } },
      fetchPolicy: 'no-cache',
    });
    const page: SyncChangesPage | null | undefined = answer.data?.[config.syncName];
    count += page?.items?.length ?? 0;
    cursor = page?.cursor ?? null;
    if (!page?.hasMore || !cursor) break;
  }
  return { count, ms: performance.now() - started };
}

export interface PullBenchmark {
  store: string;
  /** What the records are, for the printed lines ("sealed students"). */
  noun: string;
  /** How many records `seed` puts on the server. */
  records: number;
  /** Fills the stand-in with the records, outside the measured pull. */
  seed: (server: StandInServer, session: AdminSession) => Promise<void>;
  /** SQL that counts the rows the pull stored locally, as `n`. */
  countQuery: string;
  /** The engine's pull page size; its own when absent. */
  pageSize?: number;
}

/** Starts the stand-in and the loopback host, seeds, times the pull and stops both; sets the exit code on failure. */
export function runPullBenchmark(benchmark: PullBenchmark): void {
  const run = async () => {
    console.log(`Seeding ${benchmark.records} ${benchmark.noun} on the stand-in server…`);
    const server = await startStandInServer();
    const host = await startLoopbackHost();
    try {
      const session = await server.signInAdmin();
      const seedStarted = performance.now();
      await benchmark.seed(server, session);
      console.log(`  seeded in ${((performance.now() - seedStarted) / 1000).toFixed(1)} s`);
      await timePull(server.url, session, benchmark, { host: host.process.pid!, server: server.pid });
    } finally {
      await host.stop();
      await server.stop();
    }
  };
  run().catch((error) => {
    console.error(error);
    process.exitCode = 1;
  });
}

/**
 * Pulls one store of the seeded stand-in into a fresh administrator's database, after the plain
 * pull of the same pages, and prints the rate, where the time went and the ratio to the plain pull.
 */
async function timePull(
  serverUrl: string,
  session: AdminSession,
  run: PullBenchmark,
  pids: { host: number; server: number },
): Promise<void> {
  const auth: SyncAuth = { id: session.schoolId, type: 'admin' };
  // The page the engine asks for: a sealed store's is capped.
  const pageSize = pullPageLimit(run.pageSize ?? DEFAULT_PULL_PAGE_SIZE, ADMIN_ENCRYPTED_STORES.includes(run.store));
  const plain = await plainPull(serverUrl, session.token, storeConfig(run.store), auth, pageSize);

  const bridge = new BusyClock();
  const crypto = new BusyClock();
  const db = new LocalDatabase({
    load: async (connection) => timedHandle(await loadDatabase(connection), bridge, bridgeCalls),
  });
  await db.init({
    dbName: `mirevald-admin-${randomBytes(12).toString('hex')}`,
    encryptedStores: ADMIN_ENCRYPTED_STORES,
  });
  db.setPassword('benchmark password');
  await db.deriveKey(randomBytes(12).toString('hex'));
  timeWebCrypto(crypto);
  bridge.ms = 0;
  Object.assign(bridgeCalls, { select: 0, execute: 0, batch: 0 });

  const client = httpSyncClient(serverUrl, session.token);
  const engine = new SyncEngine({
    apolloClient: client,
    db: db.background,
    configs: [storeConfig(run.store)],
    auth,
    storage: null,
    pullPageSize: run.pageSize,
  });
  engine.setOnline(true);
  const quiet = console.info;
  console.info = () => {};
  const memoryBefore = process.memoryUsage().rss;
  let memoryPeak = memoryBefore;
  const sampler = setInterval(() => (memoryPeak = Math.max(memoryPeak, process.memoryUsage().rss)), 50);
  const cpuBefore = {
    page: process.cpuUsage(),
    host: processTreeCpuMs(pids.host),
    server: processTreeCpuMs(pids.server),
  };
  const started = performance.now();
  const ok = await engine.syncOne(run.store);
  const totalMs = performance.now() - started;
  const pageCpu = process.cpuUsage(cpuBefore.page);
  const cpuMs = {
    page: (pageCpu.user + pageCpu.system) / 1000,
    host: processTreeCpuMs(pids.host) - cpuBefore.host,
    server: processTreeCpuMs(pids.server) - cpuBefore.server,
  };
  clearInterval(sampler);
  console.info = quiet;

  // Counted in SQL: one select of every row would be a needlessly huge answer.
  const [{ n: stored }] = await db._getDb()!.select<{ n: number }>(run.countQuery);
  const share = (ms: number) => `${((ms / totalMs) * 100).toFixed(1)} %`.padStart(8);
  const seconds = (ms: number) => `${(ms / 1000).toFixed(2)} s`;
  // Only a floor: the three kinds overlap one another too.
  const otherMs = Math.max(0, totalMs - client.serverMs - bridge.ms - crypto.ms);
  console.log(`\nPulled ${stored} ${run.noun} in ${seconds(totalMs)} (complete: ${ok})`);
  console.log(`  records per second     ${Math.round(stored / (totalMs / 1000))}`);
  console.log(`  page size              ${pageSize}`);
  console.log(`  time with a call in flight (calls overlap, so these add up past 100 %):`);
  console.log(`    server (HTTP + answer)              ${share(client.serverMs)}  ${seconds(client.serverMs)}`);
  console.log(`    SQL bridge                          ${share(bridge.ms)}  ${seconds(bridge.ms)}`);
  console.log(
    `                                        (calls: ${bridgeCalls.select} select, ${bridgeCalls.execute} execute, ${bridgeCalls.batch} batch)`,
  );
  console.log(`    Web Crypto                          ${share(crypto.ms)}  ${seconds(crypto.ms)}`);
  console.log(`    none of these, at least             ${share(otherMs)}  ${seconds(otherMs)}`);
  console.log(`  CPU used, as a share of the pull's time (a share over 100 % is work on more than one core):`);
  console.log(`    page (engine, mapping, Web Crypto)  ${share(cpuMs.page)}  ${seconds(cpuMs.page)}`);
  console.log(`    SQL bridge (the shell's host)       ${share(cpuMs.host)}  ${seconds(cpuMs.host)}`);
  console.log(`    stand-in server                     ${share(cpuMs.server)}  ${seconds(cpuMs.server)}`);
  console.log(`  memory (resident)      peak ${Math.round((memoryPeak - memoryBefore) / 2 ** 20)} MiB above the start`);
  const plainRate = plain.count / (plain.ms / 1000);
  console.log(
    `\nBaseline, the same pages pulled without local writes: ${plain.count} in ${seconds(plain.ms)} (${Math.round(plainRate)} records per second)`,
  );
  console.log(`  ratio: the full pull takes ${(totalMs / plain.ms).toFixed(1)}x the plain pull's time`);
  db.clearSession();
  await db.close();
}
