/**
 * Keeps the signed-in user's local database and the school server in step, one store at a time:
 * a full run every interval, at start, when the machine comes back online and after an unlock;
 * a store's push 5 s after its last queued change. Runs pause while offline, while the database
 * is locked and while the token has expired, and resume on their own.
 */
import { ERROR_CODES, errorText, hasErrorCode, isLockError, syncFailureText } from '@/core/data/errors';
import type { SyncAuth, SyncConfig } from '../wire';
import { fetchStore, type FetchStatusListener } from './fetchStore';
import { askFirstPages, type AskedPage } from './pullBundle';
import { pullInput, pullMarkKey, pullResumeKey } from './pullPhase';
import type { SyncClient, SyncDatabase } from './ports';
import { syncStore, type StoreStepOutcome } from './storeStep';
import { type StoreStepContext } from './storeStepContext';
import { DEFAULT_PULL_PAGE_SIZE } from './pullPageSize';
import { SyncEventEmitter, type StoreSyncResult, type SyncRunResult } from './syncEvents';

export { DEFAULT_PULL_PAGE_SIZE };

export const PUSH_DELAY_MS = 5_000;
/**
 * How often an expired token is looked at again while the engine runs. A token only "expires"
 * early when the computer's clock runs ahead; once the clock is put right it is valid again, and
 * the engine must notice that by itself rather than wait for the next hourly run.
 */
export const AUTH_RECHECK_MS = 60_000;
/**
 * The shortest wait before a retry wake-up: a change due already but kept back behind an earlier
 * one of its record must not spin the engine.
 */
const RETRY_WAKE_MIN_MS = 5_000;
export const DEFAULT_INTERVAL_MS = 300_000;
/** Items asked for per page of an on-demand fetch and changes sent per push. */
export const DEFAULT_PAGE_SIZE = 50;

/** The wait before attempt n + 1 of a store. */
export const backoffDelay = (attempt: number): number => Math.min(1_000 * 2 ** attempt, 30_000);

/** Failures another attempt cannot cure: the lock, the storage, a record the local database refuses, a refused identity. */
const NON_RETRYABLE_CODES = [
  ERROR_CODES.databaseLocked,
  ERROR_CODES.diskFull,
  ERROR_CODES.storageFailed,
  ERROR_CODES.invalidRecord,
  ERROR_CODES.unauthenticated,
  ERROR_CODES.forbidden,
] as const;

/** Whether the engine stops retrying a store after this failure; decided by its code alone. */
export function isNonRetryable(error: unknown): boolean {
  return hasErrorCode(error, ...NON_RETRYABLE_CODES);
}

export interface SyncEngineOptions {
  apolloClient: SyncClient;
  configs: SyncConfig[];
  /** The local database; `DB.background` in the application, so sync work never postpones the idle lock. */
  db: SyncDatabase;
  intervalMs?: number;
  maxRetries?: number;
  pageSize?: number;
  /** Items asked for per pull page (default `DEFAULT_PULL_PAGE_SIZE`). */
  pullPageSize?: number;
  auth?: SyncAuth;
  /** An extra online check; the engine is online only while both agree. */
  isOnline?: (() => boolean) | null;
  /** Local storage, for the "mirevald_last_sync" stamp. */
  storage?: Pick<Storage, 'setItem'> | null;
}

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
const browserOnline = () =>
  typeof navigator !== 'undefined' && typeof navigator.onLine === 'boolean' ? navigator.onLine : true;
const eventTarget = (): Pick<Window, 'addEventListener' | 'removeEventListener'> | null =>
  typeof window !== 'undefined' && typeof window.addEventListener === 'function' ? window : null;

