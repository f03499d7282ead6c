/**
 * `DB`, the page's single local-database service: it opens the signed-in
 * user's database over the SQL bridge, brings the schema up to date at every
 * open, runs the one-time fixes, keeps the `_meta` key-value table, and
 * closes, checkpoints and wipes the database.
 */
import { connectionStringOf, DEFAULT_DATABASE_NAME, InvalidDatabaseNameError, isValidDatabaseName } from './databaseName';
import { normaliseForServer } from './mapping/normaliseForServer';
import { runOneTimeMigrations } from './schema/oneTimeFixes';
import { runSchemaScript } from './schema/runSchemaScript';
import { schemaScript } from './schema/schemaScript';
import {
  closeAllDatabases,
  errorMessage,
  loadDatabase,
  quoteIdentifier,
  type SqlHandle,
} from './sqlBridge';
import { TEACHER_SCOPED_STORES, tableNameOrSelf, tableOfStore } from './storeMap';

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
  load?: (connection: string) => Promise<SqlHandle>;
  /** Closes every bridge connection; the SQL bridge by default. */
  closeAll?: () => Promise<void>;
  /** The schema script; the full script by default. */
  script?: string;
  /** Called whenever an operation takes the handle (the idle lock restarts its period there). */
  onHandleTaken?: () => void;
}

interface CatalogueEntry {
  type: string;
  sql: string;
}

const SCHEMA_VERSION = 1;

export class LocalDatabase {
  /** Stores whose contents follow a teacher's classes and subjects. */
  readonly TEACHER_SCOPED_STORES = TEACHER_SCOPED_STORES;

  private handle: SqlHandle | null = null;
  private encrypted: ReadonlySet<string> = new Set();
  private currentKeyVersion = 1;
  private opening: { name: string; promise: Promise<SqlHandle> } | null = null;
  private catalogue: Map<string, CatalogueEntry> | null = null;
  private readonly baseTableCache = new Map<string, ReadonlySet<string>>();
  private readonly load: (connection: string) => Promise<SqlHandle>;
  private readonly closeAll: () => Promise<void>;
  private readonly script: string;
  private readonly onHandleTaken: () => void;

  constructor(dependencies: LocalDatabaseDependencies = {}) {
    this.load = dependencies.load ?? loadDatabase;
    this.closeAll = dependencies.closeAll ?? closeAllDatabases;
    this.script = dependencies.script ?? schemaScript;
    this.onHandleTaken = dependencies.onHandleTaken ?? (() => {});
  }

  /** The store names given to the last open. */
  get encryptedStores(): ReadonlySet<string> {
    return this.encrypted;
  }

  /** The key-encryption key version read at the last open (1 when absent and after a wipe). */
  get keyVersion(): number {
    return this.currentKeyVersion;
  }

  /**
   * Opens a database and brings it up to date. Callers opening the same name
   * while an open of it runs share that open. Resolves to the open handle.
   */
  init({ dbName = DEFAULT_DATABASE_NAME, encryptedStores = [] }: InitOptions = {}): Promise<SqlHandle> {
    if (this.opening && this.opening.name === dbName) return this.opening.promise;
    if (!isValidDatabaseName(dbName)) {
      return Promise.reject(new InvalidDatabaseNameError(`Invalid local database name "${String(dbName)}".`));
    }
    const opening = { name: dbName, promise: this.open(dbName, encryptedStores) };
    this.opening = opening;
    const clear = () => {
      if (this.opening === opening) this.opening = null;
    };
    opening.promise.then(clear, clear);
    return opening.promise;
  }

  private async open(dbName: string, encryptedStores: readonly string[]): Promise<SqlHandle> {
    this.encrypted = new Set(encryptedStores);
    const handle = await this.load(connectionStringOf(dbName));
    this.handle = handle;
    this.forgetCatalogue();
    await runSchemaScript(handle, this.script);
    this.currentKeyVersion = await readKeyVersion(handle);
    await runOneTimeMigrations(handle, dbName);
    await writeSchemaVersion(handle);
    try {
      await this.resetStuckSyncingOn(handle);
    } catch (error) {
      console.warn('[DB] resetting interrupted changes failed:', errorMessage(error));
    }
    return handle;
  }

  /** Closes the bridge's connections and forgets the handle. The key material of the session is kept. */
  async close(): Promise<void> {
    if (!this.handle) return;
    await this.closeAll();
    this.handle = null;
    this.opening = null;
  }

  /** The open handle for read-only SQL, or null; no idle restart, no checks. */
  _getDb(): SqlHandle | null {
    return this.handle;
  }

