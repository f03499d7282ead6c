import { useQuery } from '@apollo/client';
import { useCallback, useEffect, useMemo, useRef } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { GET_TEACHER_SCHEDULE, useSchoolDayStatus } from '@/features/timetable';
import { ACTIVITY_LOG_LIMIT, GET_TEACHER_ACTIVITY_LOG } from '../api/teacherActivityLog';
import { useFetchOnceWhenEmpty } from './useFetchOnceWhenEmpty';

type AnyRecord = Record<string, unknown>;

function useLastAnswer<T>(answer: T | null | undefined): T | null {
  const last = useRef<T | null>(null);
  if (answer) last.current = answer;
  return last.current;
}

const idText = (value: unknown): string =>
  typeof value === 'string' || typeof value === 'number' ? String(value) : '';

/** The teacher's school id: `schoolId`, else `school` as an object with an id or as an id. */
export function schoolIdOf(teacher: AnyRecord): string {
  const direct = idText(teacher.schoolId);
  if (direct) return direct;
  const school = teacher.school;
  return school && typeof school === 'object' ? idText((school as AnyRecord).id) : idText(school);
}

const APPROVED = { status: 'APPROVED' };
const PENDING = { status: 'PENDING' };
const DISAPPROVED = { status: 'DISAPPROVED' };
const ACTIVE = { status: 'ACTIVE' };

/**
 * Everything the teacher's home shows: the teacher's local records (read once the teacher is known,
 * fetched once from the server when a list is empty), today's timetable, the day's status and the
 * question-bank log, the last two as the server last answered them.
 */
export function useTeacherHome() {
  const online = useOnlineStatus();
  const engine = useOptionalSyncEngine();
  const teacher = useAppSelector((state) => state.teacher.teacher) as AnyRecord;
  const teacherId = idText(teacher.id);
  const known = teacherId !== '';
  const classSectionId = idText(teacher.classSectionId);
  const hasClass = classSectionId !== '';
  const ownSchoolId = schoolIdOf(teacher);

  const school = useLoadFromDB({ store: 'schools', id: ownSchoolId, enabled: known && ownSchoolId !== '' });
  const schoolId = idText((school.items[0] as AnyRecord | undefined)?.id) || ownSchoolId;
  const mine = useMemo(() => ({ teacherId }), [teacherId]);

  const questions = useLoadFromDB({ store: 'questions_with_details', pageSize: 200, enabled: known });
  const approved = useLoadFromDB({ store: 'questions', filters: APPROVED, pageSize: 1, enabled: known });
  const pending = useLoadFromDB({ store: 'questions', filters: PENDING, pageSize: 1, enabled: known });
  const disapproved = useLoadFromDB({ store: 'questions', filters: DISAPPROVED, pageSize: 1, enabled: known });
  const classes = useLoadFromDB({ store: 'classes', filters: ACTIVE, enabled: known });
  const attendance = useLoadFromDB({
    store: 'staff_attendance',
    filters: useMemo(() => ({ staffId: teacherId }), [teacherId]),
    orderBy: 'date DESC',
    pageSize: 365,
    enabled: known,
  });
  const assignments = useLoadFromDB({ store: 'assignments', filters: mine, pageSize: 200, enabled: known });
  const lessonNotes = useLoadFromDB({ store: 'lesson_notes', filters: mine, pageSize: 1, enabled: known });
  const students = useLoadFromDB({
    store: 'students',
    filters: useMemo(() => ({ classId: classSectionId }), [classSectionId]),
    pageSize: 200,
    enabled: known && hasClass,
  });

  // The counts come from the same store as the list, so a fetched store is read again in full.
  const reloads = [questions.reload, approved.reload, pending.reload, disapproved.reload] as const;
  const reloadQuestions = useCallback(
    () => Promise.all(reloads.map((reload) => reload())),
    reloads, // eslint-disable-line react-hooks/exhaustive-deps -- the four reloads are the dependencies
  );
  const ready = known && schoolId !== '';
  useFetchOnceWhenEmpty(
    'questions',
    { school: schoolId, teacher: teacherId },
    { loading: questions.loading, total: questions.total, reload: reloadQuestions },
    ready,
  );
  useFetchOnceWhenEmpty('assignments', { school: schoolId, teacher: teacherId }, assignments, ready);
  useFetchOnceWhenEmpty('students', { school: schoolId, class: classSectionId }, students, ready && hasClass);

  // The teacher's own register is synced once on opening, so today's sign-in shows without waiting.
  const attendanceSynced = useRef(false);
  useEffect(() => {
    if (attendanceSynced.current || !online || !known || !engine) return;
    attendanceSynced.current = true;
    engine.syncOne('staff_attendance').catch((error: unknown) => {
      console.warn('[TeacherDashboard] staff_attendance sync failed:', error);
    });
  }, [online, known, engine]);
  useSyncReload('staff_attendance', attendance.reload);

  const schedule = useQuery(GET_TEACHER_SCHEDULE, {
    fetchPolicy: online ? 'cache-and-network' : 'cache-only',
    errorPolicy: 'all',
    skip: !known,
  });
  const activity = useQuery(GET_TEACHER_ACTIVITY_LOG, {
    variables: { limit: ACTIVITY_LOG_LIMIT },
    fetchPolicy: online ? 'cache-and-network' : 'cache-only',
    errorPolicy: 'all',
    skip: !known,
  });
  const closedDay = useSchoolDayStatus(known);
  // A failed request keeps what the server answered last.
  const scheduleAnswer = useLastAnswer(schedule.data?.teacherSchedule);
  const activityAnswer = useLastAnswer(activity.data?.teacherActivityLog);

  return {
    teacher,
    teacherId,
    classSectionId,
    hasClass,
    questions,
    counts: { approved: approved.total, pending: pending.total, disapproved: disapproved.total },
    classes: classes.items as AnyRecord[],
    attendance,
    assignments,
    lessonNotesTotal: lessonNotes.total,
    students,
    schedule: scheduleAnswer,
    scheduleLoading: !scheduleAnswer && (schedule.loading || !online || !known),
    activityLog: activityAnswer ?? [],
    closedDay,
  };
}
