/**
 * Keeps the signed-in user's local database and the school server in step, one store at a time:
 * a full run every interval, at start, when the machine comes back online and after an unlock;
 * a store's push 5 s after its last queued change. Runs pause while offline, while the database
 * is locked and while the token has expired, and resume on their own.
 */
import { errorText, isLockError, syncFailureText } from '@/core/data/errors';
import type { SyncConfig } from '../wire';
import { fetchStore, type FetchStatusListener } from './fetchStore';
import { askFirstPages, type AskedPage } from './pullBundle';
import { pullInput, pullMarkKey, pullResumeKey } from './pullPhase';
import { syncStore, type StoreStepOutcome } from './storeStep';
import { type StoreStepContext } from './storeStepContext';
import { DEFAULT_PULL_PAGE_SIZE } from './pullPageSize';
import { type StoreSyncResult, type SyncRunResult } from './syncEvents';
import { SyncEngineLifecycle } from './syncEngineLifecycle';
import { backoffDelay, isNonRetryable, RETRY_WAKE_MIN_MS } from './syncEngineOptions';

export { DEFAULT_PULL_PAGE_SIZE };
export {
  AUTH_RECHECK_MS,
  backoffDelay,
  DEFAULT_INTERVAL_MS,
  DEFAULT_PAGE_SIZE,
  isNonRetryable,
  PUSH_DELAY_MS,
  type SyncEngineOptions,
} from './syncEngineOptions';

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** The runs: every store in turn, one store on demand, and a store's attempt loop with its retries. */
export class SyncEngine extends SyncEngineLifecycle {
  // ---- runs --------------------------------------------------------------------------------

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
    this._runMarks = {};
    const succeeded: string[] = [];
    const failed: string[] = [];
    let finished = false;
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
      finished = true;
    } finally {
      this._syncing = false;
      this._pagesAhead = new Map();
      // The run's marks in one write, with the full sync's stamp when every store succeeded; a run
      // cut short (offline, locked) still keeps the marks of the stores it finished.
      const stamp = finished && failed.length === 0 && !this._stopped ? new Date().toISOString() : null;
      await this.writeRunMarks(stamp ? { lastFullSync: stamp } : {});
      if (stamp) {
        try {
          this._storage?.setItem('mirevald_last_sync', stamp);
        } catch {
          // Storage may be full or unavailable; the stamp is informative only.
        }
      }
    }
    if (this._stopped) return { succeeded, failed: [], offline: false, stopped: true };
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
        await this.saveMarks(
          { ...outcome.marks, [`lastSuccess_${store}`]: now, lastOnlineCheck: now },
          fromRun && result.pulled === 0 && result.pushed === 0,
        );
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

  /**
   * Saves a store's new marks and success stamps. In a run over all stores, those of a store that
   * moved nothing (the most of a catch-up) wait for the run's one write at its end rather than
   * each costing a write of its own; a store that received or sent records saves at once, together
   * with those waiting, so the records it wrote are never pulled again for a mark lost with a run
   * cut off.
   */
  private async saveMarks(entries: Record<string, string | null>, mayWait: boolean): Promise<void> {
    if (mayWait && this._runMarks) {
      Object.assign(this._runMarks, entries);
      return;
    }
    const waiting = this._runMarks;
    if (waiting) this._runMarks = {};
    try {
      await this._db.setMetaEntries({ ...waiting, ...entries });
    } catch (error) {
      // Back to wait for the run's write; newer values of the same keys win.
      if (waiting && this._runMarks) this._runMarks = { ...waiting, ...this._runMarks };
      throw error;
    }
  }

  /**
   * Writes the marks the run holds, with `extra`; a failure leaves the stores to pull again from
   * their old marks. Nothing is written once the engine has stopped: the user has signed out, and
   * the database open by now may be another's.
   */
  private async writeRunMarks(extra: Record<string, string>): Promise<void> {
    const entries = { ...this._runMarks, ...extra };
    this._runMarks = null;
    if (this._stopped || Object.keys(entries).length === 0) return;
    await this._db.setMetaEntries(entries).catch((error: unknown) => {
      console.warn("[SyncEngine] saving the run's marks failed:", errorText(error));
    });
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
