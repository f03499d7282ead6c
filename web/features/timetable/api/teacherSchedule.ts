import { gql, type TypedDocumentNode } from '@apollo/client';
import { PERIOD_ATTENDANCE_SELECTION } from '@qen/contract';
import type { ScheduledSlot, TeacherSchedule, WorkloadRow } from '../utils/teacherSchedule';

const SCHEDULED_SLOT_FIELDS = gql`
  fragment ScheduledSlotFields on ScheduledSlot {
    timetable
    className
    day
    period
    event
    timeStart
    timeEnd
    durationHours
    classSection {
      id
      section
    }
    subject {
      id
      name
    }
    facility {
      id
      name
    }
    currentWeekTopic {
      id
      weekNumber
      objective
      topic {
        id
        title
      }
    }
  }
`;

const PERIOD_ATTENDANCE_FIELDS = gql`
  fragment PeriodAttendanceFields on PeriodAttendance {
    ${PERIOD_ATTENDANCE_SELECTION}
  }
`;

type TeacherVars = { teacherId?: string; term?: string };

export const GET_TEACHER_SCHEDULE: TypedDocumentNode<{ teacherSchedule: TeacherSchedule }, TeacherVars> = gql`
  ${SCHEDULED_SLOT_FIELDS}
  query GetTeacherSchedule($teacherId: ID, $term: ID) {
    teacherSchedule(teacherId: $teacherId, term: $term) {
      totalPeriods
      teacher {
        id
        firstName
        lastName
      }
      term {
        id
        name
      }
      days {
        day
        periods {
          ...ScheduledSlotFields
        }
      }
    }
  }
`;

export interface TeacherWorkload {
  totalPeriods: number;
  totalHours: number;
  byDay: Array<{ day: string; hours: number }>;
  byClass: Array<{ periods: number; classSection: { id: string; section?: string | null } | null }>;
  bySubject: Array<{ periods: number; subject: { id: string; name?: string | null } | null }>;
}

export const GET_TEACHER_WORKLOAD: TypedDocumentNode<{ teacherWorkload: TeacherWorkload }, TeacherVars> = gql`
  query GetTeacherWorkload($teacherId: ID, $term: ID) {
    teacherWorkload(teacherId: $teacherId, term: $term) {
      totalPeriods
      totalHours
      byDay {
        day
        hours
      }
      byClass {
        periods
        classSection {
          id
          section
        }
      }
      bySubject {
        periods
        subject {
          id
          name
        }
      }
    }
  }
`;

export interface AttendanceRate {
  present: number;
  absent: number;
  excused: number;
  cancelled: number;
  scheduled: number;
  rate: number | null;
}

export const GET_TEACHER_ATTENDANCE_RATE: TypedDocumentNode<{ teacherAttendanceRate: AttendanceRate }, TeacherVars> =
  gql`
    query GetTeacherAttendanceRate($teacherId: ID, $term: ID) {
      teacherAttendanceRate(teacherId: $teacherId, term: $term) {
        present
        absent
        excused
        cancelled
        scheduled
        rate
      }
    }
  `;

export interface SchoolDayAnswer {
  date: string;
  day: string;
  isSchoolDay: boolean;
  reason: string | null;
  label: string | null;
  /** The school's time zone, in which its lessons keep time. */
  timeZone: string;
}

export const SCHOOL_DAY_TODAY: TypedDocumentNode<{ schoolDayToday: SchoolDayAnswer }, Record<string, never>> = gql`
  query SchoolDayToday {
    schoolDayToday {
      date
      day
      isSchoolDay
      reason
      label
      timeZone
    }
  }
`;

export interface LessonRecord {
  id: string;
  day: string;
  period: number | null;
  date: string;
  status: string;
  checkInAt: string | null;
  classSection: { id: string; section?: string | null } | null;
  subject: { id: string; name?: string | null } | null;
  timeStart: string | null;
}

export const GET_PERIOD_ATTENDANCES: TypedDocumentNode<
  { periodAttendances: { total: number; items: LessonRecord[] } },
  { input: { term?: string | null; dateFrom: string; dateTo: string; status?: string; limit?: number } }
> = gql`
  ${PERIOD_ATTENDANCE_FIELDS}
  query GetPeriodAttendances($input: PeriodAttendanceQueryInput!) {
    periodAttendances(input: $input) {
      total
      page
      limit
      hasMore
      items {
        ...PeriodAttendanceFields
      }
    }
  }
`;

export const ON_PERIOD_ATTENDANCE_UPDATED: TypedDocumentNode<
  { periodAttendanceUpdated: LessonRecord | null },
  { teacherId: string }
> = gql`
  ${PERIOD_ATTENDANCE_FIELDS}
  subscription OnPeriodAttendanceUpdated($teacherId: ID!) {
    periodAttendanceUpdated(teacherId: $teacherId) {
      ...PeriodAttendanceFields
    }
  }
`;

export const CHECK_IN_TO_PERIOD: TypedDocumentNode<
  { checkInToPeriod: { id: string; status: string; late: boolean; checkInAt: string | null } },
  { input: { periodAttendance: string } }
> = gql`
  mutation CheckInToPeriod($input: CheckInToPeriodInput!) {
    checkInToPeriod(input: $input) {
      id
      status
      late
      checkInAt
    }
  }
`;

export interface SchoolWorkloadSummary {
  term: { id: string; name?: string | null } | null;
  teachers: WorkloadRow[];
}

export const GET_SCHOOL_WORKLOAD_SUMMARY: TypedDocumentNode<
  { schoolWorkloadSummary: SchoolWorkloadSummary },
  { term?: string | null }
> = gql`
  query GetSchoolWorkloadSummary($term: ID) {
    schoolWorkloadSummary(term: $term) {
      term {
        id
        name
      }
      teachers {
        totalPeriods
        totalHours
        teacher {
          id
          firstName
          lastName
        }
        byDay {
          day
          hours
        }
      }
    }
  }
`;

export const GET_TEACHER_SCHEDULE_ADMIN: TypedDocumentNode<
  {
    teacherSchedule: Omit<TeacherSchedule, 'term' | 'days'> & {
      days: Array<{ day: string; periods: Array<Partial<ScheduledSlot> & { period: number }> }>;
    };
  },
  { teacherId: string; term?: string | null }
> = gql`
  query GetTeacherScheduleAdmin($teacherId: ID!, $term: ID) {
    teacherSchedule(teacherId: $teacherId, term: $term) {
      totalPeriods
      teacher {
        id
        firstName
        lastName
      }
      days {
        day
        periods {
          period
          className
          timeStart
          timeEnd
          event
          subject {
            id
            name
          }
          facility {
            id
            name
          }
        }
      }
    }
  }
`;