  /** Every data operation takes the handle through here. */
  private takeHandle(): SqlHandle {
    if (!this.handle) throw new DatabaseNotOpenError();
    this.onHandleTaken();
    return this.handle;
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
  normaliseForServer<T>(record: T): T {
    return normaliseForServer(record);
  }

  /** The base tables a store's table or view reads, following views through views. */
  async baseTablesOf(storeName: string): Promise<ReadonlySet<string>> {
    const target = tableOfStore(storeName);
    const cached = this.baseTableCache.get(target);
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
    this.baseTableCache.set(target, result);
    return result;
  }

  private async readCatalogue(): Promise<Map<string, CatalogueEntry>> {
    if (this.catalogue) return this.catalogue;
    const rows = await this.takeHandle().select<{ name: string; type: string; sql: string | null }>(
      "SELECT name, type, sql FROM sqlite_master WHERE type IN ('table', 'view')",
    );
    this.catalogue = new Map(rows.map((r) => [r.name, { type: r.type, sql: r.sql ?? '' }]));
    return this.catalogue;
  }

  // A snapshot taken between a wipe and the next open would be empty for the
  // rest of the page, so every open and every wipe starts afresh.
  private forgetCatalogue(): void {
    this.catalogue = null;
    this.baseTableCache.clear();
  }

  /**
   * Drops every view and table of the open database (the change log and
   * `_meta` included). The connection stays open; the next `init` builds the
   * schema afresh. Fails after trying them all when any could not be dropped.
   */
  async wipeAll(): Promise<void> {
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
    for (const object of ordered) {
      const kind = object.type === 'view' ? 'VIEW' : 'TABLE';
      try {
        await handle.execute(`DROP ${kind} IF EXISTS ${quoteIdentifier(object.name)}`);
      } catch (error) {
        failures.push(`${object.name}: ${errorMessage(error)}`);
      }
    }
    this.currentKeyVersion = 1;
    this.forgetCatalogue();
    if (failures.length > 0) {
      throw new Error(`Could not remove every table of the local database: ${failures.join('; ')}`);
    }
  }

  /** Moves the write-ahead log into the file before a backup reads it; a no-op outside WAL mode. */
  async checkpoint(): Promise<void> {
    const rows = await this.takeHandle().select<{ busy: number }>('PRAGMA wal_checkpoint(TRUNCATE)');
    if (rows.length > 0 && Number(rows[0].busy) !== 0) throw new DatabaseBusyError();
  }

  async getMeta(key: string): Promise<string | null> {
    const rows = await this.takeHandle().select<{ value: string | null }>('SELECT value FROM _meta WHERE key = ?', [
      key,
    ]);
    return rows.length > 0 ? rows[0].value : null;
  }

  /** Stores the value as text; null or undefined deletes the key. */
  async setMeta(key: string, value: unknown): Promise<void> {
    const handle = this.takeHandle();
    if (value === null || value === undefined) {
      await handle.execute('DELETE FROM _meta WHERE key = ?', [key]);
      return;
    }
    const text = typeof value === 'object' ? JSON.stringify(value) : String(value);
    await handle.execute('INSERT OR REPLACE INTO _meta (key, value) VALUES (?, ?)', [key, text]);
  }

  /** Every key that begins with `prefix`, with the prefix cut off, to its value. */
  async getMetaPrefix(prefix: string): Promise<Record<string, string | null>> {
    // substr, not LIKE: "_" in prefixes such as "lastSync_" is a LIKE wildcard.
    const rows = await this.takeHandle().select<{ key: string; value: string | null }>(
      'SELECT key, value FROM _meta WHERE substr(key, 1, ?) = ?',
      [prefix.length, prefix],
    );
    const result: Record<string, string | null> = {};
    for (const row of rows) result[row.key.slice(prefix.length)] = row.value;
    return result;
  }

  /** Deletes the pull cursors of the given stores, so their next sync pulls them in full. */
  async resetSyncCursors(storeNames: readonly string[]): Promise<void> {
    const handle = this.takeHandle();
    for (const store of storeNames) {
      await handle.execute('DELETE FROM _meta WHERE key = ?', [`lastSync_${store}`]);
    }
  }

  /** Puts changes left "syncing" by an interrupted run back in the queue; returns how many. */
  async resetStuckSyncing(): Promise<number> {
    return this.resetStuckSyncingOn(this.takeHandle());
  }

  private async resetStuckSyncingOn(handle: SqlHandle): Promise<number> {
    const { rowsAffected } = await handle.execute("UPDATE sync_log SET status = 'pending' WHERE status = 'syncing'");
    if (rowsAffected > 0) {
      console.info(`[DB] resetStuckSyncing: ${rowsAffected} interrupted change(s) back in the queue`);
    }
    return rowsAffected;
  }
}

async function readKeyVersion(handle: SqlHandle): Promise<number> {
  const rows = await handle.select<{ value: string | null }>("SELECT value FROM _meta WHERE key = 'kek_version'");
  const version = rows.length > 0 ? Number.parseInt(String(rows[0].value), 10) : NaN;
  return Number.isInteger(version) && version > 0 ? version : 1;
}

async function writeSchemaVersion(handle: SqlHandle): Promise<void> {
  const rows = await handle.select<{ value: string | null }>("SELECT value FROM _meta WHERE key = 'schema_version'");
  const current = rows.length > 0 ? Number.parseInt(String(rows[0].value), 10) : NaN;
  if (Number.isInteger(current) && current >= SCHEMA_VERSION) return;
  await handle.execute("INSERT OR REPLACE INTO _meta (key, value) VALUES ('schema_version', ?)", [
    String(SCHEMA_VERSION),
  ]);
}

/** The one database service of the page. */
export const DB = new LocalDatabase();
