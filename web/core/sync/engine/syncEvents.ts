/** The events the sync engine emits, and the small emitter it is built on. */
import type { ConflictKind } from '../wire';

/** The result of one store step. */
export interface StoreSyncResult {
  /** Sent changes the server accepted. */
  pushed: number;
  /** Items received, tombstones and skipped items included. */
  pulled: number;
  pages: number;
  /** The pull stopped before its last page (offline, stopped, page cap or a server fault). */
  wentOffline: boolean;
}

/** The result of `syncAll` and the payload of `syncComplete`. */
export interface SyncRunResult {
  succeeded: string[];
  failed: string[];
  offline: boolean;
  locked?: true;
  authExpired?: true;
  /** The engine was stopped (sign-out) during the run: what did not finish did not fail. */
  stopped?: true;
}

export interface SyncConflictEntry {
  changeId: string;
  recordId: string;
  reason: string | null;
  serverVersion?: Record<string, unknown>;
  kind: ConflictKind;
}

export interface SyncEventPayloads {
  syncStart: { store: string; attempt: number };
  syncPage: { store: string; page: number; pulled: number; total: number; hasMore: boolean };
  syncSuccess: { store: string } & StoreSyncResult;
  syncPartial: { store: string } & StoreSyncResult;
  syncError: { store: string; error: unknown; attempt: number; isLast: boolean };
  syncComplete: SyncRunResult;
  syncPushError: { store: string; error: string; count: number };
  syncConflict: { store: string; count: number; conflicts: SyncConflictEntry[] };
  /**
   * Nothing syncs any more: the last store run outside a full run has let go. A store's own events
   * come while its run still counts as syncing, so this is the word that it has ended.
   */
  syncIdle: undefined;
  online: undefined;
  offline: undefined;
  locked: undefined;
  authExpired: undefined;
  authRestored: undefined;
}

export type SyncEventName = keyof SyncEventPayloads;
export type SyncEventHandler<E extends SyncEventName> = (payload: SyncEventPayloads[E]) => void;

export class SyncEventEmitter {
  private readonly handlers = new Map<SyncEventName, Array<(payload: never) => void>>();

  /** Registers a handler; one already registered for the event is not added twice. */
  on<E extends SyncEventName>(event: E, handler: SyncEventHandler<E>): this {
    const list = this.handlers.get(event) ?? [];
    if (!list.includes(handler as never)) list.push(handler as never);
    this.handlers.set(event, list);
    return this;
  }

  off<E extends SyncEventName>(event: E, handler: SyncEventHandler<E>): this {
    const list = this.handlers.get(event);
    if (list)
      this.handlers.set(
        event,
        list.filter((h) => h !== (handler as never)),
      );
    return this;
  }

  /** Calls the event's handlers in registration order; a failing handler does not stop the others. */
  emit<E extends SyncEventName>(event: E, payload: SyncEventPayloads[E]): void {
    for (const handler of [...(this.handlers.get(event) ?? [])]) {
      try {
        (handler as SyncEventHandler<E>)(payload);
      } catch (error) {
        console.error(`[SyncEngine] "${event}" handler failed:`, error);
      }
    }
  }
}
