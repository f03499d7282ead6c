import { useQuery } from '@apollo/client';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { NON_TEACHING_STAFF_PENDING, TEACHING_STAFF_PENDING } from '../api/joinCode';

/** How often the figure is asked for again while a screen shows it. */
const POLL_MS = 60_000;

/**
 * How many staff sign-ups wait for the administrator, teachers and non-teaching staff together,
 * from the school server: the same answers the pending approvals page lists. Sign-ups are never
 * kept on this computer (they reach it once approved), so its records cannot count them. Null
 * while the answer is not known: offline, before the first answer, or when either list failed.
 */
export function usePendingStaffCount(schoolId: string): number | null {
  const online = useOnlineStatus();
  const options = {
    // The pending approvals page's own variables, so an approval there refreshes this figure too.
    variables: { input: { school: schoolId, status: 'PENDING', limit: 100 } },
    skip: !schoolId || !online,
    fetchPolicy: 'cache-and-network' as const,
    pollInterval: POLL_MS,
  };
  const teachers = useQuery(TEACHING_STAFF_PENDING, options);
  const others = useQuery(NON_TEACHING_STAFF_PENDING, options);
  if (!online || teachers.error || others.error) return null;
  const teaching = teachers.data?.getTeachingStaff?.total;
  const nonTeaching = others.data?.getNonTeachingStaff?.total;
  if (typeof teaching !== 'number' || typeof nonTeaching !== 'number') return null;
  return teaching + nonTeaching;
}
