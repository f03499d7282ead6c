/**
 * The foundation of `DB`: the open, the close, the wipe and the checkpoint of the signed-in user's
 * database, its `_meta` notes and what the schema says about a store's table. It holds the shared
 * state, takes the handle for every call (a foreground call restarts the idle period) and hands the
 * data modules their context. The session, the records and the change queue build on it in turn.
 */
import { DEFAULT_DATABASE_NAME, InvalidDatabaseNameError, isValidDatabaseName } from './databaseName';
import { DatabaseBusyError, DatabaseNotOpenError } from './databaseErrors';
import { DatabaseState, type LocalDatabaseDependencies } from './databaseState';
import type { DataContext } from './context';
import type { DamageReport } from './damagedDatabase';
import { normaliseForServer } from './mapping/normaliseForServer';
import * as meta from './metaTable';
import { openDatabase, resetStuckSyncing } from './openDatabase';
import { baseTablesOf, dropEverything } from './schemaCatalogue';
import type { SqlHandle } from './sqlBridge';
import { tableNameOrSelf, tableOfStore } from './storeMap';
import { columnsOfTable } from './tableColumns';

export interface InitOptions {
  /** "mirevald" or a per-user name from `databaseNameFor`. */
  dbName?: string;
  /** The role's encrypted stores; decides which stores are stored encrypted. */
  encryptedStores?: readonly string[];
}

export class DatabaseConnection {
  protected readonly state: DatabaseState;
  protected readonly isBackground: boolean;
  protected readonly ctx: DataContext;

  constructor(dependencies: LocalDatabaseDependencies = {}, shared?: DatabaseState) {
    this.state = shared ?? new DatabaseState(dependencies);
    this.isBackground = shared !== undefined;
    const state = this.state;
    const background = this.isBackground;
    this.ctx = {
      handle: () => this.takeHandle(),
      background,
      keys: state.keys,
      get keyVersion() {
        return state.keyVersion;
      },
      setKeyVersion: (version) => {
        state.keyVersion = version;
      },
      get encryptedStores() {
        return state.encrypted;
      },
      isEncrypted: (store) => state.encrypted.has(store),
      touchIdle: () => {
        if (!background) state.keys.touch();
      },
      readCache: state.readCache,
      createdAtColumns: state.createdAtColumns,
      notifyQueue: (store) => this.notifyQueue(store),
      isOffline: () => state.isOffline(),
    };
  }

  /** The store names given to the last open. */
  get encryptedStores(): ReadonlySet<string> {
    return this.state.encrypted;
  }

  /** The key-encryption key version read at the last open (1 when absent and after a wipe). */
  get keyVersion(): number {
    return this.state.keyVersion;
  }

  /**
   * Opens a database and brings it up to date. Callers opening the same name
   * while an open of it runs share that open. Resolves to the open handle.
   */
  init({ dbName = DEFAULT_DATABASE_NAME, encryptedStores = [] }: InitOptions = {}): Promise<void> {
    const state = this.state;
    if (state.opening && state.opening.name === dbName) return state.opening.promise;
    if (!isValidDatabaseName(dbName)) {
      return Promise.reject(new InvalidDatabaseNameError(`Invalid local database name "${String(dbName)}".`));
    }
    // The handle stays inside: callers learn only that the database is open.
    const opened = state.gate.shared(() => openDatabase(state, dbName, encryptedStores));
    const opening = { name: dbName, promise: opened.then(() => undefined) };
    state.opening = opening;
    const clear = () => {
      if (state.opening === opening) state.opening = null;
    };
    opening.promise.then(clear, clear);
    return opening.promise;
  }

  /**
   * The damaged database the last open set aside and replaced, once: the sign-in or unlock that
   * opened it tells the user. Null when the open found the database sound.
   */
  takeDamageReport(): DamageReport | null {
    const report = this.state.damage;
    this.state.damage = null;
    return report;
  }

  /** Closes the bridge's connections and forgets the handle. The key material of the session is kept. */
  async close(): Promise<void> {
    const state = this.state;
    if (!state.handle) return;
    await state.closeAll();
    state.handle = null;
    state.opening = null;
  }

  /**
   * The open handle, or null; no idle restart, no checks. The data layer's own: callers outside
   * `core/data` use the views and `isOpen()` (a lint rule holds them to it).
   */
  _getDb(): SqlHandle | null {
    return this.state.handle;
  }

  /** Whether a database is open (between `init` and `close`). */
  isOpen(): boolean {
    return this.state.handle !== null;
  }

  /**
   * A `_meta` value read as bookkeeping: it neither restarts the idle period nor waits for the
   * gate, and answers null while no database is open.
   */
  async getMetaQuietly(key: string): Promise<string | null> {
    const handle = this.state.handle;
    if (!handle) return null;
    return meta.getMeta(handle, key);
  }

  /** Several `_meta` values read as `getMetaQuietly` reads one, in one round trip; absent keys answer null. */
  async getMetaManyQuietly(keys: readonly string[]): Promise<Record<string, string | null>> {
    const handle = this.state.handle;
    if (!handle) return Object.fromEntries(keys.map((key) => [key, null]));
    return meta.getMetaMany(handle, keys);
  }

