import { gql, type TypedDocumentNode } from '@apollo/client';
import type { BulkEntry } from '../utils/register';

type Rec = Record<string, unknown>;

export interface AttendanceAnswer extends Rec {
  id: string;
  date?: string | null;
  status?: string | null;
  late?: boolean | null;
  markedBy?: string | null;
  source?: string | null;
  reason?: string | null;
  timein?: string | null;
  timeout?: string | null;
  student?: { id: string; firstName?: string | null; lastName?: string | null; studentId?: string | null } | null;
}

const ATTENDANCE_FIELDS = gql`
  fragment AttendanceFields on Attendance {
    id
    date
    status
    late
    markedBy
    source
    reason
    timein
    timeout
    createdAt
    updatedAt
    student {
      id
      firstName
      lastName
      studentId
    }
    class {
      id
      section
    }
    term {
      id
      name
    }
    school {
      id
    }
  }
`;

export const BULK_MARK_ATTENDANCE: TypedDocumentNode<
  { bulkMarkAttendance: AttendanceAnswer[] | null },
  { input: { entries: Array<BulkEntry | AdminBulkEntry> } }
> = gql`
  mutation BulkMarkAttendance($input: BulkMarkAttendanceInput!) {
    bulkMarkAttendance(input: $input) {
      ...AttendanceFields
    }
  }
  ${ATTENDANCE_FIELDS}
`;

/** An entry of the administrator's roster: the day as a "YYYY-MM-DD" text. */
export interface AdminBulkEntry {
  student: string;
  status: string;
  date: string;
  class: string;
  school: string;
  markedBy: 'ADMIN';
}

export const UPDATE_ATTENDANCE: TypedDocumentNode<
  { updateAttendance: AttendanceAnswer | null },
  { input: { id: string; status: string } }
> = gql`
  mutation UpdateAttendance($input: UpdateAttendanceInput!) {
    updateAttendance(input: $input) {
      ...AttendanceFields
    }
  }
  ${ATTENDANCE_FIELDS}
`;

export interface ClassStats {
  classId: string;
  date: string;
  total: number;
  present: number;
  absent: number;
  late: number;
  excused: number;
  presentPercentage: number;
}

export const ON_ATTENDANCE_STATS_UPDATE: TypedDocumentNode<
  { classAttendanceStatsUpdate: ClassStats | null },
  { id: string }
> = gql`
  subscription OnAttendanceStatsUpdate($id: ID!) {
    classAttendanceStatsUpdate(id: $id) {
      classId
      date
      total
      present
      absent
      late
      excused
      presentPercentage
    }
  }
`;

export const ON_ATTENDANCE_UPDATE: TypedDocumentNode<
  { classAttendanceUpdate: AttendanceAnswer[] | AttendanceAnswer | null },
  { id: string }
> = gql`
  subscription OnAttendanceUpdate($id: ID!) {
    classAttendanceUpdate(id: $id) {
      id
      status
      late
      markedBy
      source
      reason
      timein
      timeout
      updatedAt
      student {
        id
        firstName
        lastName
        studentId
      }
    }
  }
`;

export interface StudentReport {
  attendance: AttendanceAnswer[];
  stat: Array<{ name: string; value: number }>;
  lateStat: Array<{ name: string; value: number }>;
  autoSuspension: { currentConsecutive: number; maxAllowed: number; exceeded: boolean };
}

export const GET_STUDENT_ATTENDANCE_REPORT: TypedDocumentNode<
  { studentAttendanceReport: StudentReport | null },
  { studentId: string; start: string; end: string }
> = gql`
  query GetStudentAttendanceReport($studentId: ID!, $start: DateTime!, $end: DateTime!) {
    studentAttendanceReport(studentId: $studentId, start: $start, end: $end) {
      attendance {
        id
        date
        status
        late
        markedBy
        source
        reason
        timein
        timeout
      }
      stat {
        name
        value
      }
      lateStat {
        name
        value
      }
      autoSuspension {
        currentConsecutive
        maxAllowed
        exceeded
      }
    }
  }
`;

export interface MarkInput {
  date: string;
  reason: string | null;
  status: string;
  student: string;
  term: string;
  timein: string | null;
  timeout: string | null;
  markedBy: 'ADMIN' | 'TEACHER';
}

export const MARK_ATTENDANCE: TypedDocumentNode<{ markAttendance: AttendanceAnswer | null }, { input: MarkInput }> =
  gql`
    mutation markAttendance($input: CreateAttendanceInput!) {
      markAttendance(input: $input) {
        id
        date
        markedBy
        reason
        student {
          firstName
          lastName
        }
        status
        late
        term {
          name
        }
        timein
        timeout
      }
    }
  `;
