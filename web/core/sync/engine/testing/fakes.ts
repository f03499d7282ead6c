/**
 * In-memory stand-ins for the local database and the GraphQL client, for tests of the engine's
 * decisions. Tests that need the real SQL and the real server use the loopback host and the
 * stand-in server instead.
 */
import type { DocumentNode } from 'graphql';
import { Kind } from 'graphql';
import { isLocalId, type ChangeRecord, type FailureKind } from '@/core/data/changeLog';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import type { MergeFactsScope } from '@/core/data/syncReadFacts';
import type { SyncClient, SyncDatabase } from '../ports';

let sequence = 0;

/** A queued change with sensible defaults. */
export function change(overrides: Partial<ChangeRecord> & Pick<ChangeRecord, 'recordId'>): ChangeRecord {
  sequence += 1;
  return {
    changeId: `c${sequence}`,
    storeName: 'subjects',
    operation: 'update',
    payload: { id: overrides.recordId, name: `edit ${sequence}` },
    baseVersion: null,
    baseUpdatedAt: null,
    status: 'pending',
    kind: null,
    lastError: null,
    retryCount: 0,
    sentCount: 0,
    nextAttemptAt: null,
    createdAt: new Date(1_700_000_000_000 + sequence).toISOString(),
    syncedAt: null,
    serverCopy: null,
    ...overrides,
  };
}

export const serverId = (n: number) => n.toString(16).padStart(24, '0');

export class FakeDatabase implements SyncDatabase {
  rows = new Map<string, Map<string, DataRecord>>();
  changes: ChangeRecord[] = [];
  meta = new Map<string, string>();
  columns = new Map<string, string[]>();
  encryptedStores: ReadonlySet<string> = new Set();
  locked = false;
  tokenExpired = false;
  writes: Array<{ store: string; ids: string[] }> = [];
  private lockListeners = new Set<(locked: boolean) => void>();
  private queueListeners = new Set<(store: string | null) => void>();

  store(name: string): Map<string, DataRecord> {
    let rows = this.rows.get(name);
    if (!rows) this.rows.set(name, (rows = new Map()));
    return rows;
  }

  /** Queues a local edit as a screen would. */
  queue(store: string, record: DataRecord, operation: ChangeRecord['operation'] = 'update'): ChangeRecord {
    const id = String(record.id);
    if (operation !== 'delete') this.store(store).set(id, { ...this.store(store).get(id), ...record, isDirty: 1 });
    const queued = change({
      storeName: store,
      recordId: id,
      operation,
      payload: operation === 'delete' ? null : record,
    });
    this.changes.push(queued);
    for (const listener of this.queueListeners) listener(store);
    return queued;
  }

  setLocked(locked: boolean): void {
    this.locked = locked;
    for (const listener of this.lockListeners) listener(locked);
  }

  changeOf(id: string): ChangeRecord {
    return this.changes.find((c) => c.changeId === id)!;
  }

  isLocked = () => this.locked;
  isKeyPending = () => false;
  onLockChange = (listener: (locked: boolean) => void) => {
    this.lockListeners.add(listener);
    return () => void this.lockListeners.delete(listener);
  };
  onQueueChange = (listener: (store: string | null) => void) => {
    this.queueListeners.add(listener);
    return () => void this.queueListeners.delete(listener);
  };
  hasExpiredToken = async () => this.tokenExpired;
  setMetaEntries = async (entries: Readonly<Record<string, string | number | null>>) => {
    for (const [key, value] of Object.entries(entries)) {
      if (value === null) this.meta.delete(key);
      else this.meta.set(key, String(value));
    }
  };
  setMeta = async (key: string, value: unknown) => {
    if (value === null || value === undefined) this.meta.delete(key);
    else this.meta.set(key, String(value));
  };

