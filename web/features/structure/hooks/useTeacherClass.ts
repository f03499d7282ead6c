/**
 * What every class tab reads about its class section. The administrator's page names the section
 * in its context; a teacher's page always shows the teacher's own section, whatever the address
 * holds, so a teacher cannot open another class by editing the path.
 */
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { isListedStudent } from '@/core/data/analytics/studentRoll';
import { DB } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { toUtcDayKey } from '@/core/format/utcDay';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { birthdayGroups, type BirthdayGroups } from '../utils/classDashboard';
import { useAdminClassContext } from './adminClassContext';

type Rec = Record<string, unknown>;

export interface ClassSectionDetails extends Rec {
  id: string;
  section?: string | null;
  class?: { id?: string; name?: string | null; classNum?: number | null; status?: string | null } | null;
  classTeacher?: Rec | null;
}

export interface ClassTerm extends Rec {
  id?: string;
  name?: string | null;
}

export interface TeacherClass {
  school: Rec | null;
  /** The section the page is about, known before its record is read; null when there is none. */
  classSectionId: string | null;
  classSection: ClassSectionDetails | null;
  teacher: Rec | null;
  students: Rec[];
  term: ClassTerm | null;
  subjects: Rec[];
  events: Rec[];
  birthdays: BirthdayGroups;
  /** True until every list above has been read (and, on a teacher's page, the teacher is known). */
  loading: boolean;
  isOnline: boolean;
}

const STAT_FIELDS = [
  'averagePercentage',
  'averagePercentageDifference',
  'attendanceRate',
  'attendancePercentage',
  'attendancePresent',
  'attendanceAbsent',
  'attendanceLate',
  'currentTermId',
] as const;

const idOf = (value: unknown): string | null => {
  if (typeof value === 'string' && value) return value;
  const id = (value as { id?: unknown } | null | undefined)?.id;
  return typeof id === 'string' && id ? id : null;
};

/** Each student with the figures of its statistics row; students without one stay as they are. */
export function withAcademicStats(students: readonly Rec[], stats: readonly Rec[]): Rec[] {
  const byId = new Map(stats.map((row) => [String(row.id), row]));
  return students.map((student) => {
    const row = byId.get(String(student.id));
    if (!row) return student;
    const merged: Rec = { ...student };
    for (const field of STAT_FIELDS) merged[field] = row[field];
    return merged;
  });
}

/** The school's active session id: its `sessionId`, else its session's id. */
export const activeSessionId = (school: Rec | null | undefined): string | null =>
  school ? (idOf(school.sessionId) ?? idOf(school.session)) : null;

function useClassIds() {
  const context = useAdminClassContext();
  const teacher = useAppSelector((state) => state.teacher.teacher as Rec | null | undefined);
  if (context) return { context, teacher, schoolId: context.schoolId, classSectionId: context.classSectionId };
  return {
    context,
    teacher,
    schoolId: idOf(teacher?.schoolId) ?? idOf(teacher?.school),
    classSectionId: idOf(teacher?.classSectionId) ?? idOf(teacher?.classSection),
  };
}

/** The term at the session's current-term index, or null; a failure is logged and leaves none. */
function useCurrentTerm(schoolId: string | null, sessionId: string | null): ClassTerm | null {
  const [term, setTerm] = useState<ClassTerm | null>(null);
  // A page opened while the first sync still brings sessions and terms reads them again as they land.
  const [pulled, setPulled] = useState(0);
  const reread = useCallback(() => setPulled((n) => n + 1), []);
  useSyncReload('sessions', reread);
  useSyncReload('terms', reread);
  useEffect(() => {
    let live = true;
    if (!schoolId || !sessionId) {
      setTerm(null);
      return undefined;
    }
    DB.get('sessions_with_terms', sessionId)
      .then((session) => {
        const terms = Array.isArray(session?.terms) ? (session.terms as ClassTerm[]) : [];
        const index = Number(session?.currentTerm);
        if (live) setTerm(Number.isInteger(index) ? (terms[index] ?? null) : null);
      })
      .catch((error: unknown) => {
        console.error('[useTeacherClass] term load failed:', error);
        if (live) setTerm(null);
      });
    return () => {
      live = false;
    };
  }, [schoolId, sessionId, pulled]);
  return term;
}

export function useTeacherClass(): TeacherClass {
  const { context, teacher: signedIn, schoolId, classSectionId } = useClassIds();
  const isOnline = useOnlineStatus();
  const hasSchool = !!schoolId;
  const hasSection = !!classSectionId;
  const sectionFilter = useMemo(() => ({ classId: classSectionId }), [classSectionId]);
  const today = toUtcDayKey(new Date());
  const eventFilter = useMemo(() => ({ startDate: { gte: today } }), [today]);

  const school = useLoadFromDB({ store: 'schools', id: schoolId ?? undefined, enabled: hasSchool });
  const section = useLoadFromDB<ClassSectionDetails>({
    store: 'class_sections_with_details',
    id: classSectionId ?? undefined,
    enabled: hasSection,
  });
  const students = useLoadFromDB({ store: 'students', filters: sectionFilter, pageSize: 500, enabled: hasSection });
  const stats = useLoadFromDB({
    store: 'student_academic_stats',
    filters: sectionFilter,
    pageSize: 500,
    enabled: hasSection,
  });
  const events = useLoadFromDB({ store: 'events', filters: eventFilter, orderBy: 'start_date ASC', pageSize: 5 });
  const subjects = useLoadFromDB({ store: 'subjects_with_assignments', pageSize: 200 });

  const schoolRecord = (hasSchool ? (school.items[0] ?? null) : null) as DataRecord | null;
  const classSection = hasSection ? (section.items[0] ?? null) : null;
  const term = useCurrentTerm(schoolId, activeSessionId(schoolRecord));
  // Graduates keep the section they left: the class's tabs are about those who sit in it now.
  const studentList = useMemo(
    () => (hasSection ? withAcademicStats(students.items.filter(isListedStudent), stats.items) : []),
    [hasSection, students.items, stats.items],
  );
  const birthdays = useMemo(() => birthdayGroups(studentList), [studentList]);
  const teacher = context ? ((classSection?.classTeacher as Rec | null | undefined) ?? null) : (signedIn ?? null);

  // A teacher's own record comes from the sign-in: until it is there, "no class" is not known.
  const teacherUnknown = !context && !signedIn;
  return {
    school: schoolRecord,
    classSectionId: classSectionId ?? null,
    classSection,
    teacher,
    students: studentList,
    term,
    subjects: subjects.items,
    events: events.items,
    birthdays,
    loading:
      teacherUnknown ||
      school.loading ||
      section.loading ||
      students.loading ||
      stats.loading ||
      events.loading ||
      subjects.loading,
    isOnline,
  };
}
