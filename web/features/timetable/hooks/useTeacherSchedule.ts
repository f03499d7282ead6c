import { useApolloClient, useQuery, useSubscription } from '@apollo/client';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useSchoolTimeZone } from '@/core/app/schoolClock/useSchoolTimeZone';
import { useAppSelector } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useNotify } from '@/core/ui/kit/useNotify';
import { MATERIALIZE_DAY_ATTENDANCE } from '@/features/attendance';
import {
  CHECK_IN_TO_PERIOD,
  GET_PERIOD_ATTENDANCES,
  GET_TEACHER_ATTENDANCE_RATE,
  GET_TEACHER_SCHEDULE,
  GET_TEACHER_WORKLOAD,
  ON_PERIOD_ATTENDANCE_UPDATED,
  type LessonRecord,
} from '../api/teacherSchedule';
import {
  localTeacherWeek,
  todaysClassesOf,
  schoolToday,
  type ScheduledSlot,
  type TodaysClass,
} from '../utils/teacherSchedule';
import { useSchoolDayStatus } from './useSchoolDayStatus';

type AnyRecord = Record<string, unknown>;
const NOT_SET_UP = "This lesson isn't set up for today yet. Try again in a moment.";

/** The signed-in teacher's week, today's lessons with check-in, the term's load and attendance rate. */
export function useTeacherSchedule() {
  const isOnline = useOnlineStatus();
  const notify = useNotify();
  const client = useApolloClient();
  const teacher = useAppSelector((state) => state.teacher.teacher);
  const teacherId = typeof teacher?.id === 'string' ? teacher.id : null;

  const scheduleQuery = useQuery(GET_TEACHER_SCHEDULE, { fetchPolicy: 'cache-and-network' });
  const workloadQuery = useQuery(GET_TEACHER_WORKLOAD, { fetchPolicy: 'cache-and-network' });
  const rateQuery = useQuery(GET_TEACHER_ATTENDANCE_RATE, { fetchPolicy: 'cache-and-network' });

  const serverSchedule = scheduleQuery.data?.teacherSchedule ?? null;
  const useLocal = !serverSchedule && (!isOnline || !!scheduleQuery.error) && !!teacherId;
  const timetables = useLoadFromDB({ store: 'timetables', pageSize: 1000, enabled: useLocal });
  const sections = useLoadFromDB({ store: 'class_sections', pageSize: 1000, enabled: useLocal });
  const classes = useLoadFromDB({ store: 'classes', pageSize: 1000, enabled: useLocal });
  const subjects = useLoadFromDB({ store: 'subjects', pageSize: 1000, enabled: useLocal });
  const schedule = useMemo(() => {
    if (serverSchedule) return serverSchedule;
    if (!useLocal || !teacherId) return null;
    // A store that failed to read counts as empty.
    const items = (r: { items: unknown[]; error: string | null }) => (r.error ? [] : (r.items as AnyRecord[]));
    return localTeacherWeek({
      timetables: items(timetables),
      classSections: items(sections),
      classes: items(classes),
      subjects: items(subjects),
      teacherId,
    });
  }, [serverSchedule, useLocal, teacherId, timetables, sections, classes, subjects]);

  const zone = useSchoolTimeZone(!!teacherId);
  const today = useMemo(() => schoolToday(new Date(), zone), [zone]);
  const closedDay = useSchoolDayStatus(!!teacherId);
  const dayClosed = closedDay !== null;
  const [records, setRecords] = useState<LessonRecord[]>([]);
  const [checkingIn, setCheckingIn] = useState(false);

  const fetchDay = useCallback(async () => {
    try {
      const answer = await client.query({
        query: GET_PERIOD_ATTENDANCES,
        variables: { input: { term: null, dateFrom: today.date, dateTo: today.date } },
        fetchPolicy: 'network-only',
      });
      setRecords(answer.data.periodAttendances.items ?? []);
    } catch {
      // The day's records stay as they were; the next update or visit asks again.
    }
  }, [client, today.date]);

  const dayOpen = isOnline && !!today.day && !!teacherId && !dayClosed;
  useEffect(() => {
    if (!dayOpen) return;
    void (async () => {
      // The day's records are made on request; a failure here still lets the day load.
      await client
        .mutate({ mutation: MATERIALIZE_DAY_ATTENDANCE, variables: { date: today.date } })
        .catch(() => undefined);
      await fetchDay();
    })();
  }, [dayOpen, client, today.date, fetchDay]);

  const refetchRate = rateQuery.refetch;
  useSubscription(ON_PERIOD_ATTENDANCE_UPDATED, {
    variables: { teacherId: teacherId ?? '' },
    skip: !teacherId,
    onData: () => {
      void fetchDay();
      void refetchRate().catch(() => undefined);
    },
  });

  const todaysClasses: TodaysClass<LessonRecord>[] = useMemo(
    () => (today.day && !dayClosed ? todaysClassesOf(schedule, today.day, records) : []),
    [schedule, today.day, dayClosed, records],
  );

  const checkIn = useCallback(
    async (slot: ScheduledSlot) => {
      if (!isOnline || !teacherId) return;
      const attendance = todaysClasses.find((c) => c.slot === slot)?.attendance;
      if (!attendance) {
        notify('error', NOT_SET_UP);
        await fetchDay();
        return;
      }
      setCheckingIn(true);
      try {
        await client.mutate({
          mutation: CHECK_IN_TO_PERIOD,
          variables: { input: { periodAttendance: attendance.id } },
        });
        notify('success', 'Checked in.');
      } catch (error) {
        notify('error', errorText(error, "Couldn't check in."));
      } finally {
        setCheckingIn(false);
        await fetchDay();
        void refetchRate().catch(() => undefined);
      }
    },
    [isOnline, teacherId, todaysClasses, notify, client, fetchDay, refetchRate],
  );

  return {
    isOnline,
    schedule,
    scheduleLoading: scheduleQuery.loading,
    scheduleError: scheduleQuery.error ?? null,
    workload: workloadQuery.data?.teacherWorkload ?? null,
    workloadLoading: workloadQuery.loading,
    attendanceRate: rateQuery.data?.teacherAttendanceRate ?? null,
    rateLoading: rateQuery.loading,
    today: today.day,
    closedDay,
    dayClosed,
    todaysClasses,
    checkIn,
    checkingIn,
  };
}