  /** Writes (or, for null, deletes) a `_meta` value as bookkeeping, as `getMetaQuietly` reads. */
  async setMetaQuietly(key: string, value: string | null): Promise<void> {
    const handle = this.state.handle;
    if (!handle) throw new DatabaseNotOpenError();
    await meta.setMetaText(handle, key, value);
  }

  /**
   * The column names of a store's table or view, read once per open database (a failed read is
   * not remembered) without restarting the idle period; empty while no database is open.
   */
  columnsOf(storeName: string): Promise<ReadonlySet<string>> {
    const handle = this.state.handle;
    if (!handle) return Promise.resolve(new Set());
    return columnsOfTable(handle, tableOfStore(storeName));
  }

  /** Every data operation takes the handle through here; a foreground call restarts the idle period. */
  protected takeHandle(): SqlHandle {
    const state = this.state;
    if (!state.handle) throw new DatabaseNotOpenError();
    if (!this.isBackground) {
      state.onHandleTaken();
      state.keys.touch();
    }
    return state.handle;
  }

  protected run<T>(work: () => Promise<T>): Promise<T> {
    return this.state.gate.shared(work);
  }

  /** Runs `work` in one transaction while every other call waits: all of it lands or none. */
  protected inTransaction<T>(work: () => Promise<T>): Promise<T> {
    return this.state.gate.exclusive(async () => {
      const handle = this.takeHandle();
      await handle.execute('BEGIN IMMEDIATE');
      try {
        const result = await work();
        await handle.execute('COMMIT');
        return result;
      } catch (error) {
        await handle.execute('ROLLBACK').catch(() => undefined);
        this.state.readCache.clear();
        throw error;
      }
    });
  }

  protected notifyQueue(storeName: string | null): void {
    for (const listener of [...this.state.queueListeners]) {
      try {
        listener(storeName);
      } catch {
        // A failing listener must not stop the others or the write.
      }
    }
  }

  /** The table or view of a store, or the store name itself when the map lacks it. */
  tableNameOf(storeName: string): string {
    return tableNameOrSelf(storeName);
  }

  /** The table or view of a store; an unknown store throws `UnknownStoreError`. */
  _tableName(storeName: string): string {
    return tableOfStore(storeName);
  }

  /** The copy of a record that is queued for the server. */
  normaliseForServer<T>(record: T, storeName?: string): T {
    return normaliseForServer(record, storeName);
  }

  /** The base tables a store's table or view reads, following views through views. */
  baseTablesOf(storeName: string): Promise<ReadonlySet<string>> {
    return this.run(() => baseTablesOf(this.state, () => this.takeHandle(), tableOfStore(storeName)));
  }

  /**
   * Drops every view and table of the open database (the change log and
   * `_meta` included). The connection stays open; the next `init` builds the
   * schema afresh. Fails after trying them all when any could not be dropped.
   *
   * It waits for every call in flight, an open's upgrade above all: an upgrade still running
   * beside the drops would build views again after them, leaving a database that is neither
   * empty nor whole, which the next sign-in then fails to open.
   */
  wipeAll(): Promise<void> {
    return this.state.gate.exclusive(async () => {
      const failures = await dropEverything(this.takeHandle());
      this.state.keyVersion = 1;
      this.state.forgetCatalogue();
      this.state.createdAtColumns.clear();
      if (failures.length > 0) {
        throw new Error(`Could not remove every table of the local database: ${failures.join('; ')}`);
      }
    });
  }

  /** Moves the write-ahead log into the file before a backup reads it; a no-op outside WAL mode. */
  checkpoint(): Promise<void> {
    return this.run(async () => {
      const rows = await this.takeHandle().select<{ busy: number }>('PRAGMA wal_checkpoint(TRUNCATE)');
      if (rows.length > 0 && Number(rows[0].busy) !== 0) throw new DatabaseBusyError();
    });
  }

  getMeta(key: string): Promise<string | null> {
    return this.run(() => meta.getMeta(this.takeHandle(), key));
  }

  /** Stores the value as text; null or undefined deletes the key. */
  setMeta(key: string, value: unknown): Promise<void> {
    return this.run(() => meta.setMeta(this.takeHandle(), key, value));
  }

  /**
   * Stores several values as text at once, all or none, in one round trip; null deletes, as with
   * `setMeta`.
   */
  setMetaEntries(entries: Readonly<Record<string, string | number | null>>): Promise<void> {
    if (Object.keys(entries).length === 0) return Promise.resolve();
    return this.run(() => meta.setMetaEntries(this.takeHandle(), entries));
  }

  /** Every key that begins with `prefix`, with the prefix cut off, to its value. */
  getMetaPrefix(prefix: string): Promise<Record<string, string | null>> {
    return this.run(() => meta.getMetaPrefix(this.takeHandle(), prefix));
  }

  /** Deletes the pull cursors of the given stores, so their next sync pulls them in full. */
  resetSyncCursors(storeNames: readonly string[]): Promise<void> {
    return this.run(() => meta.resetSyncCursors(this.takeHandle(), storeNames));
  }

  /** Puts changes left "syncing" by an interrupted run back in the queue; returns how many. */
  resetStuckSyncing(): Promise<number> {
    return this.run(() => resetStuckSyncing(this.takeHandle()));
  }
}
