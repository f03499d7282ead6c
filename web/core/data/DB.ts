/**
 * `DB`, the page's single local-database service: it opens the signed-in
 * user's database over the SQL bridge, brings the schema up to date at every
 * open (skipped when the script has not changed since it last ran through), runs the one-time fixes, keeps the `_meta` key-value table, and
 * closes, checkpoints and wipes the database. The keys and the idle lock,
 * the change log and the record reads and writes live in their own modules;
 * this class holds the shared state and hands each call its context.
 */
import {
  connectionStringOf,
  DEFAULT_DATABASE_NAME,
  InvalidDatabaseNameError,
  isValidDatabaseName,
} from './databaseName';
import { normaliseForServer } from './mapping/normaliseForServer';
import { SCHEMA_SCRIPT_KEY } from './schema/runSchemaScript';
import { errorText } from './errors';
import {
  type BatchStatement,
  closeAllDatabases,
  loadDatabase,
  setDatabaseAside,
  type LoadOptions,
  quoteIdentifier,
  type SqlHandle,
  type SqlRow,
  type SqlValue,
} from './sqlBridge';
import { readOnlySelect } from './readOnlySql';
import { TEACHER_SCOPED_STORES, tableNameOrSelf, tableOfStore } from './storeMap';
import * as changeLog from './changeLog';
import type { ChangeRecord, FailureKind, QueueCounts } from './changeLog';
import type { DataContext } from './context';
import { KeyRing, type LockListener } from './crypto/keyRing';
import { readOrCreateSalt, rotateKeys, type RotationResult } from './keyRotation';
import * as passwordChange from './passwordChange';
import type { DataRecord, Row } from './mapping/rowMapping';
import * as reads from './recordReads';
import type { PageResult, WhereClause } from './recordReads';
import { decodeRow } from './recordCrypto';
import * as writes from './recordWrites';
import { databaseDamage, restoreSalvage, salvage, type DamageReport, type Salvage } from './damagedDatabase';
import { META_METHODS, QUEUE_METHODS, RECORD_METHODS, SESSION_METHODS, narrowView } from './dbViews';
import { rekeyRecord, replaceTempId, requeueUnmovedCreations, type RekeyOutcome } from './replaceTempId';
import { TokenKeeper, type TokenClaims } from './tokenStore';
import { columnsOfTable, forgetColumns } from './tableColumns';

/**
 * The upgrade every open runs and the product's schema script, loaded with the first open: some
 * 120 KB of statements and fixes that the sign-in page never needs, so they stay out of the script
 * the window starts with.
 */
async function schemaUpgrade() {
  const [{ upgradeDatabase }, { schemaScript }] = await Promise.all([
    import('./schema/upgradeDatabase'),
    import('./schema/schemaScript'),
  ]);
  return { upgradeDatabase, schemaScript };
}

export const DB_NOT_INITIALISED_MESSAGE = 'DB not initialised — call DB.init() first';
export const DB_BUSY_MESSAGE = 'The database is busy. Try the backup again in a moment.';

/** A data operation before `init` or after `close`. */
export class DatabaseNotOpenError extends Error {
  readonly code = 'DB_NOT_INITIALISED';

  constructor() {
    super(DB_NOT_INITIALISED_MESSAGE);
    this.name = 'DatabaseNotOpenError';
  }
}

/** A checkpoint that could not run because another connection holds the database. */
export class DatabaseBusyError extends Error {
  readonly code = 'DB_BUSY';

  constructor() {
    super(DB_BUSY_MESSAGE);
    this.name = 'DatabaseBusyError';
  }
}

export interface InitOptions {
  /** "mirevald" or a per-user name from `databaseNameFor`. */
  dbName?: string;
  /** The role's encrypted stores; decides which stores are stored encrypted. */
  encryptedStores?: readonly string[];
}

export interface LocalDatabaseDependencies {
  /** Opens a connection string; the SQL bridge by default. */
  load?: (connection: string, options?: LoadOptions) => Promise<SqlHandle>;
  /** Closes every bridge connection; the SQL bridge by default. */
  closeAll?: () => Promise<void>;
  /** Closes a damaged database and renames its file aside, answering the new name; the SQL bridge by default. */
  setAside?: (connection: string) => Promise<string>;
  /** The schema script; the product's full script by default. */
  script?: string;
  /** Called whenever a foreground operation takes the handle. */
  onHandleTaken?: () => void;
  /** Whether the web view reports the machine offline; decides writes made without an offline flag. */
  isOffline?: () => boolean;
}

interface CatalogueEntry {
  type: string;
  sql: string;
}

export type QueueListener = (storeName: string | null) => void;

/**
 * Keeps ordinary calls out while key rotation runs in its transaction: the
 * rotation waits for the calls in flight, and new calls wait for it.
 */
