import { useMemo } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { teacherIdOf } from '../utils/availability';

type AvailabilityRecord = Record<string, unknown> & { id: string; _deleted?: unknown };

/**
 * The teachers' availability records by teacher id. Reads come newest first and a later record of the
 * same teacher replaces an earlier one, so the oldest record of a teacher wins.
 */
export function useTeacherAvailabilityRecords({
  teacherId = null,
  enabled = true,
}: { teacherId?: string | null; enabled?: boolean } = {}) {
  const { items, loading, reload } = useLoadFromDB<AvailabilityRecord>({
    store: 'teacher_availability',
    filters: teacherId ? { teacher_id: teacherId } : {},
    pageSize: teacherId ? 5 : 2000,
    enabled,
  });
  const byTeacher = useMemo(() => {
    const map = new Map<string, AvailabilityRecord>();
    for (const record of items) {
      const id = teacherIdOf(record);
      if (!id || record._deleted) continue;
      map.set(String(id), record);
    }
    return map;
  }, [items]);
  return { byTeacher, loading, reload };
}
