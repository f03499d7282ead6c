import { useQuery } from '@apollo/client';
import { useEffect, useMemo } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import type { ServerRecord } from '@/core/app/store/records';
import { MY_STAFF_PERMISSIONS, type MyStaffPermissionsResult } from './myStaffPermissions';
import { effectivePermissions, readCachedPermissions, writeCachedPermissions } from './permissionList';
import type { StaffRole } from './staffAdminScreens';

export interface StaffPermissions {
  permissions: string[];
  has: (key: string) => boolean;
  loading: boolean;
}

function browserStorage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

/**
 * The signed-in teacher's or staff member's permission keys: the server's
 * list when it answers, else the last one cached on this computer, else the
 * lists the sign-in brought. So screens open at once, offline included.
 */
export function useStaffPermissions(role: StaffRole): StaffPermissions {
  const record = useAppSelector((state) =>
    role === 'teacher' ? state.teacher.teacher : state.nonTeachingStaff.nonTeachingStaff,
  ) as ServerRecord;
  const userId = record?.id == null || record.id === '' ? null : String(record.id);
  const { data, loading } = useQuery<MyStaffPermissionsResult>(MY_STAFF_PERMISSIONS, {
    fetchPolicy: 'cache-and-network',
    errorPolicy: 'ignore',
  });
  const answer = data?.myStaffPermissions;

  useEffect(() => {
    const storage = browserStorage();
    if (storage) writeCachedPermissions(storage, userId, answer);
  }, [answer, userId]);

  return useMemo(() => {
    const storage = browserStorage();
    const cached = storage ? readCachedPermissions(storage, userId) : null;
    const permissions = effectivePermissions(answer, cached, record);
    return {
      permissions,
      has: (key: string) => permissions.includes(key.toUpperCase()),
      loading: loading && answer === undefined && permissions.length === 0,
    };
  }, [answer, userId, record, loading]);
}
