import { useMemo } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { teacherIdOf } from '../utils/availability';

type AvailabilityRecord = Record<string, unknown> & { id: string; _deleted?: unknown };

const SERVER_ID = /^[0-9a-f]{24}$/;

/**
 * The teachers' availability records by teacher id. Reads come newest first and a later record of the
 * same teacher replaces an earlier one, so the oldest record of a teacher wins, except that a record
 * the server made beats one made on this computer: a row written after an online save for a teacher
 * who had no record waits beside the pulled one only until it is removed.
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
      const kept = map.get(String(id));
      if (kept && SERVER_ID.test(String(kept.id)) && !SERVER_ID.test(String(record.id))) continue;
      map.set(String(id), record);
    }
    return map;
  }, [items]);
  return { byTeacher, loading, reload };
}
