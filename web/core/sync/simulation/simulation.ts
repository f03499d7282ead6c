/**
 * A seeded, deterministic simulation of several computers of one school against the stand-in
 * server: each computer has its own database over the real SQL bridge and its own engine; one
 * seeded random generator chooses every step (creates, edits and deletes on a sealed and a plain
 * store, syncs, dropped push answers, server errors, outages, the Sync Centre's choices). After
 * the steps everything comes back online and syncs until quiet; then the invariants are checked:
 * - every change a computer was told is accepted is on the server;
 * - no duplicates: nothing left under a temporary id, no record twice on the server;
 * - every computer's records equal the server's;
 * - nothing stuck in any change log.
 * A failure names the seed and the steps, so the run can be replayed.
 *
 * Imports no test framework: the test file runs a few seeds, `run.ts` as many as asked for.
 */
import { isLocalId, type ChangeRecord } from '@/core/data/changeLog';
import { LocalDatabase } from '@/core/data/DB';
import { ADMIN_ENCRYPTED_STORES } from '@/core/data/encryptedStores';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { randomBytes } from 'node:crypto';
import { seededRandom } from '@qen/contract';
import type { AdminSession, StandInServer } from '../testSupport/standInProcess';
import type { SyncChangesPage } from '../wire';
import { pullMarkKey } from '../engine/pullPhase';
import { ADMIN_CONFIGS, Computer } from '../engine/testing/computer';
import { httpSyncClient } from '../engine/testing/httpSyncClient';

const randomServerId = () => randomBytes(12).toString('hex');

/** The stores the computers write: one the administrator keeps sealed, one plain with a unique name. */
export const SIMULATED_STORES = ['classes', 'subjects'] as const;
type Store = (typeof SIMULATED_STORES)[number];

export interface SimulationOptions {
  seed: number;
  computers?: number;
  steps?: number;
}

export interface SimulationResult {
  seed: number;
  steps: string[];
  problems: string[];
}

interface ServerRecord {
  id: string;
  deleted: boolean;
  item: DataRecord;
}

const FIELDS: Record<Store, readonly string[]> = { classes: ['name', 'classNum'], subjects: ['name', 'type'] };

const shape = (store: Store, record: DataRecord) =>
  JSON.stringify(Object.fromEntries(FIELDS[store].map((f) => [f, record[f] ?? null])));

async function openComputer(server: StandInServer, session: AdminSession): Promise<Computer> {
  const db = new LocalDatabase({ isOffline: () => false });
  await db.init({ dbName: `mirevald-admin-${randomServerId()}`, encryptedStores: ADMIN_ENCRYPTED_STORES });
  db.setPassword('simulated password');
  await db.deriveKey(randomServerId());
  db.confirmUnlocked();
  return new Computer(db, { serverUrl: server.url, token: session.token, schoolId: session.schoolId, pageSize: 5 });
}

/** Every record of the store the server holds for the school, tombstones included. */
async function serverRecords(server: StandInServer, session: AdminSession, store: Store) {
  const config = ADMIN_CONFIGS.find((c) => c.storeName === store)!;
  const client = httpSyncClient(server.url, session.token);
  const records = new Map<string, ServerRecord>();
  let cursor: string | null = null;
  for (;;) {
    const answer: { data?: Record<string, SyncChangesPage> | null } = await client.query<
      Record<string, SyncChangesPage>
    >({
      query: config.syncQuery,
      variables: {
        input: { storeName: store, since: null, cursor, limit: 200, auth: { id: session.schoolId, type: 'admin' } },
      },
    });
    const page: SyncChangesPage = answer.data![config.syncName];
    for (const item of page.items) {
      const id = String(item.id);
      records.set(id, { id, deleted: item._deleted === true, item });
    }
    if (!page.hasMore || !page.cursor) return records;
    cursor = page.cursor;
  }
}