class OperationGate {
  private active = 0;
  private exclusiveRun: Promise<void> | null = null;
  private drained: (() => void) | null = null;

  async shared<T>(work: () => Promise<T>): Promise<T> {
    while (this.exclusiveRun) await this.exclusiveRun;
    this.active++;
    try {
      return await work();
    } finally {
      this.active--;
      if (this.active === 0 && this.drained) this.drained();
    }
  }

  async exclusive<T>(work: () => Promise<T>): Promise<T> {
    while (this.exclusiveRun) await this.exclusiveRun;
    let release!: () => void;
    this.exclusiveRun = new Promise<void>((resolve) => (release = resolve));
    try {
      if (this.active > 0) await new Promise<void>((resolve) => (this.drained = resolve));
      this.drained = null;
      return await work();
    } finally {
      this.exclusiveRun = null;
      release();
    }
  }
}

function webViewOffline(): boolean {
  const nav = (globalThis as { navigator?: { onLine?: boolean } }).navigator;
  return nav?.onLine === false;
}

/** Everything one page's `DB` shares between its foreground and background views. */
class DatabaseState {
  handle: SqlHandle | null = null;
  encrypted: ReadonlySet<string> = new Set();
  keyVersion = 1;
  opening: { name: string; promise: Promise<void> } | null = null;
  catalogue: Map<string, CatalogueEntry> | null = null;
  readonly baseTableCache = new Map<string, ReadonlySet<string>>();
  readonly createdAtColumns = new Map<string, boolean>();
  readonly readCache = new Map<string, DataRecord | null>();
  readonly keys = new KeyRing();
  readonly tokens = new TokenKeeper();
  readonly queueListeners = new Set<QueueListener>();
  readonly gate = new OperationGate();
  readonly load: (connection: string, options?: LoadOptions) => Promise<SqlHandle>;
  readonly closeAll: () => Promise<void>;
  readonly setAside: (connection: string) => Promise<string>;
  /** The damaged database the last open set aside, until the sign-in or unlock that opened it tells the user. */
  damage: DamageReport | null = null;
  /** A service's own schema script; null for the product's, which the shell's template holds. */
  readonly script: string | null;
  readonly onHandleTaken: () => void;
  readonly isOffline: () => boolean;

  constructor(dependencies: LocalDatabaseDependencies) {
    this.load = dependencies.load ?? loadDatabase;
    this.closeAll = dependencies.closeAll ?? closeAllDatabases;
    this.setAside = dependencies.setAside ?? setDatabaseAside;
    this.script = dependencies.script ?? null;
    this.onHandleTaken = dependencies.onHandleTaken ?? (() => {});
    this.isOffline = dependencies.isOffline ?? webViewOffline;
    // Decrypted records do not outlive the key that opened them.
    this.keys.onIdleLock = () => this.readCache.clear();
  }
}

export class LocalDatabase {
  /** Stores whose contents follow a teacher's classes and subjects. */
  readonly TEACHER_SCOPED_STORES = TEACHER_SCOPED_STORES;

  private readonly state: DatabaseState;
  private readonly isBackground: boolean;
  private backgroundView: LocalDatabase | null = null;
  private readonly views: {
    records?: RecordsView;
    queue?: ChangeQueueView;
    session?: SessionView;
    meta?: MetaView;
    readOnly?: ReadOnlyView;
  } = {};
  private readonly ctx: DataContext;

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

  /**
   * The same service for periodic work (the sync engine, the status recount,
   * notification polling): its calls never restart the idle period, so the
   * session still locks when nobody uses it.
   */
  get background(): LocalDatabase {
    if (this.isBackground) return this;
    this.backgroundView ??= new LocalDatabase({}, this.state);
    return this.backgroundView;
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
    const opened = state.gate.shared(() => this.open(dbName, encryptedStores));
    const opening = { name: dbName, promise: opened.then(() => undefined) };
    state.opening = opening;
    const clear = () => {
      if (state.opening === opening) state.opening = null;
    };
    opening.promise.then(clear, clear);
    return opening.promise;
  }

