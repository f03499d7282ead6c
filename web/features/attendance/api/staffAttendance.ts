import { gql } from '@apollo/client';

const OWN_FIELDS = `
  id
  date
  status
  late
  signInTime
  signOutTime
  markedBy
  reason
  notes
  hoursWorked
  formattedSignIn
  formattedSignOut
`;

export const STAFF_SIGN_IN = gql`
  mutation StaffSignIn($input: SignInInput!) {
    staffSignIn(input: $input) {
      ${OWN_FIELDS}
    }
  }
`;

export const STAFF_SIGN_OUT = gql`
  mutation StaffSignOut($input: SignOutInput!) {
    staffSignOut(input: $input) {
      ${OWN_FIELDS}
    }
  }
`;

export const MARK_OWN_ATTENDANCE = gql`
  mutation MarkStaffAttendance($input: MarkAttendanceInput!) {
    markStaffAttendance(input: $input) {
      id
      date
      status
      late
      signInTime
      signOutTime
      markedBy
      reason
      notes
    }
  }
`;

export const MY_ATTENDANCE_HISTORY = gql`
  query MyAttendanceHistory($input: StaffAttendanceQueryInput!) {
    myAttendanceHistory(input: $input) {
      items {
        ${OWN_FIELDS}
        earlyDeparture
      }
      total
    }
  }
`;

export const NTS_SCHOOL_SESSIONS = gql`
  query NtsSchoolSessions($school: ID!) {
    sessions(input: { school: $school, limit: 100 }) {
      items {
        id
        year
        currentTerm
        terms {
          id
          name
        }
      }
    }
  }
`;

const STAFF_ATTENDANCE_FIELDS = gql`
  fragment StaffAttendanceFields on StaffAttendance {
    id
    date
    status
    staffType
    late
    earlyDeparture
    signInTime
    signOutTime
    markedBy
    reason
    notes
    staff {
      id
      firstName
      lastName
    }
  }
`;

export const MARK_STAFF_ATTENDANCE = gql`
  ${STAFF_ATTENDANCE_FIELDS}
  mutation MarkStaffAttendance($input: MarkAttendanceInput!) {
    markStaffAttendance(input: $input) {
      ...StaffAttendanceFields
    }
  }
`;

export const UPDATE_STAFF_ATTENDANCE = gql`
  ${STAFF_ATTENDANCE_FIELDS}
  mutation UpdateStaffAttendance($input: UpdateStaffAttendanceInput!) {
    updateStaffAttendance(input: $input) {
      ...StaffAttendanceFields
    }
  }
`;

export const GET_STAFF_ATTENDANCE_STATS = gql`
  query GetStaffAttendanceStats($schoolId: ID!, $startDate: String, $endDate: String) {
    adminStaffAttendanceStats(schoolId: $schoolId, startDate: $startDate, endDate: $endDate) {
      totalStaff
      present
      absent
      excused
      onLeave
      notMarked
      presentPercentage
      lateCount
      earlyDepartureCount
    }
  }
`;

export const MY_TIMETABLE_RECOVERY_ACCESS = gql`
  query MyTimetableRecoveryAccess {
    myTimetableRecoveryAccess {
      canPlan
      canEditRules
    }
  }
`;
