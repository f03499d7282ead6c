import type { ReactNode } from 'react';
import { Info } from '@/core/ui/kit/Info';
import { Spinner } from '@/core/ui/kit/Spinner';
import type { StaffRole } from './staffAdminScreens';
import { useStaffPermissions } from './useStaffPermissions';

export const NO_PERMISSION_TEXT = "You don't have permission to open this screen. Ask your school's admin.";

export interface PermissionGateProps {
  role: StaffRole;
  permission: string | readonly string[];
  children?: ReactNode;
}

/** Shows a delegated screen to holders of any of its keys. The server checks the keys again on every operation. */
export function PermissionGate({ role, permission, children }: PermissionGateProps) {
  const { has, loading } = useStaffPermissions(role);
  const keys = typeof permission === 'string' ? [permission] : permission;
  if (keys.some(has)) return <>{children}</>;
  if (loading) return <Spinner />;
  return <Info text={NO_PERMISSION_TEXT} />;
}
