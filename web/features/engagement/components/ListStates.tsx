import type { ReactNode } from 'react';
import { kitStyles } from '@/core/ui/compact/kit';
import { loadFailure } from '../hooks/useEngagementRun';
import { EmptyState, ErrorNotice } from '@/core/ui/kit/ScreenStates';

/**
 * A loaded list's states: the load's failure while nothing was loaded, "Loading…", the empty text, or the
 * list itself (drawn only once its items are there).
 */
export function ListStates<T>({
  error,
  items,
  emptyText,
  children,
}: {
  error: unknown;
  items: readonly T[] | undefined;
  emptyText: string;
  children: (items: readonly T[]) => ReactNode;
}) {
  if (error && !items) return <ErrorNotice>{loadFailure(error)}</ErrorNotice>;
  if (!items) return <p className={kitStyles.hint}>Loading…</p>;
  if (items.length === 0) return <EmptyState>{emptyText}</EmptyState>;
  return <>{children(items)}</>;
}
