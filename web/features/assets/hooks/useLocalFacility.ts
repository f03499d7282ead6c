import { useEffect, useRef, useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncFetch } from '@/core/sync/hooks/useSyncFetch';
import type { FacilityRecord } from '../utils/facilityRules';

/**
 * One facility from the local view, with its bookings and maintenance figures. With `fetchWhenMissing`,
 * a first read that finds nothing asks the sync engine for the school's facilities once and reads
 * again when they have come.
 */
export function useLocalFacility(id: string, { fetchWhenMissing = false } = {}) {
  const schoolId = useSchoolIdForRole('admin');
  const read = useLoadFromDB<FacilityRecord>({ store: 'facilities_with_details', id: id || undefined, enabled: !!id });
  const row = read.items.find((item) => String(item.id) === id) ?? null;

  // The first read has not begun on the first render: only its end tells whether the row is here.
  const sawRead = useRef(false);
  if (read.loading) sawRead.current = true;
  const settled = sawRead.current && !read.loading;
  const [fetchNow, setFetchNow] = useState(false);
  useEffect(() => {
    if (fetchWhenMissing && settled && !row && schoolId) setFetchNow(true);
  }, [fetchWhenMissing, settled, row, schoolId]);
  const fetched = useSyncFetch('facilities', { school: schoolId }, { skip: !fetchNow });
  const { reload } = read;
  useEffect(() => {
    if (fetched.status === 'success') void reload();
  }, [fetched.status, reload]);

  const fetching = fetchNow && (fetched.status === 'loading' || fetched.status === 'idle');
  return { row, loading: !row && (!settled || fetching), reload };
}
