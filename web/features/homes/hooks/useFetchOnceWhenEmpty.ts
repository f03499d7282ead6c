import { useEffect, useState } from 'react';
import { useSyncFetch } from '@/core/sync/hooks/useSyncFetch';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';

interface ListRead {
  loading: boolean;
  total: number;
  reload: () => unknown;
}

/**
 * Asks the sync engine to fetch `store` with `filters` when its local list has been read and found
 * empty, at most once while the screen stays open: a fetch that finished (well or not) is not
 * repeated, and one that succeeded reads the list again. Nothing is asked offline or while
 * `enabled` is false. Answers whether the fetch was asked for.
 */
export function useFetchOnceWhenEmpty(
  store: string,
  filters: Record<string, unknown>,
  read: ListRead,
  enabled: boolean,
): boolean {
  const online = useOnlineStatus();
  // Before its first read a list is empty and not loading, which must not count as "found nothing".
  const [readStarted, setReadStarted] = useState(false);
  const [phase, setPhase] = useState<'waiting' | 'asking' | 'finished'>('waiting');
  const { loading, total, reload } = read;

  useEffect(() => {
    if (loading) setReadStarted(true);
  }, [loading]);

  useEffect(() => {
    if (phase === 'waiting' && enabled && online && readStarted && !loading && total === 0) setPhase('asking');
  }, [phase, enabled, online, readStarted, loading, total]);

  const { status } = useSyncFetch(store, filters, { skip: phase !== 'asking' });
  useEffect(() => {
    if (phase !== 'asking' || (status !== 'success' && status !== 'error')) return;
    setPhase('finished');
    if (status === 'success') void reload();
  }, [phase, status, reload]);

  return phase !== 'waiting';
}