  private async open(dbName: string, encryptedStores: readonly string[]): Promise<SqlHandle> {
    const state = this.state;
    state.encrypted = new Set(encryptedStores);
    const connection = connectionStringOf(dbName);
    // The shell's template holds the product's schema: a service built on another script builds its own.
    const fromTemplate = state.script === null;
    let handle = await state.load(connection, { fromTemplate });
    state.damage = null;
    // A damaged file is found before anything is written to it, and is never written to: it is
    // set aside whole, and the name starts afresh from what could be read and from the server.
    const damage = await databaseDamage(handle);
    let saved: Salvage | null = null;
    let setAsideAs = '';
    if (damage !== null) {
      console.error(`[DB] ${dbName} is damaged (${damage}); setting it aside and starting afresh`);
      saved = await salvage(handle);
      setAsideAs = await state.setAside(connection);
      forgetColumns(handle);
      handle = await state.load(connection, { fromTemplate });
    }
    state.handle = handle;
    this.forgetCatalogue();
    state.readCache.clear();
    const { upgradeDatabase, schemaScript } = await schemaUpgrade();
    await upgradeDatabase(handle, dbName, state.script ?? schemaScript);
    if (saved) {
      let recoveredChanges = 0;
      try {
        recoveredChanges = await restoreSalvage(handle, saved);
      } catch (error) {
        console.warn('[DB] damaged database: the changes read from it could not be queued again:', errorText(error));
      }
      state.damage = { setAsideAs, recoveredChanges, detail: damage ?? '' };
    }
    state.keyVersion = await readKeyVersion(handle);
    // The upgrade and the fixes may have rebuilt tables whose columns were read meanwhile.
    forgetColumns(handle);
    try {
      await this.resetStuckSyncingOn(handle);
    } catch (error) {
      console.warn('[DB] resetting interrupted changes failed:', errorText(error));
    }
    return handle;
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

  /** Saving, reading and searching records. */
  get records(): RecordsView {
    return (this.views.records ??= narrowView(this, RECORD_METHODS));
  }

  /** The queue of local changes waiting for the server, and its bookkeeping. */
  get queue(): ChangeQueueView {
    return (this.views.queue ??= narrowView(this, QUEUE_METHODS));
  }

  /** The password, the record key, the idle lock and the sign-in token. */
  get session(): SessionView {
    return (this.views.session ??= narrowView(this, SESSION_METHODS));
  }

  /** The database's own key-value notes (`_meta`): pull cursors, settings, markers. */
  get meta(): MetaView {
    return (this.views.meta ??= narrowView(this, META_METHODS));
  }

  /** One read-only statement at a time over the rows as stored, for figures worked out in SQL. */
  get readOnly(): ReadOnlyView {
    return (this.views.readOnly ??= Object.freeze({
      select: <T = SqlRow>(query: string, values?: readonly SqlValue[]) =>
        this.run(() => readOnlySelect<T>(this.takeHandle(), query, values)),
    }));
  }

  /**
   * A `_meta` value read as bookkeeping: it neither restarts the idle period nor waits for the
   * gate, and answers null while no database is open.
   */
  async getMetaQuietly(key: string): Promise<string | null> {
    const handle = this.state.handle;
    if (!handle) return null;
    const rows = await handle.select<{ value: string | null }>('SELECT value FROM _meta WHERE key = ?', [key]);
    return rows.length > 0 ? rows[0].value : null;
  }

  /** Several `_meta` values read as `getMetaQuietly` reads one, in one round trip; absent keys answer null. */
  async getMetaManyQuietly(keys: readonly string[]): Promise<Record<string, string | null>> {
    const values: Record<string, string | null> = Object.fromEntries(keys.map((key) => [key, null]));
    const handle = this.state.handle;
    if (!handle || keys.length === 0) return values;
    const rows = await handle.select<{ key: string; value: string | null }>(
      `SELECT key, value FROM _meta WHERE key IN (${keys.map(() => '?').join(', ')})`,
      [...keys],
    );
    for (const row of rows) values[row.key] = row.value;
    return values;
  }

  /** Writes (or, for null, deletes) a `_meta` value as bookkeeping, as `getMetaQuietly` reads. */
  async setMetaQuietly(key: string, value: string | null): Promise<void> {
    const handle = this.state.handle;
    if (!handle) throw new DatabaseNotOpenError();
    if (value === null) await handle.execute('DELETE FROM _meta WHERE key = ?', [key]);
    else await handle.execute('INSERT OR REPLACE INTO _meta (key, value) VALUES (?, ?)', [key, value]);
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
  private takeHandle(): SqlHandle {
    const state = this.state;
    if (!state.handle) throw new DatabaseNotOpenError();
    if (!this.isBackground) {
      state.onHandleTaken();
      state.keys.touch();
    }
    return state.handle;
  }

  private run<T>(work: () => Promise<T>): Promise<T> {
    return this.state.gate.shared(work);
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
    return this.run(async () => {
      const target = tableOfStore(storeName);
      const cached = this.state.baseTableCache.get(target);
      if (cached) return cached;
      const catalogue = await this.readCatalogue();
      const result = new Set<string>();
      const visited = new Set<string>();
      const visit = (name: string) => {
        if (visited.has(name)) return;
        visited.add(name);
        const entry = catalogue.get(name);
        if (!entry) return;
        if (entry.type === 'table') {
          result.add(name);
          return;
        }
        for (const token of entry.sql.match(/[A-Za-z_][A-Za-z0-9_]*/g) ?? []) {
          if (catalogue.has(token)) visit(token);
        }
      };
      visit(target);
      this.state.baseTableCache.set(target, result);
      return result;
    });
  }

  private async readCatalogue(): Promise<Map<string, CatalogueEntry>> {
    if (this.state.catalogue) return this.state.catalogue;
    const rows = await this.takeHandle().select<{ name: string; type: string; sql: string | null }>(
      "SELECT name, type, sql FROM sqlite_master WHERE type IN ('table', 'view')",
    );
    this.state.catalogue = new Map(rows.map((r) => [r.name, { type: r.type, sql: r.sql ?? '' }]));
    return this.state.catalogue;
  }

  // A snapshot taken between a wipe and the next open would be empty for the
  // rest of the page, so every open and every wipe starts afresh.
  private forgetCatalogue(): void {
    this.state.catalogue = null;
    this.state.baseTableCache.clear();
    if (this.state.handle) forgetColumns(this.state.handle);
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
      const handle = this.takeHandle();
      const objects = await handle.select<{ name: string; type: string; sql: string | null }>(
        "SELECT name, type, sql FROM sqlite_master WHERE type IN ('table', 'view')",
      );
      const owned = objects.filter((o) => !o.name.startsWith('sqlite_'));
      const isVirtual = (o: { sql: string | null }) => /^\s*CREATE\s+VIRTUAL\s+TABLE/i.test(o.sql ?? '');
      // Virtual tables go before plain tables, so their own shadow tables are
      // dropped with them rather than from under them.
      const ordered = [
        ...owned.filter((o) => o.type === 'view'),
        ...owned.filter((o) => o.type === 'table' && isVirtual(o)),
        ...owned.filter((o) => o.type === 'table' && !isVirtual(o)),
      ];
      const failures: string[] = [];
      // Should _meta outlive a failed drop, the next open must still rebuild the schema.
      await handle.execute('DELETE FROM _meta WHERE key = ?', [SCHEMA_SCRIPT_KEY]).catch(() => undefined);
      for (const object of ordered) {
        const kind = object.type === 'view' ? 'VIEW' : 'TABLE';
        try {
          await handle.execute(`DROP ${kind} IF EXISTS ${quoteIdentifier(object.name)}`);
        } catch (error) {
          failures.push(`${object.name}: ${errorText(error)}`);
        }
      }
      this.state.keyVersion = 1;
      this.forgetCatalogue();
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
    return this.run(async () => {
      const rows = await this.takeHandle().select<{ value: string | null }>('SELECT value FROM _meta WHERE key = ?', [
        key,
      ]);
      return rows.length > 0 ? rows[0].value : null;
    });
  }

  /** Stores the value as text; null or undefined deletes the key. */
  setMeta(key: string, value: unknown): Promise<void> {
    return this.run(async () => {
      const handle = this.takeHandle();
      if (value === null || value === undefined) {
        await handle.execute('DELETE FROM _meta WHERE key = ?', [key]);
        return;
      }
      const text = typeof value === 'object' ? JSON.stringify(value) : String(value);
      await handle.execute('INSERT OR REPLACE INTO _meta (key, value) VALUES (?, ?)', [key, text]);
    });
  }

  /**
   * Stores several values as text at once, all or none, in one round trip; null deletes, as with
   * `setMeta`.
   */
  setMetaEntries(entries: Readonly<Record<string, string | number | null>>): Promise<void> {
    const pairs = Object.entries(entries);
    const gone = pairs.filter(([, value]) => value === null).map(([key]) => key);
    const kept = pairs.filter(([, value]) => value !== null);
    if (pairs.length === 0) return Promise.resolve();
    const write: BatchStatement = {
      query: `INSERT OR REPLACE INTO _meta (key, value) VALUES ${kept.map(() => '(?, ?)').join(', ')}`,
      values: kept.flatMap(([key, value]) => [key, String(value)]),
    };
    return this.run(async () => {
      const handle = this.takeHandle();
      if (gone.length === 0) {
        await handle.execute(write.query, write.values);
        return;
      }
      const remove = { query: `DELETE FROM _meta WHERE key IN (${changeLog.placeholders(gone.length)})`, values: gone };
      await handle.batch(kept.length > 0 ? [remove, write] : [remove]);
    });
  }

  /** Every key that begins with `prefix`, with the prefix cut off, to its value. */
  getMetaPrefix(prefix: string): Promise<Record<string, string | null>> {
    return this.run(async () => {
      // substr, not LIKE: "_" in prefixes such as "lastSync_" is a LIKE wildcard.
      const rows = await this.takeHandle().select<{ key: string; value: string | null }>(
        'SELECT key, value FROM _meta WHERE substr(key, 1, ?) = ?',
        [prefix.length, prefix],
      );
      const result: Record<string, string | null> = {};
      for (const row of rows) result[row.key.slice(prefix.length)] = row.value;
      return result;
    });
  }

  /** Deletes the pull cursors of the given stores, so their next sync pulls them in full. */
  resetSyncCursors(storeNames: readonly string[]): Promise<void> {
    return this.run(async () => {
      const handle = this.takeHandle();
      for (const store of storeNames) {
        await handle.execute('DELETE FROM _meta WHERE key = ?', [`lastSync_${store}`]);
      }
    });
  }

  /** Puts changes left "syncing" by an interrupted run back in the queue; returns how many. */
  resetStuckSyncing(): Promise<number> {
    return this.run(() => this.resetStuckSyncingOn(this.takeHandle()));
  }

  private async resetStuckSyncingOn(handle: SqlHandle): Promise<number> {
    const { rowsAffected } = await handle.execute("UPDATE sync_log SET status = 'pending' WHERE status = 'syncing'");
    if (rowsAffected > 0) {
      console.info(`[DB] resetStuckSyncing: ${rowsAffected} interrupted change(s) back in the queue`);
    }
    return rowsAffected + (await requeueUnmovedCreations(handle));
  }

  // ---- Keys, idle lock and token ----------------------------------------

  setPassword(password: string | Uint8Array): void {
    this.state.keys.setPassword(password);
  }

  /** Derives the record key; rejects when the derivation fails. Seals a token given before it. */
  deriveKey(userId: string): Promise<true> {
    return this.run(async () => {
      const result = await this.state.keys.deriveKey(
        userId,
        () => readOrCreateSalt(this.takeHandle()),
        () => this.state.keyVersion,
      );
      try {
        await this.state.tokens.sealPending(this.ctx);
      } catch (error) {
        console.warn('[DB] could not seal the stored token:', errorText(error));
      }
      return result;
    });
  }

  confirmUnlocked(): void {
    this.state.keys.confirmUnlocked();
  }

  clearSession(): void {
    this.state.keys.clearSession();
    this.state.tokens.forget();
    this.state.readCache.clear();
  }

  clearDerivedKey(): void {
    this.state.keys.clearDerivedKey();
  }

  isLocked(): boolean {
    return this.state.keys.isLocked();
  }

  isKeyPending(): boolean {
    return this.state.keys.isKeyPending();
  }

  /** Locks now, as the idle period would: the lock screen asks for the password again. */
  lockNow(): void {
    this.state.keys.lockNow();
  }

  /** User activity: restarts the idle period while a key is in memory. */
  touchActivity(): void {
    this.state.keys.touch();
  }

  onLockChange(listener: LockListener): () => void {
    return this.state.keys.onLockChange(listener);
  }

  /**
   * Re-wraps every data key under a key from the new password, in one
   * transaction during which every other call waits.
   */
  rotateKeys(newPassword: string | Uint8Array, userId: string): Promise<RotationResult> {
    return this.state.gate.exclusive(() => rotateKeys(this.ctx, this.takeHandle(), newPassword, userId));
  }

  /** Writes a password change down before the server is asked to take it; needs the unlocked session. */
  notePasswordChange(previousPassword: string, newPassword: string, userId: string): Promise<void> {
    return this.run(() =>
      passwordChange.notePasswordChange(this.ctx, this.takeHandle(), previousPassword, newPassword, userId),
    );
  }

  /** The server took the noted change. */
  confirmPasswordChange(): Promise<void> {
    return this.run(() => passwordChange.confirmPasswordChange(this.takeHandle()));
  }

  /** The server turned the noted change down. */
  dropPasswordChange(): Promise<void> {
    return this.run(() => passwordChange.dropPasswordChange(this.takeHandle()));
  }

  /** What the unlock form tells while a password change waits for this computer, or null. Needs no key. */
  passwordChangeNotice(): Promise<string | null> {
    return this.run(() => passwordChange.passwordChangeNotice(this.ctx, this.takeHandle()));
  }

  /** Finishes a confirmed password change after an unlock with the previous password; null when none waits. */
  finishPasswordChange(userId: string): Promise<RotationResult | null> {
    return this.state.gate.exclusive(() =>
      passwordChange.finishPasswordChangeAfterUnlock(this.ctx, this.takeHandle(), userId),
    );
  }

  /** Settles a waiting password change after an online sign-in with `password`; null when none waits. */
  settlePasswordChangeAtSignIn(password: string, userId: string): Promise<RotationResult | null> {
    return this.state.gate.exclusive(() =>
      passwordChange.settlePasswordChangeAtSignIn(this.ctx, this.takeHandle(), password, userId),
    );
  }

  setToken(token: string): Promise<void> {
    return this.run(() => this.state.tokens.setToken(this.ctx, token));
  }

  getCurrentToken(): Promise<string | null> {
    return this.run(() => this.state.tokens.getCurrentToken(this.ctx));
  }

  /** The stored token's readable `exp` and `iat`; null when no token is stored. */
  getTokenClaims(): Promise<TokenClaims | null> {
    return this.run(() => this.state.tokens.getTokenClaims(this.ctx));
  }

  isTokenExpired(): Promise<boolean> {
    return this.run(() => this.state.tokens.isTokenExpired(this.ctx));
  }

  hasExpiredToken(): Promise<boolean> {
    return this.run(() => this.state.tokens.hasExpiredToken(this.ctx));
  }

  /** A row read through the raw handle, as `DB`'s own reads would return it. */
  _maybeDecrypt(storeName: string, row: Row): Promise<DataRecord | null> {
    return this.run(() => decodeRow(this.ctx, storeName, tableOfStore(storeName), row));
  }

  /** Clears payloads of the old form (no wrapped key), marking their rows dirty. */
  migrateLegacyEncryption(storeName: string): Promise<{ migrated: number }> {
    return this.run(async () => {
      const handle = this.takeHandle();
      const table = tableOfStore(storeName);
      const rows = await handle.select<{ id: string }>(
        `SELECT id FROM ${quoteIdentifier(table)} WHERE enc_payload IS NOT NULL AND dek_iv IS NULL`,
      );
      let migrated = 0;
      for (const { id } of rows) {
        try {
          await handle.execute(`UPDATE ${quoteIdentifier(table)} SET enc_payload = NULL, is_dirty = 1 WHERE id = ?`, [
            id,
          ]);
          migrated++;
        } catch (error) {
          console.warn(`[Migration] Failed for ${table}/${id}:`, errorText(error));
        }
      }
      return { migrated };
    });
  }

  // ---- Record reads and writes ------------------------------------------

  put(storeName: string, record: DataRecord, offline?: boolean): Promise<true> {
    return this.run(() => writes.put(this.ctx, storeName, record, offline));
  }

  bulkPut(storeName: string, records: DataRecord[], offline?: boolean): Promise<true> {
    return this.run(() => writes.bulkPut(this.ctx, storeName, records, offline));
  }

  bulkPutAtomic(
    storeName: string,
    records: DataRecord[],
    offline?: boolean,
    options?: writes.BulkPutOptions,
  ): Promise<true> {
    return this.run(() => writes.bulkPutAtomic(this.ctx, storeName, records, offline, options));
  }

  remove(storeName: string, id: string): Promise<void> {
    return this.run(() => writes.remove(this.ctx, storeName, id));
  }

  removeMany(storeName: string, ids: readonly string[], options?: { remoteDelete?: boolean }): Promise<void> {
    return this.run(() => writes.removeMany(this.ctx, storeName, ids, options));
  }

  clearDirty(storeName: string, ids: readonly string[]): Promise<void> {
    return this.run(() => writes.clearDirty(this.ctx, storeName, ids));
  }

  get(storeName: string, id: string): Promise<DataRecord | null> {
    return this.run(() => reads.get(this.ctx, storeName, id));
  }

  getMany(storeName: string, ids: readonly string[]): Promise<DataRecord[]> {
    return this.run(() => reads.getMany(this.ctx, storeName, ids));
  }

  getByField(storeName: string, column: string, value: unknown): Promise<DataRecord[]> {
    return this.run(() => reads.getByField(this.ctx, storeName, column, value));
  }

  getAll(storeName: string, orderBy?: string): Promise<DataRecord[]> {
    return this.run(() => reads.getAll(this.ctx, storeName, orderBy));
  }

  /** A sync step's first read of a store: `_meta` values, open changes, temporary rows (see `getSyncStepFacts`). */
  getSyncStepFacts(storeName: string, metaKeys: readonly string[]): Promise<reads.SyncStepFacts> {
    return this.run(() => reads.getSyncStepFacts(this.ctx, storeName, metaKeys));
  }

  /** Per local row of a store (or of `scope`), what a pull weighs its records against (see `getMergeFacts`). */
  getMergeFacts(storeName: string, scope?: reads.MergeFactsScope): Promise<DataRecord[]> {
    return this.run(async () => reads.getMergeFacts(this.ctx, storeName, await this.columnsOf(storeName), scope));
  }

  getPage(
    storeName: string,
    pageSize?: number,
    offset?: number,
    where?: WhereClause | null,
    orderBy?: string,
  ): Promise<PageResult> {
    return this.run(() => reads.getPage(this.ctx, storeName, pageSize, offset, where, orderBy));
  }

  searchPage(
    storeName: string,
    text: string,
    fallbackFields?: readonly string[] | null,
    pageSize?: number,
    offset?: number,
    searchStore?: string | null,
    where?: WhereClause | null,
  ): Promise<PageResult> {
    return this.run(() =>
      reads.searchPage(this.ctx, storeName, text, fallbackFields, pageSize, offset, searchStore, where),
    );
  }

  plainColumns(storeName: string, columns: readonly string[], where?: WhereClause | null): Promise<Row[]> {
    return this.run(() => reads.plainColumns(this.ctx, storeName, columns, where));
  }

  countLocal(storeName: string): Promise<number | null> {
    return this.run(() => reads.countLocal(this.ctx, storeName));
  }

  populateFts(): Promise<Record<string, number>> {
    return this.run(() => reads.populateFts(this.ctx));
  }

  indexWeeklyReportsOfArrivedStudents(): Promise<number> {
    return this.run(() => reads.indexWeeklyReportsOfArrivedStudents(this.ctx));
  }

  async putTeacher(record: DataRecord, offline?: boolean): Promise<void> {
    await this.put('teachers', record, offline);
  }

  async putNonTeachingStaff(record: DataRecord, offline?: boolean): Promise<void> {
    await this.put('non_teaching_staff', record, offline);
  }

  getTeacher(id: string): Promise<DataRecord | null> {
    return this.get('teachers', id);
  }

  getNonTeachingStaff(id: string): Promise<DataRecord | null> {
    return this.get('non_teaching_staff', id);
  }

  getAllTeachers(): Promise<DataRecord[]> {
    return this.getAll('teachers');
  }

  // ---- Change log -------------------------------------------------------

  isLocalId(id: unknown): boolean {
    return changeLog.isLocalId(id);
  }

  onQueueChange(listener: QueueListener): () => void {
    this.state.queueListeners.add(listener);
    return () => {
      this.state.queueListeners.delete(listener);
    };
  }

  private notifyQueue(storeName: string | null): void {
    for (const listener of [...this.state.queueListeners]) {
      try {
        listener(storeName);
      } catch {
        // A failing listener must not stop the others or the write.
      }
    }
  }

  getPendingChanges(storeName: string, limit?: number): Promise<ChangeRecord[]> {
    return this.run(() => changeLog.getPendingChanges(this.ctx, storeName, limit));
  }

  getPushBatch(storeName: string, limit?: number, handled?: ReadonlySet<string>): Promise<changeLog.QueuedChange[]> {
    return this.run(() => changeLog.getPushBatch(this.ctx, storeName, limit, handled));
  }

  nextRetryDelayMs(storeName: string): Promise<number | null> {
    return this.run(() => changeLog.nextRetryDelayMs(this.ctx, storeName));
  }

  markSyncing(changeIds: readonly string[]): Promise<void> {
    return this.run(() => changeLog.markSyncing(this.ctx, changeIds));
  }

  markSynced(changeIds: readonly string[], options?: { kind?: FailureKind | null }): Promise<void> {
    return this.run(() => changeLog.markSynced(this.ctx, changeIds, options));
  }

  markFailed(
    changeIds: string | readonly string[],
    error: unknown,
    kind?: FailureKind,
    options?: { serverCopy?: unknown },
  ): Promise<void> {
    return this.run(() => changeLog.markFailed(this.ctx, changeIds, error, kind, options));
  }

  markDeferred(changeIds: readonly string[], reason?: string): Promise<void> {
    return this.run(() => changeLog.markDeferred(this.ctx, changeIds, reason));
  }

  markSuperseded(changeIds: readonly string[]): Promise<void> {
    return this.run(() => changeLog.markSuperseded(this.ctx, changeIds));
  }

  mergeQueuedChanges(keptChangeId: string, payload: DataRecord | null | undefined, supersededIds: readonly string[]) {
    return this.run(() => changeLog.mergeQueuedChanges(this.ctx, keptChangeId, payload, supersededIds));
  }

  cancelUnsentTempRecord(storeName: string, recordId: string): Promise<boolean> {
    return this.run(() => changeLog.cancelUnsentTempRecord(this.ctx, storeName, recordId));
  }

  replaceTempId(storeName: string, tempId: string, serverId: string): Promise<Set<string>> {
    return this.run(() => replaceTempId(this.ctx, storeName, tempId, serverId));
  }

  /**
   * Marks changes the server accepted as synced and their rows clean, in one
   * transaction: a crash leaves the changes queued (the server answers a resend
   * from its record of them) rather than synced over a dirty row.
   */
  settleAccepted(storeName: string, changeIds: readonly string[], recordIds: readonly string[]): Promise<void> {
    return this.inTransaction(async () => {
      await changeLog.markSynced(this.ctx, changeIds);
      await writes.clearDirty(this.ctx, storeName, recordIds);
    });
  }

  /**
   * Moves a record created here to the id the server gave it and marks its
   * accepted changes synced, in one transaction. Resolves to the other stores
   * whose rows or queued changes referred to the temporary id.
   */
  settleNewRecord(
    storeName: string,
    tempId: string,
    serverId: string,
    changeIds: readonly string[],
  ): Promise<Set<string>> {
    return this.inTransaction(async () => {
      const { stores } = await rekeyRecord(this.ctx, storeName, tempId, serverId, changeIds);
      await changeLog.markSynced(this.ctx, changeIds);
      return stores;
    });
  }

  /**
   * Moves a record created here to the server id a pulled copy of it carries (the push's answer
   * was lost), in one transaction, before the copy is written: its changes are then sent as
   * changes of the server's record, and the copy takes the row's place unless the user changed
   * the record since its creation was sent.
   */
  adoptServerId(storeName: string, tempId: string, serverId: string): Promise<RekeyOutcome> {
    return this.inTransaction(() => rekeyRecord(this.ctx, storeName, tempId, serverId));
  }

  /** Runs `work` in one transaction while every other call waits: all of it lands or none. */
  private inTransaction<T>(work: () => Promise<T>): Promise<T> {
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

  getUnansweredDeletionIds(storeName: string): Promise<Set<string>> {
    return this.run(() => changeLog.getUnansweredDeletionIds(this.ctx, storeName));
  }

  getStoresWithOpenChanges(): Promise<Set<string>> {
    return this.run(() => changeLog.getStoresWithOpenChanges(this.ctx));
  }

  getUnsentRecordIds(storeName: string): Promise<Set<string>> {
    return this.run(() => changeLog.getUnsentRecordIds(this.ctx, storeName));
  }

  getSyncQueue(list: string, limit?: number): Promise<ChangeRecord[]> {
    return this.run(() => changeLog.getSyncQueue(this.ctx, list, limit));
  }

  getSyncQueueCounts(): Promise<QueueCounts> {
    return this.run(() => changeLog.getSyncQueueCounts(this.ctx));
  }

  getSyncChange(changeId: string): Promise<ChangeRecord | null> {
    return this.run(() => changeLog.getSyncChange(this.ctx, changeId));
  }

  requeueChange(
    changeId: string,
    fields?: { payload?: DataRecord | null; baseVersion?: number | null; baseUpdatedAt?: string | null },
  ): Promise<void> {
    return this.run(() => changeLog.requeueChange(this.ctx, changeId, fields));
  }

  requeueAsNewRecord(changeId: string): Promise<string | null> {
    return this.run(() => changeLog.requeueAsNewRecord(this.ctx, changeId));
  }

  discardFailedChange(changeId: string): Promise<void> {
    return this.run(() => changeLog.discardFailedChange(this.ctx, changeId));
  }

  hasPendingChanges(): Promise<boolean> {
    return this.run(() => changeLog.hasPendingChanges(this.ctx));
  }

  getPendingForViewer(limit?: number) {
    return this.run(() => changeLog.getPendingForViewer(this.ctx, limit));
  }

  getSyncErrors(limit?: number) {
    return this.run(() => changeLog.getSyncErrors(this.ctx, limit));
  }

  purgeSyncLog(maxAgeMs?: number): Promise<{ purged: number }> {
    return this.run(() => changeLog.purgeSyncLog(this.ctx, maxAgeMs));
  }
}

async function readKeyVersion(handle: SqlHandle): Promise<number> {
  const rows = await handle.select<{ value: string | null }>("SELECT value FROM _meta WHERE key = 'kek_version'");
  const version = rows.length > 0 ? Number.parseInt(String(rows[0].value), 10) : NaN;
  return Number.isInteger(version) && version > 0 ? version : 1;
}

// The views' types; `Pick` refuses a listed name that is no member of the database.
export type RecordsView = Pick<LocalDatabase, (typeof RECORD_METHODS)[number]>;
export type ChangeQueueView = Pick<LocalDatabase, (typeof QUEUE_METHODS)[number]>;
export type SessionView = Pick<LocalDatabase, (typeof SESSION_METHODS)[number]>;
export type MetaView = Pick<LocalDatabase, (typeof META_METHODS)[number]>;
export interface ReadOnlyView {
  /** The rows of one SELECT (or WITH … SELECT); anything that could write is refused (`WriteRefusedError`). */
  select<T = SqlRow>(query: string, values?: readonly SqlValue[]): Promise<T[]>;
}

/** The one database service of the page. */
export const DB = new LocalDatabase();
