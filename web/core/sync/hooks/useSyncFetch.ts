import { useCallback, useEffect, useRef, useState } from 'react';
import type { FetchStatus } from '@/core/sync/engine/fetchStore';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';

export interface SyncFetchState {
  status: FetchStatus['status'];
  error: string | null;
  refetch: () => void;
}

/**
 * Asks the engine to fetch one store for the screen's filters. Screens set
 * `skip` while their own list loads or already has records, so the server is
 * asked only when the local copy is empty.
 */
export function useSyncFetch(
  store: string | null | undefined,
  filters: Record<string, unknown> = {},
  { skip = false } = {},
): SyncFetchState {
  const engine = useSyncEngine();
  const [status, setStatus] = useState<FetchStatus['status']>('idle');
  const [error, setError] = useState<string | null>(null);
  const cancelRef = useRef<(() => void) | null>(null);
  // A new filter object with the same content must not fetch again.
  const filtersKey = JSON.stringify(filters ?? {});

  const cancel = useCallback(() => {
    cancelRef.current?.();
    cancelRef.current = null;
  }, []);

  const run = useCallback(() => {
    cancel();
    setStatus('idle');
    setError(null);
    if (skip || !store) return;
    cancelRef.current = engine.fetch(store, JSON.parse(filtersKey) as Record<string, unknown>, (next) => {
      setStatus(next.status);
      setError(next.error ?? null);
    });
  }, [cancel, engine, filtersKey, skip, store]);

  useEffect(() => {
    run();
    return cancel;
  }, [run, cancel]);

  return { status, error, refetch: run };
}
