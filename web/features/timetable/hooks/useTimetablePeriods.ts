import { useMemo } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { parseConstraintDays, type TimetableDay } from '../utils/week';

export interface CategoryPeriods {
  id: string;
  category: string;
  days: TimetableDay[];
}

/** The school's weeks of periods, one per category, leaving out weeks that have no period at all. */
export function useTimetablePeriods(): { constraints: CategoryPeriods[]; loading: boolean } {
  const { items, loading } = useLoadFromDB<{ id: string; category?: string; constraints?: unknown }>({
    store: 'timetable_constraints',
    pageSize: 100,
  });
  const constraints = useMemo(
    () =>
      items
        .map((record) => ({ id: record.id, category: record.category ?? '', days: parseConstraintDays(record) }))
        .filter((entry) => entry.days.some((day) => Array.isArray(day?.periods) && day.periods.length > 0)),
    [items],
  );
  return { constraints, loading };
}
