import { useEffect, useRef, useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncFetch } from '@/core/sync/hooks/useSyncFetch';

type AssetRow = Record<string, unknown> & { id: string };

/**
 * One asset's row from its local view (`view`). With `fetchWhenMissing`, a first read that finds
 * nothing asks the sync engine for the school's records of `store` once and reads again when they
 * have come.
 */
export function useLocalAssetRow<T extends AssetRow>(
  { view, store }: { view: string; store: string },
  id: string,
  { fetchWhenMissing = false } = {},
) {
  const schoolId = useSchoolIdForRole('admin');
  const read = useLoadFromDB<T>({ store: view, id: id || undefined, enabled: !!id });
  const row = read.items.find((item) => String(item.id) === id) ?? null;

  // The first read has not begun on the first render: only its end tells whether the row is here.
  const sawRead = useRef(false);
  if (read.loading) sawRead.current = true;
  const settled = sawRead.current && !read.loading;
  const [fetchNow, setFetchNow] = useState(false);
  useEffect(() => {
    if (fetchWhenMissing && settled && !row && schoolId) setFetchNow(true);
  }, [fetchWhenMissing, settled, row, schoolId]);
  const fetched = useSyncFetch(store, { school: schoolId }, { skip: !fetchNow });
  const { reload } = read;
  useEffect(() => {
    if (fetched.status === 'success') void reload();
  }, [fetched.status, reload]);

  const fetching = fetchNow && (fetched.status === 'loading' || fetched.status === 'idle');
  return { row, loading: !row && (!settled || fetching), reload };
}
