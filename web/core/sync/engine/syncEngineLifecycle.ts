/**
 * The sync engine's state and life cycle: whether it is online, locked, paused or facing an expired
 * token; starting and stopping its timers; and when a run is due (at start, every interval, back
 * online, after an unlock or a pause, a store's push after its last queued change). The runs
 * themselves are `SyncEngine`'s.
 */
import type { SyncAuth, SyncConfig } from '../wire';
import type { AskedPage } from './pullBundle';
import { DEFAULT_PULL_PAGE_SIZE } from './pullPageSize';
import type { SyncClient, SyncDatabase } from './ports';
import { SyncEventEmitter, type SyncRunResult } from './syncEvents';
import {
  AUTH_RECHECK_MS,
  DEFAULT_INTERVAL_MS,
  DEFAULT_PAGE_SIZE,
  PUSH_DELAY_MS,
  type SyncEngineOptions,
} from './syncEngineOptions';

const browserOnline = () =>
  typeof navigator !== 'undefined' && typeof navigator.onLine === 'boolean' ? navigator.onLine : true;
const eventTarget = (): Pick<Window, 'addEventListener' | 'removeEventListener'> | null =>
  typeof window !== 'undefined' && typeof window.addEventListener === 'function' ? window : null;

export abstract class SyncEngineLifecycle extends SyncEventEmitter {
  protected readonly _client: SyncClient;
  protected readonly _db: SyncDatabase;
  protected readonly _configs: SyncConfig[];
  protected readonly _configMap: Map<string, SyncConfig>;
  protected readonly _intervalMs: number;
  protected readonly _maxRetries: number;
  protected readonly _pageSize: number;
  protected readonly _pullPageSize: number;
  protected readonly _auth: SyncAuth;
  protected readonly _externalIsOnline: (() => boolean) | null;
  protected readonly _storage: Pick<Storage, 'setItem'> | null;
  protected _onlineFlag = browserOnline();
  protected _syncing = false;
  protected _started = false;
  protected _stopped = false;
  protected _locked = false;
  protected _authExpired: boolean | undefined = undefined;
  protected _lastErrorWasLock = false;
  /** Holders of `pause`; no run starts while there is one. */
  protected _pauses = 0;
  protected _fullRun: Promise<SyncRunResult> | null = null;
  protected readonly _inFlightSyncs = new Map<string, Promise<boolean>>();
  /** Stores whose run in flight has already asked the server for its changes. */
  protected readonly _pullSent = new Set<string>();
  /** The one run that follows a store's run in flight, for callers who came after its pull was asked. */
  protected readonly _reruns = new Map<string, Promise<boolean>>();
  /**
   * The first pull pages the run in progress asked for ahead, until a store's step takes its own.
   * A step of any store that sends changes drops them all: the server may answer differently since.
   */
  protected _pagesAhead = new Map<string, AskedPage>();
  /**
   * The `_meta` values of a run over all stores waiting for the run's one write (see
   * `SyncEngine.saveMarks`); null outside such a run.
   */
  protected _runMarks: Record<string, string | null> | null = null;
  /** Stores whose last step began with no change to settle: none can be waiting for a retry. */
  protected readonly _settledStores = new Set<string>();
  /** Stores whose last attempt loop ended in failure, with what the user is told about it. */
  protected readonly _failedStores = new Map<string, string>();
  protected readonly _pushTimers = new Map<string, ReturnType<typeof setTimeout>>();
  /** Per store, the wake-up for its next change waiting for a retry. */
  protected readonly _retryTimers = new Map<string, ReturnType<typeof setTimeout>>();
  protected _timer: ReturnType<typeof setInterval> | null = null;
  protected _authTimer: ReturnType<typeof setInterval> | null = null;
  protected _unsubLock: (() => void) | null = null;
  protected _unsubQueue: (() => void) | null = null;

  constructor(options: SyncEngineOptions) {
    super();
    if (!options?.apolloClient) throw new Error('SyncEngine: apolloClient is required');
    if (!Array.isArray(options.configs)) throw new Error('SyncEngine: configs array is required');
    this._client = options.apolloClient;
    this._db = options.db;
    this._configs = [...options.configs];
    this._configMap = new Map(this._configs.map((c) => [c.storeName, c]));
    this._intervalMs = options.intervalMs ?? DEFAULT_INTERVAL_MS;
    this._maxRetries = options.maxRetries ?? 3;
    this._pageSize = options.pageSize ?? DEFAULT_PAGE_SIZE;
    this._pullPageSize = options.pullPageSize ?? DEFAULT_PULL_PAGE_SIZE;
    this._auth = options.auth ?? { id: null, type: null };
    this._externalIsOnline = typeof options.isOnline === 'function' ? options.isOnline : null;
    this._storage =
      options.storage === undefined ? (typeof localStorage !== 'undefined' ? localStorage : null) : options.storage;
  }

  // ---- state -------------------------------------------------------------------------------

  isOnline(): boolean {
    return this._onlineFlag && (this._externalIsOnline ? this._externalIsOnline() : true);
  }

  isSyncing(): boolean {
    return this._syncing || this._inFlightSyncs.size > 0;
  }

  isLocked(): boolean {
    return this._locked;
  }

  isAuthExpired(): boolean {
    return this._authExpired === true;
  }

  /** The plain account of the most recent store whose last sync failed, or null when none did. */
  lastFailure(): string | null {
    let latest: string | null = null;
    for (const message of this._failedStores.values()) latest = message;
    return latest;
  }

