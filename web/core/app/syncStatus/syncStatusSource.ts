/**
 * The one account of the sync that the pill and the Sync Centre both read: the queue counts, the last
 * full sync and the engine's flags, kept once per engine. Two copies, each refreshed by its own
 * events and timer, could tell two stories at once ("Syncing…" in the pill beside "All synced" in the
 * Sync Centre); one copy cannot.
 */
import { DB } from '@/core/data/DB';
import type { QueueCounts } from '@/core/data/changeLog';
import type { SyncEngine } from '@/core/sync/engine/SyncEngine';
import type { SyncEventName } from '@/core/sync/engine/syncEvents';

export const RECOUNT_INTERVAL_MS = 30_000;

/** What the engine tells of itself; a test stands in with a small fake. */
export type StatusEngine = Pick<
  SyncEngine,
  'on' | 'off' | 'isSyncing' | 'isAuthExpired' | 'lastFailure' | 'isOnline' | 'storeNames'
>;

export interface SyncStatusFacts extends QueueCounts {
  /** The engine's online flag: the one the sync itself goes by. */
  online: boolean;
  syncing: boolean;
  lastFullSync: string | null;
  /** Why a store's last sync failed, while one's has; the headline must not claim all is sent then. */
  failure: string | null;
  authExpired: boolean;
}

// Events after which the engine's flags are read again and the queue recounted.
const ENGINE_STATE_EVENTS: readonly SyncEventName[] = [
  'syncComplete',
  'syncSuccess',
  'syncPartial',
  'syncPushError',
  'syncError',
  'syncConflict',
  'syncIdle',
  'online',
  'offline',
  'authExpired',
  'authRestored',
];

export class SyncStatusSource {
  private facts: SyncStatusFacts;
  private readonly listeners = new Set<() => void>();
  private detach: (() => void) | null = null;
  // A full sync announces every store it finishes; recounts asked for while one runs share one
  // follow-up recount instead of each adding two reads to the bridge's queue during the sync.
  private running: Promise<void> | null = null;
  private again = false;

  constructor(private readonly engine: StatusEngine) {
    this.facts = {
      waiting: 0,
      attention: 0,
      oldestWaiting: null,
      lastFullSync: null,
      ...this.engineFlags(),
    };
  }

  /** The current facts; the same object until something changes. Safe to call during render. */
  readonly getSnapshot = (): SyncStatusFacts => this.facts;

  /** Starts listening with the first subscriber and stops with the last. */
  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    if (this.listeners.size === 1) this.start();
    return () => {
      this.listeners.delete(listener);
      if (this.listeners.size === 0) this.stop();
    };
  };

  /** Recounts the queue and re-reads the last full sync and the engine's flags; errors keep the last counts. */
  readonly refresh = (): Promise<void> => {
    if (this.running) {
      this.again = true;
      return this.running;
    }
    this.running = (async () => {
      do {
        this.again = false;
        await this.readCounts();
      } while (this.again);
      this.running = null;
    })();
    return this.running;
  };

  private engineFlags() {
    return {
      online: this.engine.isOnline(),
      syncing: this.engine.isSyncing(),
      failure: this.engine.lastFailure(),
      authExpired: this.engine.isAuthExpired(),
    };
  }

  private update(next: Partial<SyncStatusFacts>): void {
    const changed = (Object.keys(next) as Array<keyof SyncStatusFacts>).some((key) => next[key] !== this.facts[key]);
    if (!changed) return;
    this.facts = { ...this.facts, ...next };
    for (const listener of [...this.listeners]) listener();
  }

  private async readCounts(): Promise<void> {
    try {
      // A background read: the periodic recount must not keep the session unlocked.
      const [counts, lastFullSync] = await Promise.all([
        DB.background.getSyncQueueCounts(),
        DB.background.getMeta('lastFullSync'),
      ]);
      this.update({ ...counts, lastFullSync });
    } catch {
      // The last counts stay shown; the next notice or tick tries again.
    }
    // Read on every recount too, so that no missed event can leave a flag standing for long.
    this.update(this.engineFlags());
  }

  private start(): void {
    // A run's start is told before the engine counts the run as its own.
    const onStart = () => this.update({ syncing: true });
    const onChange = () => {
      this.update(this.engineFlags());
      void this.refresh();
    };
    this.engine.on('syncStart', onStart);
    for (const event of ENGINE_STATE_EVENTS) this.engine.on(event, onChange);
    const stopListening = DB.onQueueChange(() => void this.refresh());
    const timer = setInterval(() => void this.refresh(), RECOUNT_INTERVAL_MS);
    this.update(this.engineFlags());
    void this.refresh();
    this.detach = () => {
      clearInterval(timer);
      stopListening();
      this.engine.off('syncStart', onStart);
      for (const event of ENGINE_STATE_EVENTS) this.engine.off(event, onChange);
    };
  }

  private stop(): void {
    this.detach?.();
    this.detach = null;
  }
}

const sources = new WeakMap<StatusEngine, SyncStatusSource>();

/** The one source of an engine, made on first use. */
export function syncStatusSourceOf(engine: StatusEngine): SyncStatusSource {
  let source = sources.get(engine);
  if (!source) {
    source = new SyncStatusSource(engine);
    sources.set(engine, source);
  }
  return source;
}
