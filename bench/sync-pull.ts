/**
 * Times a full pull of one store from the stand-in school server into the local database through
 * the shell's SQL bridge: 20,000 students, sealed because the administrator keeps students
 * encrypted. Prints records per second and how the time splits between waiting for the server,
 * the bridge and encryption (the rest is the engine's own work: mapping, merging, bookkeeping).
 * The pull is set against a plain pull of the same pages from the same server, in the same run,
 * that writes nothing locally: the ratio is what the local side costs on top of the network.
 *
 *   npm run bench:sync-pull [-- --records N --page-size N]      (from the repository root)
 *
 * --page-size sets the engine's pull page size (default: the engine's own). Needs
 * shell/build/qen-loopback-host.
 */
import { randomBytes, webcrypto } from 'node:crypto';
import { performance } from 'node:perf_hooks';
import { print } from 'graphql';
import { LocalDatabase } from '../web/core/data/DB';
import { ADMIN_ENCRYPTED_STORES } from '../web/core/data/encryptedStores';
import { loadDatabase, type SqlHandle } from '../web/core/data/sqlBridge';
import { adminSyncConfigs } from '../web/core/sync/configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '../web/core/sync/documents/adminSyncDocuments';
import { DEFAULT_PULL_PAGE_SIZE, SyncEngine } from '../web/core/sync/engine/SyncEngine';
import type { SyncClient } from '../web/core/sync/engine/ports';
import type { SyncAuth, SyncChangesPage } from '../web/core/sync/wire';
import { httpSyncClient } from '../web/core/sync/engine/testing/httpSyncClient';
import { startStandInServer } from '../web/core/sync/testSupport/standInProcess';
import { startLoopbackHost } from '../web/testing/loopbackHost';

function numberArg(name: string): number | undefined {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : undefined;
}

const RECORDS = numberArg('--records') ?? 20_000;
const PAGE_SIZE = numberArg('--page-size');
const PUSH_BATCH = 50;
const PUSH_PARALLEL = 4;

function student(i: number) {
  return {
    firstName: `First${i}`,
    lastName: `Family${i % 997}`,
    studentId: `N${String(i).padStart(7, '0')}`,
    email: `student${i}@school.test`,
    sex: i % 2 ? 'female' : 'male',
    address: { street: `${i} Long Road`, city: 'Lagos', state: 'Lagos' },
    guardians: [{ name: `Guardian ${i}`, phone: '+234000000', relationship: 'parent' }],
    healthInfo: { allergies: i % 7 === 0 ? 'peanuts' : null, bloodType: 'O+' },
  };
}

/** Seeds the server's students with plain HTTP pushes, outside the measured pull. */
async function seed(url: string, token: string, schoolId: string): Promise<void> {
  const mutation = print(ADMIN_SYNC_DOCUMENTS.SYNC_STUDENT);
  const batches: number[] = [];
  for (let at = 0; at < RECORDS; at += PUSH_BATCH) batches.push(at);
  const worker = async () => {
    for (let at = batches.shift(); at !== undefined; at = batches.shift()) {
      const changes = Array.from({ length: Math.min(PUSH_BATCH, RECORDS - at) }, (_, k) => ({
        changeId: randomBytes(16).toString('hex'),
        id: null,
        tempId: `local_seed_${at + k}_${randomBytes(4).toString('hex')}`,
        operation: 'update',
        baseVersion: null,
        data: student(at + k),
      }));
      const response = await fetch(`${url}/graphql`, {
        method: 'POST',
        headers: { 'content-type': 'application/json', authorization: `Bearer ${token}` },
        body: JSON.stringify({
          query: mutation,
          variables: { input: { storeName: 'students', changes, auth: { id: schoolId, type: 'admin' } } },
        }),
      });
      const body = (await response.json()) as { errors?: Array<{ message: string }> };
      if (body.errors) throw new Error(body.errors[0].message);
    }
  };
  await Promise.all(Array.from({ length: PUSH_PARALLEL }, worker));
}

/**
 * Wall-clock time during which at least one call of a kind was in flight: calls of one kind
 * overlap (a page's records are sealed concurrently), so their durations must not be summed.
 */
class BusyClock {
  ms = 0;
  private active = 0;
  private since = 0;

  async time<T>(work: () => Promise<T>): Promise<T> {
    if (this.active++ === 0) this.since = performance.now();
    try {
      return await work();
    } finally {
      if (--this.active === 0) this.ms += performance.now() - this.since;
    }
  }
}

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

/**
 * The yardstick: every page of the store pulled with the engine's document and page size, and
 * nothing done with the items. Answers the number of items and the milliseconds it took.
 */