export async function runSimulation(
  server: StandInServer,
  session: AdminSession,
  { seed, computers: count = 3, steps: stepCount = 40 }: SimulationOptions,
): Promise<SimulationResult> {
  const random = seededRandom(seed);
  const pick = <T>(items: readonly T[]): T => items[Math.floor(random() * items.length)];
  const chance = (p: number) => random() < p;
  const prefix = `sim${seed}-${randomServerId().slice(0, 6)}`;
  const steps: string[] = [];
  const problems: string[] = [];
  const computers: Computer[] = [];
  for (let i = 0; i < count; i++) computers.push(await openComputer(server, session));
  /** Changes each computer was told the server accepted, by change id. */
  const accepted = computers.map(() => new Map<string, ChangeRecord>());
  /** Names restored as new records: each may stand on the server once more. */
  const restored = new Map<string, number>();
  let made = 0;

  const ownRows = async (computer: Computer, store: Store) =>
    (await computer.db.getAll(store)).filter((r) => String(r.name ?? '').startsWith(prefix));

  /** Which computers deleted a record, by its name (a record keeps its name under every id). */
  const deletedBy = new Map<string, Set<number>>();
  const toldDeleted = new Set<string>();
  const deleteRow = async (index: number, store: Store, row: DataRecord) => {
    const name = String(row.name);
    deletedBy.set(name, (deletedBy.get(name) ?? new Set()).add(index));
    await computers[index].db.remove(store, String(row.id));
  };

  /**
   * What the user is told must be true: a change is "deleted on another computer" only when
   * another computer deleted its record, and a record deleted here stays away while its deletion
   * waits for the server's answer.
   */
  const checkWhatUsersSee = async (when: string) => {
    for (const [index, computer] of computers.entries()) {
      for (const change of await computer.db.getSyncQueue('attention', 10_000)) {
        if (change.kind !== 'DELETED' || toldDeleted.has(change.changeId)) continue;
        toldDeleted.add(change.changeId);
        const name = String(change.payload?.name ?? change.serverCopy?.name);
        const byOthers = [...(deletedBy.get(name) ?? [])].filter((i) => i !== index);
        if (byOthers.length === 0)
          problems.push(`${when}: computer ${index} was told another computer deleted ${change.storeName} ${name}`);
      }
      for (const change of await computer.openChanges()) {
        if (change.operation !== 'delete' || change.kind === 'CONFLICT' || change.kind === 'REJECTED') continue;
        if (change.kind === 'DELETED') continue;
        const back = await computer.db.getMany(change.storeName, [change.recordId]);
        if (back.length > 0)
          problems.push(
            `${when}: computer ${index} shows ${change.storeName} ${String(back[0].name)} again while its deletion waits`,
          );
      }
    }
  };

  const noteAccepted = async (index: number) => {
    for (const change of await computers[index].db.getSyncQueue('sent', 100_000)) {
      if (change.kind === null) accepted[index].set(change.changeId, change);
    }
  };

  const sync = async (index: number, store: Store) => {
    await computers[index].sync(store);
    await server.faults({ dropPushCount: 0, fail500Count: 0 });
    await noteAccepted(index);
  };

  /** The Sync Centre's choices for one change that needs the user; `settle` always keeps the server's. */
  const resolve = async (index: number, change: ChangeRecord, settle: boolean) => {
    const { db } = computers[index];
    const keepServer = async () => {
      await db.discardFailedChange(change.changeId);
      await db.setMeta(pullMarkKey(change.storeName), null);
    };
    if (change.kind === 'DELETED' && change.operation !== 'delete' && !settle && chance(0.5)) {
      restored.set(String(change.payload?.name), (restored.get(String(change.payload?.name)) ?? 0) + 1);
      steps.push(`  computer ${index} restores ${change.storeName} ${change.recordId} as new`);
      await db.requeueAsNewRecord(change.changeId);
    } else if (change.kind === 'CONFLICT' && !settle && chance(0.5)) {
      steps.push(`  computer ${index} keeps its version of ${change.storeName} ${change.recordId}`);
      await db.requeueChange(change.changeId, {
        baseVersion: typeof change.serverCopy?.version === 'number' ? change.serverCopy.version : null,
        baseUpdatedAt: typeof change.serverCopy?.updatedAt === 'string' ? change.serverCopy.updatedAt : null,
      });
    } else if ((change.kind === 'TRANSIENT' || change.kind === null) && !settle) {
      steps.push(`  computer ${index} retries ${change.storeName} ${change.recordId}`);
      await db.requeueChange(change.changeId);
    } else {
      steps.push(`  computer ${index} keeps the server's ${change.storeName} ${change.recordId} (${change.kind})`);
      await keepServer();
    }
  };

  try {
    for (let step = 0; step < stepCount; step++) {
      const index = Math.floor(random() * count);
      const computer = computers[index];
      const store = pick(SIMULATED_STORES);
      const roll = random();
      if (roll < 0.2) {
        const id = `local_${seed}_${step}_${randomServerId().slice(0, 8)}`;
        const name = `${prefix}-${++made}`;
        const record =
          store === 'classes' ? { id, name, classNum: Math.floor(random() * 12) } : { id, name, type: 'GENERAL' };
        steps.push(`${step}: computer ${index} creates ${store} ${name}`);
        await computer.db.put(store, record, true);
      } else if (roll < 0.4) {
        const rows = await ownRows(computer, store);
        if (rows.length === 0) continue;
        const row = pick(rows);
        const edit =
          store === 'classes' ? { classNum: Math.floor(random() * 12) } : { type: pick(['core', 'elective']) };
        steps.push(`${step}: computer ${index} edits ${store} ${String(row.name)} ${JSON.stringify(edit)}`);
        await computer.db.put(store, { ...row, ...edit }, true);
      } else if (roll < 0.5) {
        const rows = await ownRows(computer, store);
        if (rows.length === 0) continue;
        const row = pick(rows);
        steps.push(`${step}: computer ${index} deletes ${store} ${String(row.name)}`);
        await deleteRow(index, store, row);
      } else if (roll < 0.55) {
        // An edit whose answer is lost, then a deletion of the record before the edit's retry.
        const rows = (await ownRows(computer, store)).filter((r) => !isLocalId(r.id));
        if (rows.length === 0 || computer.offline) continue;
        const row = pick(rows);
        const edit = store === 'classes' ? { classNum: Math.floor(random() * 12) } : { type: 'SCIENCE' };
        steps.push(
          `${step}: computer ${index} edits ${store} ${String(row.name)}, the answer is lost, then deletes it`,
        );
        await computer.db.put(store, { ...row, ...edit }, true);
        await server.faults({ dropPushCount: 1 });
        await sync(index, store);
        await deleteRow(index, store, row);
      } else if (roll < 0.6) {
        // A pull between a deletion and its answer: another computer edits the record meanwhile.
        const others = computers.map((_, i) => i).filter((i) => i !== index && !computers[i].offline);
        if (others.length === 0 || computer.offline) continue;
        const editor = pick(others);
        const theirs = new Map((await ownRows(computers[editor], store)).map((r) => [String(r.id), r]));
        const rows = (await ownRows(computer, store)).filter((r) => !isLocalId(r.id) && theirs.has(String(r.id)));
        if (rows.length === 0) continue;
        const row = pick(rows);
        const edit = store === 'classes' ? { classNum: Math.floor(random() * 12) } : { type: 'ARTS' };
        steps.push(
          `${step}: computer ${index} deletes ${store} ${String(row.name)}, computer ${editor} edits it, computer ${index} syncs with a failing push`,
        );
        await deleteRow(index, store, row);
        await computers[editor].db.put(store, { ...theirs.get(String(row.id))!, ...edit }, true);
        await sync(editor, store);
        await server.faults({ fail500Count: 1 });
        await sync(index, store);
      } else if (roll < 0.85) {
        const fault = random();
        const faults =
          fault < 0.2 ? { dropPushCount: 1 } : fault < 0.3 ? { fail500Count: 1 } : ({} as Record<string, number>);
        steps.push(`${step}: computer ${index} syncs ${store} ${JSON.stringify(faults)}`);
        if (fault < 0.5) await computer.makeDue();
        await server.faults(faults);
        await sync(index, store);
      } else if (roll < 0.92) {
        computer.offline = !computer.offline;
        steps.push(`${step}: computer ${index} goes ${computer.offline ? 'offline' : 'online'}`);
      } else {
        const attention = await computer.db.getSyncQueue('attention');
        const failing = (await computer.db.getSyncQueue('waiting')).filter((c) => c.status === 'failed');
        const change = attention[0] ?? failing[0];
        if (!change) continue;
        steps.push(`${step}: computer ${index} opens the Sync Centre`);
        await resolve(index, change, false);
      }
      await checkWhatUsersSee(`step ${step}`);
    }

    // Quiet: everyone online, no faults; settle what needs a person, and sync until nothing moves.
    steps.push('quiet');
    await server.faults({ dropPushCount: 0, fail500Count: 0 });
    for (const computer of computers) computer.offline = false;
    for (let round = 0; round < 8; round++) {
      let open = 0;
      await checkWhatUsersSee(`quiet round ${round}`);
      for (const [index, computer] of computers.entries()) {
        for (const change of await computer.db.getSyncQueue('attention')) await resolve(index, change, true);
        for (const store of SIMULATED_STORES) await computer.syncUntilQuiet(store, 3);
        await noteAccepted(index);
        open += (await computer.openChanges()).length;
      }
      if (open === 0) break;
    }
    // One more pull each, so that every computer has seen the last of the others' changes.
    for (const computer of computers) for (const store of SIMULATED_STORES) await computer.sync(store);

    for (const store of SIMULATED_STORES) {
      const onServer = await serverRecords(server, session, store);
      const alive = [...onServer.values()].filter((r) => !r.deleted && String(r.item.name).startsWith(prefix));
      const names = new Map<string, number>();
      for (const r of alive) names.set(String(r.item.name), (names.get(String(r.item.name)) ?? 0) + 1);
      for (const [name, n] of names) {
        if (n > 1 + (restored.get(name) ?? 0)) problems.push(`the server holds ${store} ${name} ${n} times`);
      }
      const expected = new Map(alive.map((r) => [r.id, shape(store, r.item)]));
      for (const [index, computer] of computers.entries()) {
        for (const change of accepted[index].values()) {
          if (change.storeName !== store) continue;
          const current = await computer.db.getSyncChange(change.changeId);
          const recordId = current?.recordId ?? change.recordId;
          const held = onServer.get(recordId);
          if (change.operation === 'delete') {
            if (held && !held.deleted)
              problems.push(`computer ${index}: deletion ${change.changeId} of ${recordId} accepted, record alive`);
          } else if (!held) {
            problems.push(`computer ${index}: change ${change.changeId} of ${recordId} accepted, not on the server`);
          }
        }
        const rows = await ownRows(computer, store as Store);
        const mine = new Map(rows.map((r) => [String(r.id), shape(store, r)]));
        for (const [id, value] of mine) {
          if (!expected.has(id)) problems.push(`computer ${index} holds ${store} ${id} ${value}, not on the server`);
          else if (expected.get(id) !== value)
            problems.push(`computer ${index} holds ${store} ${id} as ${value}, the server as ${expected.get(id)}`);
        }
        for (const [id, value] of expected) {
          if (!mine.has(id)) problems.push(`computer ${index} lacks ${store} ${id} ${value}`);
        }
      }
    }
    for (const [index, computer] of computers.entries()) {
      for (const change of await computer.openChanges()) {
        problems.push(
          `computer ${index}: change ${change.changeId} (${change.storeName} ${change.operation} ${change.recordId}) stuck as ${change.status}/${change.kind}: ${change.lastError}`,
        );
      }
    }
  } catch (error) {
    problems.push(`the run failed: ${error instanceof Error ? (error.stack ?? error.message) : String(error)}`);
  } finally {
    await server.faults({ dropPushCount: 0, fail500Count: 0 }).catch(() => undefined);
    for (const computer of computers) {
      computer.engine.stop();
      await computer.db.close().catch(() => undefined);
    }
  }
  return { seed, steps, problems };
}

/** The text a failed run prints: the seed to replay and the steps that led there. */
export function describeFailure(result: SimulationResult): string {
  return [
    `seed ${result.seed} failed (replay: npm run sim:sync -- --seed ${result.seed}):`,
    ...result.problems.map((p) => `  - ${p}`),
    'steps:',
    ...result.steps.map((s) => `  ${s}`),
  ].join('\n');
}
