import type { ReactNode } from 'react';
import { Navigate } from 'react-router-dom';
import { DB } from '@/core/data/DB';

/**
 * A role's screens need the user's database open. After a reload nothing is
 * open yet, so the page goes back to the start, which shows the unlock form
 * of the stored session (or sign-in when there is none).
 */
export function RequireOpenDatabase({ children }: { children?: ReactNode }) {
  if (!DB.isOpen()) return <Navigate to="/" replace />;
  return <>{children}</>;
}