  get storeNames(): string[] {
    return this._configs.map((c) => c.storeName);
  }

  // ---- life cycle --------------------------------------------------------------------------

  start(): this {
    if (this._started) return this;
    this._started = true;
    this._stopped = false;
    eventTarget()?.addEventListener('online', this.onBrowserOnline);
    eventTarget()?.addEventListener('offline', this.onBrowserOffline);
    this._timer = setInterval(() => {
      if (!this.isOnline() || this._syncing || this._locked) return;
      this.syncAll().catch((error) => console.error('[SyncEngine] interval sync failed:', error));
    }, this._intervalMs);
    this._locked = this._db.isLocked() && !this._db.isKeyPending();
    this._unsubLock = this._db.onLockChange(this.onLockChange);
    this._unsubQueue = this._db.onQueueChange(this.onQueueChange);
    if (this.isOnline() && !this._locked) {
      this.syncAll().catch((error) => console.error('[SyncEngine] initial sync failed:', error));
    }
    return this;
  }

  stop(): void {
    this._started = false;
    this._syncing = false;
    this._stopped = true;
    eventTarget()?.removeEventListener('online', this.onBrowserOnline);
    eventTarget()?.removeEventListener('offline', this.onBrowserOffline);
    this._unsubLock?.();
    this._unsubQueue?.();
    this._unsubLock = this._unsubQueue = null;
    for (const timer of [...this._pushTimers.values(), ...this._retryTimers.values()]) clearTimeout(timer);
    this._pushTimers.clear();
    this._retryTimers.clear();
    if (this._timer) clearInterval(this._timer);
    this._timer = null;
    this.stopAuthRecheck();
  }

  private stopAuthRecheck(): void {
    if (this._authTimer) clearInterval(this._authTimer);
    this._authTimer = null;
  }

  /** While the token reads as expired, looks again now and then; a token valid again resumes the runs. */
  private startAuthRecheck(): void {
    if (this._authTimer || !this._started) return;
    this._authTimer = setInterval(() => {
      if (!this._started || this._syncing) return;
      void this.tokenExpired().then((expired) => {
        if (expired || !this.isOnline() || this._locked) return;
        this.syncAll().catch((error) => console.error('[SyncEngine] sync after the token came back failed:', error));
      });
    }, AUTH_RECHECK_MS);
  }

  setOnline(flag: boolean): void {
    const wasOnline = this.isOnline();
    this._onlineFlag = Boolean(flag);
    const nowOnline = this.isOnline();
    if (!wasOnline && nowOnline) {
      this.emit('online', undefined);
      if (!this._locked) this.syncAll().catch((error) => console.error('[SyncEngine] reconnect sync failed:', error));
    } else if (wasOnline && !nowOnline) {
      this.emit('offline', undefined);
    }
  }

  // The browser only ever says "offline" reliably; coming back is confirmed by the caller's check.
  private readonly onBrowserOnline = () => {};
  private readonly onBrowserOffline = () => this.setOnline(false);

  private readonly onLockChange = (locked: boolean) => {
    const wasLocked = this._locked;
    this._locked = Boolean(locked);
    if (wasLocked && !this._locked && this._started && this.isOnline()) {
      this.syncAll().catch((error) => console.error('[SyncEngine] post-unlock sync failed:', error));
    }
  };

  private readonly onQueueChange = (storeName: string | null) => {
    if (!storeName || !this._configMap.has(storeName)) return;
    const previous = this._pushTimers.get(storeName);
    if (previous) clearTimeout(previous);
    this._pushTimers.set(
      storeName,
      setTimeout(() => {
        this._pushTimers.delete(storeName);
        if (!this._started || !this.isOnline() || this._locked) return;
        this.syncOne(storeName).catch(() => {});
      }, PUSH_DELAY_MS),
    );
  };

  /**
   * Holds every run off and resolves once the runs in flight have stopped (a
   * full run stops after its current store, retries are dropped), so the local
   * database can be closed or replaced underneath. Call the answered function
   * to let runs go again; a full run follows when the engine is running.
   */
  async pause(): Promise<() => void> {
    this._pauses++;
    const running = [this._fullRun, ...this._inFlightSyncs.values()];
    await Promise.all(running.map((run) => run?.catch(() => undefined)));
    let resumed = false;
    return () => {
      if (resumed) return;
      resumed = true;
      this._pauses--;
      if (this._pauses === 0 && this._started && this.isOnline() && !this._locked) {
        this.syncAll().catch((error) => console.error('[SyncEngine] sync after a pause failed:', error));
      }
    };
  }

  isPaused(): boolean {
    return this._pauses > 0;
  }

  /** Asks the database whether the token has expired; announces a change of the answer. */
  protected async tokenExpired(): Promise<boolean> {
    let expired = false;
    try {
      expired = await this._db.hasExpiredToken();
    } catch {
      expired = false;
    }
    if (expired !== this._authExpired) {
      this._authExpired = expired;
      this.emit(expired ? 'authExpired' : 'authRestored', undefined);
    }
    if (expired) this.startAuthRecheck();
    else this.stopAuthRecheck();
    return expired;
  }

  /** Runs every store once; see `SyncEngine`. */
  abstract syncAll(): Promise<SyncRunResult>;

  /** Runs one store; see `SyncEngine`. */
  abstract syncOne(storeName: string): Promise<boolean>;
}