export class SyncEngine extends SyncEventEmitter {
  private readonly _client: SyncClient;
  private readonly _db: SyncDatabase;
  private readonly _configs: SyncConfig[];
  private readonly _configMap: Map<string, SyncConfig>;
  private readonly _intervalMs: number;
  private readonly _maxRetries: number;
  private readonly _pageSize: number;
  private readonly _pullPageSize: number;
  private readonly _auth: SyncAuth;
  private readonly _externalIsOnline: (() => boolean) | null;
  private readonly _storage: Pick<Storage, 'setItem'> | null;
  private _onlineFlag = browserOnline();
  private _syncing = false;
  private _started = false;
  private _stopped = false;
  private _locked = false;
  private _authExpired: boolean | undefined = undefined;
  private _lastErrorWasLock = false;
  /** Holders of `pause`; no run starts while there is one. */
  private _pauses = 0;
  private _fullRun: Promise<SyncRunResult> | null = null;
  private readonly _inFlightSyncs = new Map<string, Promise<boolean>>();
  /** Stores whose run in flight has already asked the server for its changes. */
  private readonly _pullSent = new Set<string>();
  /** The one run that follows a store's run in flight, for callers who came after its pull was asked. */
  private readonly _reruns = new Map<string, Promise<boolean>>();
  /**
   * The first pull pages the run in progress asked for ahead, until a store's step takes its own.
   * A step of any store that sends changes drops them all: the server may answer differently since.
   */
  private _pagesAhead = new Map<string, AskedPage>();
  /** Stores whose last step began with no change to settle: none can be waiting for a retry. */
  private readonly _settledStores = new Set<string>();
  /** Stores whose last attempt loop ended in failure, with what the user is told about it. */
  private readonly _failedStores = new Map<string, string>();
  private readonly _pushTimers = new Map<string, ReturnType<typeof setTimeout>>();
  /** Per store, the wake-up for its next change waiting for a retry. */
  private readonly _retryTimers = new Map<string, ReturnType<typeof setTimeout>>();
  private _timer: ReturnType<typeof setInterval> | null = null;
  private _authTimer: ReturnType<typeof setInterval> | null = null;
  private _unsubLock: (() => void) | null = null;
  private _unsubQueue: (() => void) | null = null;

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

  // ---- runs --------------------------------------------------------------------------------

