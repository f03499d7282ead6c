import { gql } from '@apollo/client';

export const ACCOUNTABILITY_LESSON_FIELDS = gql`
  fragment AccountabilityLessonFields on PeriodAttendance {
    id
    date
    period
    timeStart
    timeEnd
    event
    status
    late
    checkInAt
    teacher {
      id
      firstName
      lastName
    }
    subject {
      id
      name
    }
    classSection {
      id
      section
      class {
        id
        name
      }
    }
    evidence {
      methods
      distanceM
      accuracyM
      mocked
    }
    repConfirmation {
      answer
      at
    }
    excuse {
      reason
      status
      requestedAt
    }
    checkInAttempts {
      at
      failed
      distanceM
    }
  }
`;

export const STAFF_ACCOUNTABILITY_TODAY = gql`
  ${ACCOUNTABILITY_LESSON_FIELDS}
  query StaffAccountabilityToday {
    staffAccountabilityToday {
      date
      day
      nowMinutes
      summary {
        lessons
        present
        late
        missed
        disputed
        excused
        upcoming
        unconfirmed
        duties
        dutiesDone
        dutiesMissed
        dutiesInProgress
      }
      lessons {
        ...AccountabilityLessonFields
      }
      pendingExcuses {
        ...AccountabilityLessonFields
      }
      duties {
        id
        title
        location
        startTime
        endTime
        status
        late
        staff {
          id
          firstName
          lastName
        }
        proof {
          location
          postCode
          photo
          supervisorSignOff
        }
        startEvidence {
          at
          methods
          distanceM
        }
        endEvidence {
          at
          methods
        }
        evidencePhotos {
          url
        }
        review {
          verdict
          note
        }
      }
    }
  }
`;

export const REVIEW_PERIOD_EXCUSE = gql`
  mutation ReviewPeriodExcuse($periodAttendance: ID!, $approve: Boolean!, $note: String) {
    reviewPeriodExcuse(periodAttendance: $periodAttendance, approve: $approve, note: $note) {
      id
      status
      excuse {
        status
      }
    }
  }
`;

export const STAFF_DEVICE_REQUESTS = gql`
  query StaffDeviceRequests {
    staffDeviceRequests {
      registeredAt
      pendingAt
      staff {
        id
        firstName
        lastName
      }
    }
  }
`;

export const APPROVE_STAFF_DEVICE_CHANGE = gql`
  mutation ApproveStaffDeviceChange($staff: ID!) {
    approveStaffDeviceChange(staff: $staff)
  }
`;

export const RESET_STAFF_DEVICE = gql`
  mutation ResetStaffDevice($staff: ID!) {
    resetStaffDevice(staff: $staff)
  }
`;

export const STAFF_ACCOUNTABILITY_REPORT = gql`
  query StaffAccountabilityReport($from: DateTime!, $to: DateTime!) {
    staffAccountabilityReport(from: $from, to: $to) {
      from
      to
      rows {
        staff {
          id
          firstName
          lastName
        }
        lessons
        present
        late
        missed
        excused
        disputed
        attendanceRate
        duties
        dutiesDone
        dutiesVerified
        dutiesMissed
        flags {
          code
          message
        }
      }
    }
  }
`;
