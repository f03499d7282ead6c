import { useQuery } from '@apollo/client';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSchoolTerm } from '@/features/attendance';
import { GET_SCHOOL_WORKLOAD_SUMMARY, GET_TEACHER_SCHEDULE_ADMIN } from '../api/teacherSchedule';
import { localWeekOfEntries, localWorkloadRows, workloadStats, type TeacherSchedule } from '../utils/teacherSchedule';

type AnyRecord = Record<string, unknown>;

/** The school's teaching load per teacher, from the server or else the fixed schedules on this computer. */
export function useAdminWorkload() {
  const { term } = useSchoolTerm();
  const termId = term?.id ?? null;
  const summaryQuery = useQuery(GET_SCHOOL_WORKLOAD_SUMMARY, {
    variables: { term: termId },
    fetchPolicy: 'cache-and-network',
  });
  const teachers = useLoadFromDB({ store: 'teachers', pageSize: 2000 });
  const availability = useLoadFromDB({ store: 'teacher_availability', pageSize: 2000 });
  const subjects = useLoadFromDB({ store: 'subjects', pageSize: 2000 });
  const localError = teachers.error ?? availability.error ?? subjects.error;
  useEffect(() => {
    if (localError) console.error('[useAdminWorkload] local load failed:', localError);
  }, [localError]);

  const summary = summaryQuery.data?.schoolWorkloadSummary ?? null;
  const localReady = !teachers.loading && !availability.loading;
  const fromDevice = !summary && localReady && !summaryQuery.loading;
  const rows = useMemo(() => {
    if (summary) return summary.teachers;
    if (!fromDevice) return [];
    return localWorkloadRows(teachers.items as AnyRecord[], availability.items as AnyRecord[]);
  }, [summary, fromDevice, teachers.items, availability.items]);
  const stats = useMemo(() => workloadStats(rows), [rows]);

  const [activeTeacherId, setActiveTeacherId] = useState<string | null>(null);
  const adminSchedule = useQuery(GET_TEACHER_SCHEDULE_ADMIN, {
    variables: { teacherId: activeTeacherId ?? '', term: termId },
    skip: !activeTeacherId || fromDevice,
    fetchPolicy: 'cache-and-network',
  });
  const activeSchedule = useMemo((): TeacherSchedule | null => {
    if (!activeTeacherId) return null;
    if (fromDevice) {
      return localWeekOfEntries(availability.items as AnyRecord[], subjects.items as AnyRecord[], activeTeacherId);
    }
    return (adminSchedule.data?.teacherSchedule as TeacherSchedule | undefined) ?? null;
  }, [activeTeacherId, fromDevice, availability.items, subjects.items, adminSchedule.data]);

  const openTeacher = useCallback((teacherId: string) => setActiveTeacherId(teacherId), []);
  const closeTeacher = useCallback(() => setActiveTeacherId(null), []);

  return {
    summary,
    teachers: rows,
    stats,
    loading: summaryQuery.loading || (!summary && !localReady),
    error: fromDevice ? null : (summaryQuery.error ?? null),
    fromDevice,
    refetch: summaryQuery.refetch,
    activeTeacherId,
    activeSchedule,
    scheduleLoading: adminSchedule.loading,
    openTeacher,
    closeTeacher,
  };
}
