/**
 * What one page's `DB` shares between its foreground and background views: the open handle, the
 * keys and token, the caches that an open or a wipe must forget, and the services it was built on.
 */
import { KeyRing } from './crypto/keyRing';
import type { DamageReport } from './damagedDatabase';
import type { DataRecord } from './mapping/rowMapping';
import { OperationGate } from './operationGate';
import { closeAllDatabases, loadDatabase, setDatabaseAside, type LoadOptions, type SqlHandle } from './sqlBridge';
import { forgetColumns } from './tableColumns';
import { TokenKeeper } from './tokenStore';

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

export interface CatalogueEntry {
  type: string;
  sql: string;
}

export type QueueListener = (storeName: string | null) => void;

function webViewOffline(): boolean {
  const nav = (globalThis as { navigator?: { onLine?: boolean } }).navigator;
  return nav?.onLine === false;
}

export class DatabaseState {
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

  // A snapshot taken between a wipe and the next open would be empty for the
  // rest of the page, so every open and every wipe starts afresh.
  forgetCatalogue(): void {
    this.catalogue = null;
    this.baseTableCache.clear();
    if (this.handle) forgetColumns(this.handle);
  }
}