  getPendingChanges = async (store: string, limit = 50) => {
    const now = Date.now();
    return this.changes
      .filter(
        (c) =>
          c.storeName === store &&
          (c.status === 'pending' ||
            (c.status === 'failed' &&
              c.kind === 'TRANSIENT' &&
              (!c.nextAttemptAt || Date.parse(c.nextAttemptAt) <= now))),
      )
      .slice(0, limit)
      .map((c) => ({ ...c }));
  };
  /** As the real queue: due changes not yet handled, each after the earlier open changes of its record (held). */
  getPushBatch = async (store: string, limit = 50, handled: ReadonlySet<string> = new Set()) => {
    const now = Date.now();
    const open = this.changes.filter(
      (c) => c.storeName === store && (c.status === 'pending' || (c.status === 'failed' && c.kind === 'TRANSIENT')),
    );
    const due = (c: ChangeRecord) =>
      !handled.has(c.changeId) && (c.status === 'pending' || !c.nextAttemptAt || Date.parse(c.nextAttemptAt) <= now);
    const records = new Set(
      open
        .filter(due)
        .slice(0, limit)
        .map((c) => c.recordId),
    );
    let sendable = 0;
    const batch: (ChangeRecord & { held?: boolean })[] = [];
    for (const c of open) {
      if (!records.has(c.recordId)) continue;
      if (due(c) && sendable < limit) {
        sendable += 1;
        batch.push({ ...c });
      } else if (!due(c)) batch.push({ ...c, held: true });
    }
    return batch;
  };
  nextRetryDelayMs = async (store: string) => {
    const waits = this.changes
      .filter((c) => c.storeName === store && c.status === 'failed' && c.kind === 'TRANSIENT' && c.nextAttemptAt)
      .map((c) => Math.max(0, Date.parse(c.nextAttemptAt!) - Date.now()));
    return waits.length > 0 ? Math.min(...waits) : null;
  };
  markSyncing = async (ids: readonly string[]) => {
    for (const id of ids)
      Object.assign(this.changeOf(id), { status: 'syncing', sentCount: this.changeOf(id).sentCount + 1 });
  };
  markSynced = async (ids: readonly string[], options?: { kind?: FailureKind | null }) => {
    for (const id of ids) Object.assign(this.changeOf(id), { status: 'synced', kind: options?.kind ?? null });
  };
  markDeferred = async (ids: readonly string[], reason?: string) => {
    for (const id of ids)
      Object.assign(this.changeOf(id), { status: 'pending', kind: 'DEFERRED', lastError: reason ?? null });
  };
  markFailed = async (
    ids: string | readonly string[],
    error: unknown,
    kind: FailureKind = 'TRANSIENT',
    options?: { serverCopy?: unknown },
  ) => {
    for (const id of typeof ids === 'string' ? [ids] : ids) {
      const c = this.changeOf(id);
      Object.assign(c, {
        status: 'failed',
        kind,
        lastError: String(error),
        retryCount: c.retryCount + 1,
        nextAttemptAt: kind === 'TRANSIENT' ? new Date(Date.now() + 60_000).toISOString() : null,
        serverCopy: (options?.serverCopy as DataRecord | null | undefined) ?? c.serverCopy,
      });
    }
  };
  mergeQueuedChanges = async (rep: string, payload: DataRecord | null | undefined, others: readonly string[]) => {
    if (payload) this.changeOf(rep).payload = payload;
    for (const id of others) Object.assign(this.changeOf(id), { status: 'synced', kind: 'MERGED' });
  };
  cancelUnsentTempRecord = async (store: string, id: string) => {
    const open = this.changes.filter((c) => c.storeName === store && c.recordId === id && c.status !== 'synced');
    if (open.some((c) => c.sentCount > 0)) return false;
    for (const c of open) Object.assign(c, { status: 'synced', kind: 'CANCELLED' });
    return true;
  };
  clearDirty = async (store: string, ids: readonly string[]) => {
    for (const id of ids) {
      const row = this.store(store).get(id);
      if (row) row.isDirty = 0;
    }
  };
  referringStores = new Set<string>();
  replaceTempId = async (store: string, tempId: string, realId: string) => {
    const rows = this.store(store);
    const row = rows.get(tempId);
    if (row) {
      rows.delete(tempId);
      rows.set(realId, { ...row, id: realId, isDirty: 0 });
    }
    for (const c of this.changes) if (c.storeName === store && c.recordId === tempId) c.recordId = realId;
    return new Set(this.referringStores);
  };
  settleAccepted = async (store: string, changeIds: readonly string[], recordIds: readonly string[]) => {
    await this.markSynced(changeIds);
    await this.clearDirty(store, recordIds);
  };
  adoptServerId = async (store: string, tempId: string, realId: string) => ({
    stores: await this.replaceTempId(store, tempId, realId),
    localWins: false,
    deletedHere: false,
  });
  settleNewRecord = async (store: string, tempId: string, realId: string, changeIds: readonly string[]) => {
    const touched = await this.replaceTempId(store, tempId, realId);
    await this.markSynced(changeIds);
    return touched;
  };
  getAll = async (store: string) => {
    if (this.locked && this.encryptedStores.has(store)) throw Object.assign(new Error('locked'), { code: 'DB_LOCKED' });
    return [...this.store(store).values()].map((r) => ({ ...r }));
  };
  getMergeFacts = async (store: string, scope?: MergeFactsScope) => {
    const rows = await this.getAll(store);
    if (!scope) return rows;
    if ('temporary' in scope) return rows.filter((row) => isLocalId(row.id));
    const ids = new Set(scope.ids);
    return rows.filter((row) => ids.has(String(row.id)));
  };
  getSyncStepFacts = async (store: string, metaKeys: readonly string[]) => {
    if (this.locked && this.encryptedStores.has(store)) throw Object.assign(new Error('locked'), { code: 'DB_LOCKED' });
    return {
      meta: Object.fromEntries(metaKeys.map((key) => [key, this.meta.get(key) ?? null])),
      openChanges: this.changes.filter((c) => c.storeName === store && c.status !== 'synced').length,
      temporaryRows: [...this.store(store).keys()].some((id) => isLocalId(id)),
    };
  };
  getUnansweredDeletionIds = async (store: string) =>
    new Set(
      this.changes
        .filter(
          (c) =>
            c.storeName === store &&
            c.operation === 'delete' &&
            (c.status === 'pending' || c.status === 'syncing' || (c.status === 'failed' && c.kind === 'TRANSIENT')),
        )
        .map((c) => c.recordId),
    );
  getStoresWithOpenChanges = async () =>
    new Set(this.changes.filter((c) => c.status !== 'synced').map((c) => c.storeName));
  getUnsentRecordIds = async (store: string) =>
    new Set(this.changes.filter((c) => c.storeName === store && c.status !== 'synced').map((c) => c.recordId));
  bulkPutAtomic = async (
    store: string,
    records: DataRecord[],
    _offline?: boolean,
    options?: { after?: PromiseLike<unknown>; leaveOutDeletedHere?: boolean },
  ) => {
    await options?.after;
    const away = options?.leaveOutDeletedHere ? await this.getUnansweredDeletionIds(store) : new Set<string>();
    const kept = records.filter((r) => !away.has(String(r.id)));
    // As the database does, a batch left with nothing to write is not sent.
    if (kept.length === 0 && records.length > 0) return true as const;
    this.writes.push({ store, ids: kept.map((r) => String(r.id)) });
    for (const record of kept) this.store(store).set(String(record.id), { ...record, isDirty: 0 });
    return true as const;
  };
  bulkPut = this.bulkPutAtomic;
  removeMany = async (store: string, ids: readonly string[]) => {
    for (const id of ids) this.store(store).delete(id);
  };
  _tableName = (store: string) => store;
  isOpen = () => true;
  columnsOf = async (store: string): Promise<ReadonlySet<string>> => new Set(this.columns.get(store) ?? []);
  getMetaQuietly = async (key: string) => this.meta.get(key) ?? null;
  getMetaManyQuietly = async (keys: readonly string[]) =>
    Object.fromEntries(keys.map((key) => [key, this.meta.get(key) ?? null]));
  setMetaQuietly = async (key: string, value: string | null) => {
    if (value === null) this.meta.delete(key);
    else this.meta.set(key, value);
  };
}

