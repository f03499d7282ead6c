import { useEffect, useRef, useState } from 'react';
import { useSyncFetch } from '@/core/sync/hooks/useSyncFetch';

interface LocalRead {
  loading: boolean;
  items: readonly unknown[];
  reload: () => unknown;
}

/**
 * Asks the sync engine, once per visit, to fetch `store` of the school from the server when the
 * first local read of it (`read`, which may be a view over that store) found nothing, and reads
 * again when the fetch succeeds. A failed fetch is not retried while the screen stays open.
 */
export function useFetchWhenEmpty(store: string, schoolId: string, read: LocalRead): void {
  const state = useRef<'waiting' | 'reading' | 'settled'>('waiting');
  const [fetchNow, setFetchNow] = useState(false);
  const { loading, items, reload } = read;

  useEffect(() => {
    if (!schoolId || state.current === 'settled') return;
    if (loading) {
      state.current = 'reading';
      return;
    }
    if (state.current !== 'reading') return;
    state.current = 'settled';
    if (items.length === 0) setFetchNow(true);
  }, [schoolId, loading, items.length]);

  const { status } = useSyncFetch(store, { school: schoolId }, { skip: !fetchNow });
  useEffect(() => {
    if (status === 'success') void reload();
  }, [status, reload]);
}
