import { useMemo } from 'react';
import { permits, staffAdminScreens, type StaffAdminScreen, type StaffRole } from './staffAdminScreens';
import { useStaffPermissions } from './useStaffPermissions';

/** The delegated screens this user may open, in table order. */
export function useStaffAdminScreens(role: StaffRole): { screens: StaffAdminScreen[]; loading: boolean } {
  const { permissions, loading } = useStaffPermissions(role);
  const screens = useMemo(
    () => staffAdminScreens.filter((entry) => permits(permissions, entry.permission)),
    [permissions],
  );
  return { screens, loading };
}
