// The sync engine's events for page tests, without an engine.
import type { SyncEventSource, SyncSuccessEvent } from '@/core/data/syncEvents';

/** A stand-in for the sync engine's events: `emit` tells every subscriber a sync succeeded. */
export function testSyncEvents(): SyncEventSource & { emit: (event: SyncSuccessEvent) => void } {
  const listeners = new Set<(event: SyncSuccessEvent) => void>();
  return {
    on: (_, handler) => {
      listeners.add(handler);
      return () => listeners.delete(handler);
    },
    emit: (event) => listeners.forEach((listener) => listener(event)),
  };
}
