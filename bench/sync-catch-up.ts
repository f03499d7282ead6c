/**
 * Times the catch-up sync an administrator's computer runs after unlocking when nothing is new on
 * the server: the demo administrator signs in against the stand-in school server, a first sync of
 * every store fills the local database through the shell's SQL bridge, and then whole runs over
 * all stores are timed with nothing changed in between. Prints, per run, the time, the bridge calls
 * and the GraphQL requests, and the CPU each process used; then the statements run most often.
 *
 *   npm run bench:sync-catch-up [-- --runs N --latency-ms N]      (from the repository root)
 *
 * --latency-ms holds every answer of the stand-in back that long during the timed runs, as a slow
 * link does.
 *
 * Needs shell/build/qen-loopback-host.
 */
import { randomBytes } from 'node:crypto';
import { performance } from 'node:perf_hooks';
import { LocalDatabase } from '../web/core/data/DB';
import { ADMIN_ENCRYPTED_STORES } from '../web/core/data/encryptedStores';
import { loadDatabase, type SqlHandle } from '../web/core/data/sqlBridge';
import { SyncEngine } from '../web/core/sync/engine/SyncEngine';
import type { SyncRunResult } from '../web/core/sync/engine/syncEvents';
import { ADMIN_CONFIGS } from '../web/core/sync/engine/testing/computer';
import { httpSyncClient } from '../web/core/sync/engine/testing/httpSyncClient';
import type { SyncClient } from '../web/core/sync/engine/ports';
import { startStandInServer } from '../web/core/sync/testSupport/standInProcess';
import { startLoopbackHost } from '../web/testing/loopbackHost';
import { numberArg } from './args';
import { BusyClock, noBridgeCalls, timedHandle } from './bridgeClock';
import { processTreeCpuMs } from './processCpu';

const RUNS = numberArg('--runs') ?? 3;
const LATENCY_MS = numberArg('--latency-ms') ?? 0;

/** Statements by their text with the runs of placeholders folded, to show what the calls are. */
const statements = new Map<string, number>();

function noted(handle: SqlHandle): SqlHandle {
  const note = (query: string) => {
    const shape = query
      .replace(/\s+/g, ' ')
      .replace(/(\?\s*,\s*)+\?/g, '?…')
      .replace(/(\(\?…?\)\s*,\s*)+/g, '…');
    statements.set(shape, (statements.get(shape) ?? 0) + 1);
  };
  return {
    path: handle.path,
    select: (query, values) => (note(query), handle.select(query, values)),
    execute: (query, values) => (note(query), handle.execute(query, values)),
    batch: (list) => (list.forEach((s) => note(`[batch] ${s.query}`)), handle.batch(list)),
  };
}

/** The client with its requests counted. */
function countedClient(client: SyncClient, counts: { query: number; mutate: number }): SyncClient {
  return {
    query: (options) => (counts.query++, client.query(options)),
    mutate: (options) => (counts.mutate++, client.mutate(options)),
  };
}

async function main(): Promise<void> {
  const server = await startStandInServer();
  const host = await startLoopbackHost();
  const bridge = new BusyClock();
  const calls = noBridgeCalls();
  const requests = { query: 0, mutate: 0 };
  const db = new LocalDatabase({
    load: async (connection) => noted(timedHandle(await loadDatabase(connection), bridge, calls)),
  });
  try {
    const session = await server.signInAdmin();
    await db.init({
      dbName: `mirevald-admin-${randomBytes(12).toString('hex')}`,
      encryptedStores: ADMIN_ENCRYPTED_STORES,
    });
    db.setPassword('benchmark password');
    await db.deriveKey(session.schoolId);
    await db.setToken(session.token);

    const engine = new SyncEngine({
      apolloClient: countedClient(httpSyncClient(server.url, session.token), requests),
      db: db.background,
      configs: ADMIN_CONFIGS,
      auth: { id: session.schoolId, type: 'admin' },
      storage: null,
      // No run of its own during the measure.
      intervalMs: 3_600_000,
    });
    engine.setOnline(true);
    const quiet = { info: console.info, warn: console.warn };
    console.info = () => {};
    console.warn = () => {};

    // Started as the application starts it (its retry wake-ups are set only while it runs), which
    // runs the first sync at once.
    const first = await new Promise<SyncRunResult>((resolve) => {
      engine.on('syncComplete', resolve);
      engine.start();
    });
    if (first.failed.length > 0) throw new Error(`The first sync failed for ${first.failed.join(', ')}`);
    console.log(`First sync of ${ADMIN_CONFIGS.length} stores done.\n`);
    if (LATENCY_MS > 0) await server.faults({ latencyMs: LATENCY_MS });
    console.log(
      `Catch-up runs with nothing new on the server${LATENCY_MS > 0 ? `, answers held ${LATENCY_MS} ms` : ''}:`,
    );
    for (let run = 1; run <= RUNS; run++) {
      Object.assign(calls, noBridgeCalls());
      Object.assign(requests, { query: 0, mutate: 0 });
      statements.clear();
      bridge.ms = 0;
      const cpuBefore = {
        page: process.cpuUsage(),
        host: processTreeCpuMs(host.process.pid!),
        server: processTreeCpuMs(server.pid),
      };
      const started = performance.now();
      const result = await engine.syncAll();
      const ms = performance.now() - started;
      const page = process.cpuUsage(cpuBefore.page);
      const cpu = {
        page: (page.user + page.system) / 1000,
        host: processTreeCpuMs(host.process.pid!) - cpuBefore.host,
        server: processTreeCpuMs(server.pid) - cpuBefore.server,
      };
      const bridgeTotal = calls.select + calls.execute + calls.batch;
      console.log(
        `  run ${run}: ${ms.toFixed(0)} ms, ${result.succeeded.length} stores synced, ${result.failed.length} failed; ` +
          `bridge calls ${bridgeTotal} (${calls.select} select, ${calls.execute} execute, ${calls.batch} batch, ` +
          `${bridge.ms.toFixed(0)} ms in flight); GraphQL requests ${requests.query + requests.mutate} ` +
          `(${requests.query} queries, ${requests.mutate} mutations); CPU page ${cpu.page.toFixed(0)} ms, ` +
          `host ${cpu.host} ms, server ${cpu.server} ms`,
      );
    }
    console.info = quiet.info;
    console.warn = quiet.warn;
    engine.stop();
    console.log('\nStatements of the last run, most frequent first:');
    for (const [shape, n] of [...statements].sort((a, b) => b[1] - a[1]).slice(0, 12)) {
      console.log(`  ${String(n).padStart(5)}  ${shape.slice(0, 150)}`);
    }
  } finally {
    db.clearSession();
    await db.close().catch(() => {});
    await host.stop();
    await server.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