  /** Asks the database whether the token has expired; announces a change of the answer. */
  private async tokenExpired(): Promise<boolean> {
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

  syncAll(): Promise<SyncRunResult> {
    if (this._pauses > 0) {
      console.info('[SyncEngine] syncAll() called while paused – skipped');
      return Promise.resolve({ succeeded: [], failed: [], offline: false });
    }
    const run = this.fullRun();
    // A call made while a run goes on answers at once; the run in flight is the one a pause waits for.
    if (this._fullRun === null) {
      this._fullRun = run;
      const forget = () => {
        if (this._fullRun === run) this._fullRun = null;
      };
      run.then(forget, forget);
    }
    return run;
  }

  private async fullRun(): Promise<SyncRunResult> {
    if (!this.isOnline()) {
      console.info('[SyncEngine] syncAll() called while offline – skipped');
      return { succeeded: [], failed: [], offline: true };
    }
    if (this._locked) {
      console.info('[SyncEngine] syncAll() called while DB is locked – skipped');
      return { succeeded: [], failed: [], offline: false, locked: true };
    }
    if (this._syncing) {
      console.info('[SyncEngine] syncAll() called while already syncing – skipped');
      return { succeeded: [], failed: [], offline: false };
    }
    this._syncing = true;
    const succeeded: string[] = [];
    const failed: string[] = [];
    try {
      if (await this.tokenExpired()) return { succeeded: [], failed: [], offline: false, authExpired: true };
      this._pagesAhead = await this.askFirstPagesAhead();
      for (const config of this._configs) {
        if (!this.isOnline()) {
          console.warn('[SyncEngine] went offline mid-sync, aborting remaining stores');
          const result: SyncRunResult = { succeeded, failed, offline: true };
          this._syncing = false;
          this.emit('syncComplete', result);
          return result;
        }
        if (this._stopped || this._pauses > 0) break;
        ((await this.runStore(config.storeName, false, true)) ? succeeded : failed).push(config.storeName);
        if (this._lastErrorWasLock || this._locked) {
          console.warn('[SyncEngine] DB locked — aborting sync, waiting for re-auth');
          const result: SyncRunResult = { succeeded, failed: [], offline: false, locked: true };
          this._syncing = false;
          this.emit('locked', undefined);
          this.emit('syncComplete', result);
          return result;
        }
      }
    } finally {
      this._syncing = false;
      this._pagesAhead = new Map();
    }
    if (this._stopped) return { succeeded, failed: [], offline: false, stopped: true };
    if (failed.length === 0) {
      const now = new Date().toISOString();
      await this._db.setMeta('lastFullSync', now).catch(() => {});
      try {
        this._storage?.setItem('mirevald_last_sync', now);
      } catch {
        // Storage may be full or unavailable; the stamp is informative only.
      }
    }
    const result: SyncRunResult = { succeeded, failed, offline: false };
    this.emit('syncComplete', result);
    return result;
  }

  async syncOne(storeName: string): Promise<boolean> {
    if (!this.isOnline()) {
      console.info(`[SyncEngine] syncOne("${storeName}") called while offline – skipped`);
      return false;
    }
    if (this._locked) {
      console.info(`[SyncEngine] syncOne("${storeName}") called while DB is locked – skipped`);
      return false;
    }
    if (!this._configMap.has(storeName)) throw new Error(`[SyncEngine] syncOne: unknown store "${storeName}"`);
    if (this._pauses > 0) return false;
    if (await this.tokenExpired()) return false;
    return this.runStore(storeName, true);
  }

  /**
   * The first pull page of every store that pulls from a mark, asked for in as few requests as
   * fit, for a run over all stores: a catch-up then costs a few round trips rather than one per
   * store. Only stores before the first with changes to send: what it sends may change what the
   * server answers the stores after it. None when the marks or the queue cannot be read, or when
   * fewer than two stores would share.
   */
  private async askFirstPagesAhead(): Promise<Map<string, AskedPage>> {
    const keys = this._configs.flatMap((c) => [pullMarkKey(c.storeName), pullResumeKey(c.storeName)]);
    let marks: Record<string, string | null>;
    let sending: Set<string>;
    try {
      marks = await this._db.getMetaManyQuietly(keys);
      sending = await this._db.getStoresWithOpenChanges();
    } catch {
      return new Map();
    }
    const ctx = this.stepContext();
    const inputs = new Map<string, ReturnType<typeof pullInput> & { since: string }>();
    for (const { storeName, syncMutation } of this._configs) {
      if (syncMutation && sending.has(storeName)) break;
      const since = marks[pullMarkKey(storeName)];
      if (!since || marks[pullResumeKey(storeName)]) continue;
      inputs.set(storeName, { ...pullInput(ctx, storeName, since, null), since });
    }
    if (inputs.size < 2) return new Map();
    return askFirstPages(this._client, this._configs, inputs);
  }

  /**
   * The attempt loop of a store; a caller arriving while it runs joins it. With `fresh` (a caller
   * who may know of a change on the server, or has just queued one of its own) joining is not
   * enough once the run in flight has asked the server for its changes: the server may have
   * answered before that change, which would then wait for the next full run. Such callers share
   * one more run after the one in flight.
   */
  private runStore(storeName: string, fresh = false, fromRun = false): Promise<boolean> {
    const inFlight = this._inFlightSyncs.get(storeName);
    if (!inFlight) {
      this._pullSent.delete(storeName);
      const run = this.attemptLoop(this._configMap.get(storeName)!, fromRun).finally(() => {
        this._inFlightSyncs.delete(storeName);
        void this.scheduleRetry(storeName);
        if (!this.isSyncing()) this.emit('syncIdle', undefined);
      });
      this._inFlightSyncs.set(storeName, run);
      return run;
    }
    if (!fresh || !this._pullSent.has(storeName)) return inFlight;
    let rerun = this._reruns.get(storeName);
    if (!rerun) {
      rerun = inFlight
        .catch(() => false)
        .then(() => {
          this._reruns.delete(storeName);
          if (this._stopped || this._pauses > 0 || this._locked || !this.isOnline()) return false;
          return this.runStore(storeName);
        });
      this._reruns.set(storeName, rerun);
    }
    return rerun;
  }

  /**
   * Wakes the store when its next change waiting for a retry is due: the runs alone come hourly,
   * and a change must not wait longer than its backoff.
   */
  private async scheduleRetry(storeName: string): Promise<void> {
    if (!this._started || !this._configMap.get(storeName)?.syncMutation) return;
    let delay: number | null = null;
    try {
      delay = this._settledStores.has(storeName) ? null : await this._db.nextRetryDelayMs(storeName);
    } catch {
      delay = null;
    }
    const previous = this._retryTimers.get(storeName);
    if (previous) clearTimeout(previous);
    this._retryTimers.delete(storeName);
    if (delay === null || !this._started) return;
    this._retryTimers.set(
      storeName,
      setTimeout(
        () => {
          this._retryTimers.delete(storeName);
          if (!this._started || !this.isOnline() || this._locked || this._pauses > 0) return;
          this.syncOne(storeName).catch(() => {});
        },
        Math.max(delay, RETRY_WAKE_MIN_MS),
      ),
    );
  }

  /**
   * `fromRun`: the loop belongs to a run over all stores, and may take the first page the run
   * asked for ahead, while that page is still there when its pull begins.
   */
  private async attemptLoop(config: SyncConfig, fromRun = false): Promise<boolean> {
    const store = config.storeName;
    // Its first page was asked for when the run began: a caller who knows of a newer change gets a run after this one.
    if (fromRun && this._pagesAhead.has(store)) this._pullSent.add(store);
    const takeAhead = () => {
      const page = this._pagesAhead.get(store);
      this._pagesAhead.delete(store);
      return page;
    };
    for (let attempt = 0; attempt <= this._maxRetries; attempt++) {
      this._lastErrorWasLock = false;
      if (attempt > 0 && this._pauses > 0) return false;
      if (!this.isOnline()) {
        console.warn(`[SyncEngine] "${store}" — went offline between retries, aborting`);
        return false;
      }
      this.emit('syncStart', { store, attempt });
      this._settledStores.delete(store);
      let outcome: StoreStepOutcome;
      try {
        outcome = await syncStore(this.stepContext(), config, fromRun && attempt === 0 ? takeAhead : undefined);
      } catch (error) {
        if (isLockError(error)) return this.pausedByLock(store);
        const isLast = attempt >= this._maxRetries || isNonRetryable(error);
        if (isLast) this.noteFailure(store, error);
        this.emit('syncError', { store, error, attempt, isLast });
        console.warn(`[SyncEngine] "${store}" attempt ${attempt + 1} failed:`, errorText(error));
        if (isLast) return false;
        await wait(backoffDelay(attempt));
        continue;
      }
      const result: StoreSyncResult = outcome.result;
      if (outcome.nothingOpen) this._settledStores.add(store);
      if (result.wentOffline) {
        console.warn(`[SyncEngine] "${store}" — partial sync (went offline mid-pull), not marking fully synced`);
        this.emit('syncPartial', { store, ...result });
        return false;
      }
      const now = new Date().toISOString();
      try {
        // The pull's new mark and the success stamps in one write.
        await this._db.setMetaEntries({ ...outcome.marks, [`lastSuccess_${store}`]: now, lastOnlineCheck: now });
      } catch (error) {
        if (isLockError(error)) return this.pausedByLock(store);
        console.warn('[SyncEngine] _saveLastSync failed:', error);
      }
      this._failedStores.delete(store);
      this.emit('syncSuccess', { store, ...result });
      return true;
    }
    return false;
  }

  /** A store step met the lock: the store's sync ends, and the engine waits for the unlock. */
  private pausedByLock(store: string): false {
    this._lastErrorWasLock = true;
    if (!this._db.isKeyPending()) this._locked = true;
    console.warn(`[SyncEngine] "${store}" — DB locked, sync paused`);
    return false;
  }

  private noteFailure(store: string, error: unknown): void {
    // Re-inserted so the newest failure is the one reported.
    this._failedStores.delete(store);
    this._failedStores.set(store, syncFailureText(error));
  }

  private stepContext(): StoreStepContext & { isLocked(): boolean } {
    return {
      db: this._db,
      client: this._client,
      auth: this._auth,
      pageSize: this._pageSize,
      pullPageSize: this._pullPageSize,
      isOnline: () => this.isOnline(),
      isStopped: () => this._stopped,
      isLocked: () => this._locked,
      emit: (event, payload) => this.emit(event, payload),
      hasConfig: (store) => this._configMap.has(store),
      followUp: (store) => (this.isOnline() ? this.runStore(store) : Promise.resolve(false)),
      pullSent: (store) => void this._pullSent.add(store),
      willSend: () => this._pagesAhead.clear(),
    };
  }

  /** Fetches one store for a screen; answers a function that cancels it. */
  fetch(storeName: string, filters: Record<string, unknown> = {}, onStatus?: FetchStatusListener): () => void {
    return fetchStore(this.stepContext(), this._configMap.get(storeName), storeName, filters, onStatus);
  }
}
