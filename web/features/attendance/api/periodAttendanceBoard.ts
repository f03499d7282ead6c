import { gql, type TypedDocumentNode } from '@apollo/client';
import { MATERIALIZED_DAY_SELECTION, PERIOD_ATTENDANCE_SELECTION } from '@qen/contract';
import type { BoardRow } from '../utils/periodBoard';

const ADMIN_ATTENDANCE_FIELDS = gql`
  fragment AdminAttendanceFields on PeriodAttendance {
    ${PERIOD_ATTENDANCE_SELECTION}
    checkInBy
  }
`;

/** Makes the day's lesson records on the stand-in; the teacher's schedule asks for it too. */
export const MATERIALIZE_DAY_ATTENDANCE: TypedDocumentNode<
  { materializeDayAttendance: { date: string; created: number; existing: number } },
  { date: string; school?: string }
> = gql`
  mutation MaterializeDayAttendance($date: DateTime!, $school: ID) {
    materializeDayAttendance(date: $date, school: $school) {
      ${MATERIALIZED_DAY_SELECTION}
    }
  }
`;

export interface BoardQueryInput {
  dateFrom: string;
  dateTo: string;
  limit: number;
  status?: string;
  school?: string;
  teacher?: string;
}

export const GET_ADMIN_PERIOD_ATTENDANCES: TypedDocumentNode<
  { periodAttendances: { total: number; items: BoardRow[] | null } },
  { input: BoardQueryInput }
> = gql`
  ${ADMIN_ATTENDANCE_FIELDS}
  query GetAdminPeriodAttendances($input: PeriodAttendanceQueryInput!) {
    periodAttendances(input: $input) {
      total
      page
      limit
      hasMore
      items {
        ...AdminAttendanceFields
      }
    }
  }
`;

export interface MarkInput {
  teacher: string;
  classSection: string;
  day: string;
  period: number;
  date: string;
  status: string;
  checkInByModel: 'School';
  note?: string;
}

export const ADMIN_MARK_ATTENDANCE: TypedDocumentNode<{ markPeriodAttendance: BoardRow }, { input: MarkInput }> = gql`
  ${ADMIN_ATTENDANCE_FIELDS}
  mutation AdminMarkAttendance($input: MarkPeriodAttendanceInput!) {
    markPeriodAttendance(input: $input) {
      ...AdminAttendanceFields
    }
  }
`;
