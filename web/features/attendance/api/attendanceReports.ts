import { gql } from '@apollo/client';

const GATE_STUDENT_FIELDS = gql`
  fragment GateStudentFields on GateStudent {
    id
    studentId
    firstName
    lastName
    image
    classSection
    classLabel
  }
`;

export const ATTENDANCE_DAILY_SUMMARY = gql`
  query AttendanceDailySummary($date: DateTime) {
    attendanceDailySummary(date: $date) {
      date
      students
      present
      late
      absent
      excused
      notMarked
      inSchoolNow
      scans
      bySource {
        source
        count
      }
      classes {
        classSection
        classLabel
        students
        present
        late
        absent
        excused
        notMarked
      }
    }
  }
`;

export const ATTENDANCE_REGISTER_REPORT = gql`
  ${GATE_STUDENT_FIELDS}
  query AttendanceRegisterReport($classSection: ID, $from: DateTime!, $to: DateTime!) {
    attendanceRegisterReport(classSection: $classSection, from: $from, to: $to) {
      student {
        ...GateStudentFields
      }
      present
      late
      absent
      excused
      total
      percentage
      absenceRun
    }
  }
`;

export const ABSENCE_FLAGS = gql`
  ${GATE_STUDENT_FIELDS}
  query AbsenceFlags {
    absenceFlags {
      student {
        ...GateStudentFields
      }
      absenceRun
      lastPresent
      lastAbsent
    }
  }
`;

export const GATE_SCANS = gql`
  ${GATE_STUDENT_FIELDS}
  query GateScans($date: DateTime, $studentId: ID) {
    gateScans(date: $date, studentId: $studentId) {
      id
      direction
      scannedAt
      receivedAt
      source
      late
      student {
        ...GateStudentFields
      }
    }
  }
`;

export const SMS_USAGE = gql`
  query SmsUsage {
    smsUsage {
      month
      allowance
      used
      messages
      remaining
      recent {
        id
        kind
        status
        to
        units
        studentName
        createdAt
        error
      }
    }
  }
`;

export const GATE_STAFF = gql`
  query GateStaff {
    gateStaff {
      id
      firstName
      lastName
      staffType
      isGateOfficer
      onGateDuty
    }
  }
`;

export const SET_GATE_OFFICER = gql`
  mutation SetGateOfficer($staffId: ID!, $enabled: Boolean!) {
    setGateOfficer(staffId: $staffId, enabled: $enabled) {
      id
      isGateOfficer
      onGateDuty
    }
  }
`;