type Handler = (variables: Record<string, unknown>) => unknown;

/**
 * A client answering by root field; a handler that throws fails the request. A request of several
 * root fields (the pulls of several stores) calls each field's handler with that field's own
 * `input`, and with `errorPolicy: 'all'` a field whose handler throws answers null and an error
 * naming it, as a server does.
 */
export class FakeClient implements SyncClient {
  calls: Array<{ field: string; variables: Record<string, unknown> }> = [];
  /** The requests, each as the root fields it asked for. */
  requests: string[][] = [];
  constructor(private readonly handlers: Record<string, Handler> = {}) {}

  on(field: string, handler: Handler): this {
    this.handlers[field] = handler;
    return this;
  }

  private async answer(document: DocumentNode, variables: Record<string, unknown> = {}, keepErrors = false) {
    const operation = document.definitions.find((d) => d.kind === Kind.OPERATION_DEFINITION);
    const fields = (operation?.kind === Kind.OPERATION_DEFINITION ? operation.selectionSet.selections : []).filter(
      (selection) => selection.kind === Kind.FIELD,
    );
    if (fields.length === 0) throw new Error('FakeClient: no field asked for');
    this.requests.push(fields.map((field) => field.name.value));
    const data: Record<string, unknown> = {};
    const errors: Array<{ message: string; path: string[] }> = [];
    for (const field of fields) {
      const name = field.name.value;
      const key = field.alias?.value ?? name;
      const input = field.arguments?.find((argument) => argument.name.value === 'input')?.value;
      const own =
        fields.length > 1 && input?.kind === Kind.VARIABLE ? { input: variables[input.name.value] } : variables;
      this.calls.push({ field: name, variables: own });
      try {
        const handler = this.handlers[name];
        if (!handler) throw new Error(`FakeClient: no answer for ${name}`);
        data[key] = await handler(own);
      } catch (error) {
        if (!keepErrors || fields.length === 1) throw error;
        data[key] = null;
        errors.push({ message: error instanceof Error ? error.message : String(error), path: [key] });
      }
    }
    return (errors.length > 0 ? { data, errors } : { data }) as never;
  }

  query = async <T>(options: {
    query: DocumentNode;
    variables?: Record<string, unknown>;
    errorPolicy?: 'all';
  }): Promise<{ data: T }> => this.answer(options.query, options.variables, options.errorPolicy === 'all');
  mutate = async <T>(options: { mutation: DocumentNode; variables?: Record<string, unknown> }): Promise<{ data: T }> =>
    this.answer(options.mutation, options.variables);
}

/** Answers a push by accepting every change, mapping temporary ids to fresh server ids. */
export function acceptAll(next = { n: 1000 }) {
  return (variables: Record<string, unknown>) => {
    const changes = (variables.input as { changes: Array<{ id: string | null; tempId?: string }> }).changes;
    return {
      success: true,
      syncedIds: changes.map((c) => c.id).filter(Boolean),
      conflicts: [],
      idMappings: changes
        .filter((c) => c.tempId && isLocalId(c.tempId))
        .map((c) => ({ tempId: c.tempId, realId: serverId(next.n++) })),
    };
  };
}
