import { useEffect, useRef, useState } from 'react';
import { useLoadFromDB, type LoadFromDBOptions, type LoadFromDBResult } from '@/core/data/useLoadFromDB';
import { useSyncFetch } from '@/core/sync/hooks/useSyncFetch';

/**
 * Reads a local store and, when its first read finds it empty, asks the sync engine once to fetch it
 * from the server, reading again when that succeeds. A store that is empty on the server stays empty
 * without asking again.
 */
export function useStoreWithFetch<T>(
  options: LoadFromDBOptions,
  fetchFilters: Record<string, unknown> = {},
): LoadFromDBResult<T> {
  const read = useLoadFromDB<T>(options);
  const enabled = options.enabled ?? true;
  const firstRead = useRef<'pending' | 'empty' | 'done'>('pending');
  const [fetchNow, setFetchNow] = useState(false);
  const sawLoading = useRef(false);

  useEffect(() => {
    if (!enabled || firstRead.current !== 'pending') return;
    if (read.loading) {
      sawLoading.current = true;
      return;
    }
    if (!sawLoading.current) return;
    firstRead.current = read.items.length === 0 && !read.error ? 'empty' : 'done';
    if (firstRead.current === 'empty') setFetchNow(true);
  }, [enabled, read.loading, read.items.length, read.error]);

  const { status } = useSyncFetch(options.store, fetchFilters, { skip: !fetchNow });
  const { reload } = read;
  useEffect(() => {
    if (status !== 'success') return;
    setFetchNow(false);
    void reload();
  }, [status, reload]);

  return read;
}