async function plainPull(client: SyncClient, auth: SyncAuth, pageSize: number) {
  const [config] = adminSyncConfigs(ADMIN_SYNC_DOCUMENTS).filter((c) => c.storeName === 'students');
  const started = performance.now();
  let cursor: string | null = null;
  let count = 0;
  for (;;) {
    const answer: { data?: Record<string, SyncChangesPage | null> | null } = await client.query<
      Record<string, SyncChangesPage | null>
    >({
      query: config.syncQuery,
      variables: { input: { storeName: 'students', since: null, cursor, limit: pageSize, auth } },
      fetchPolicy: 'no-cache',
    });
    const page: SyncChangesPage | null | undefined = answer.data?.[config.syncName];
    count += page?.items?.length ?? 0;
    cursor = page?.cursor ?? null;
    if (!page?.hasMore || !cursor) break;
  }
  return { count, ms: performance.now() - started };
}

/** Bridge calls by kind, counted by `timedHandle`. */
const bridgeCalls = { select: 0, execute: 0, batch: 0 };

function timedHandle(handle: SqlHandle, clock: BusyClock): SqlHandle {
  return {
    path: handle.path,
    select: (query, values) => (bridgeCalls.select++, clock.time(() => handle.select(query, values))),
    execute: (query, values) => (bridgeCalls.execute++, clock.time(() => handle.execute(query, values))),
    batch: (statements) => (bridgeCalls.batch++, clock.time(() => handle.batch(statements))),
  };
}

async function main(): Promise<void> {
  console.log(`Seeding ${RECORDS} students on the stand-in server…`);
  const server = await startStandInServer();
  const host = await startLoopbackHost();
  try {
    const session = await server.signInAdmin();
    const seedStarted = performance.now();
    await seed(server.url, session.token, session.schoolId);
    console.log(`  seeded in ${((performance.now() - seedStarted) / 1000).toFixed(1)} s`);

    const auth: SyncAuth = { id: session.schoolId, type: 'admin' };
    const plain = await plainPull(httpSyncClient(server.url, session.token), auth, PAGE_SIZE ?? DEFAULT_PULL_PAGE_SIZE);

    const bridge = new BusyClock();
    const crypto = new BusyClock();
    const db = new LocalDatabase({ load: async (connection) => timedHandle(await loadDatabase(connection), bridge) });
    await db.init({
      dbName: `mirevald-admin-${randomBytes(12).toString('hex')}`,
      encryptedStores: ADMIN_ENCRYPTED_STORES,
    });
    db.setPassword('benchmark password');
    await db.deriveKey(randomBytes(12).toString('hex'));
    timeWebCrypto(crypto);
    bridge.ms = 0;
    Object.assign(bridgeCalls, { select: 0, execute: 0, batch: 0 });

    const client = httpSyncClient(server.url, session.token);
    const engine = new SyncEngine({
      apolloClient: client,
      db: db.background,
      configs: adminSyncConfigs(ADMIN_SYNC_DOCUMENTS).filter((c) => c.storeName === 'students'),
      auth,
      storage: null,
      pullPageSize: PAGE_SIZE,
    });
    engine.setOnline(true);
    const quiet = console.info;
    console.info = () => {};
    const started = performance.now();
    const ok = await engine.syncOne('students');
    const totalMs = performance.now() - started;
    console.info = quiet;

    // Counted in SQL: one select of every sealed row would be a needlessly huge answer.
    const [{ n: stored }] = await db
      ._getDb()!
      .select<{ n: number }>('SELECT COUNT(*) AS n FROM students WHERE enc_payload IS NOT NULL');
    const share = (ms: number) => `${((ms / totalMs) * 100).toFixed(1)} %`.padStart(8);
    const otherMs = Math.max(0, totalMs - client.serverMs - bridge.ms - crypto.ms);
    console.log(`\nPulled ${stored} sealed students in ${(totalMs / 1000).toFixed(2)} s (complete: ${ok})`);
    console.log(`  records per second     ${Math.round(stored / (totalMs / 1000))}`);
    console.log(`  server (HTTP + answer) ${share(client.serverMs)}  ${(client.serverMs / 1000).toFixed(2)} s`);
    console.log(`  SQL bridge             ${share(bridge.ms)}  ${(bridge.ms / 1000).toFixed(2)} s`);
    console.log(
      `                         (calls: ${bridgeCalls.select} select, ${bridgeCalls.execute} execute, ${bridgeCalls.batch} batch)`,
    );
    console.log(`  encryption             ${share(crypto.ms)}  ${(crypto.ms / 1000).toFixed(2)} s`);
    console.log(
      `  engine and mapping     ${share(otherMs)}  ${(otherMs / 1000).toFixed(2)} s  (the rest; bridge and encryption may overlap)`,
    );
    const plainRate = plain.count / (plain.ms / 1000);
    console.log(
      `\nBaseline, the same pages pulled without local writes: ${plain.count} in ${(plain.ms / 1000).toFixed(2)} s (${Math.round(plainRate)} records per second)`,
    );
    console.log(`  ratio: the full pull takes ${(totalMs / plain.ms).toFixed(1)}x the plain pull's time`);
    db.clearSession();
    await db.close();
  } finally {
    await host.stop();
    await server.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
