import { gql } from '@apollo/client';

const PERSON = 'id firstName lastName';

export const STAFF_DUTY_FIELDS = gql`
  fragment StaffDutyFields on StaffDuty {
    id
    title
    description
    dutyType
    location
    date
    startTime
    endTime
    status
    report
    submittedAt
    assignment
    late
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
      distanceM
    }
    evidencePhotos {
      url
      receivedAt
    }
    review {
      verdict
      at
      note
    }
    supervisor {
      ${PERSON}
    }
    staff {
      ${PERSON}
      staffType
    }
    assignedBy {
      ${PERSON}
    }
  }
`;

export const DUTY_ASSIGNMENT_FIELDS = gql`
  fragment DutyAssignmentFields on DutyAssignment {
    id
    title
    description
    dutyType
    location
    weekdays
    startDate
    endDate
    startTime
    endTime
    isActive
    permissions
    proof {
      location
      postCode
      photo
      supervisorSignOff
    }
    staff {
      ${PERSON}
    }
    supervisor {
      ${PERSON}
    }
  }
`;

export const GET_STAFF_DUTIES = gql`
  ${STAFF_DUTY_FIELDS}
  query GetStaffDuties($input: StaffDutyQueryInput!) {
    staffDuties(input: $input) {
      items {
        ...StaffDutyFields
      }
      total
    }
  }
`;

export const CREATE_STAFF_DUTY = gql`
  ${STAFF_DUTY_FIELDS}
  mutation CreateStaffDuty($input: CreateStaffDutyInput!) {
    createStaffDuty(input: $input) {
      ...StaffDutyFields
    }
  }
`;

export const CANCEL_STAFF_DUTY = gql`
  ${STAFF_DUTY_FIELDS}
  mutation CancelStaffDuty($id: ID!) {
    cancelStaffDuty(id: $id) {
      ...StaffDutyFields
    }
  }
`;

export const SUBMIT_STAFF_DUTY_REPORT = gql`
  ${STAFF_DUTY_FIELDS}
  mutation SubmitStaffDutyReport($input: SubmitStaffDutyReportInput!) {
    submitStaffDutyReport(input: $input) {
      ...StaffDutyFields
    }
  }
`;

export const GET_DUTY_ASSIGNMENTS = gql`
  ${DUTY_ASSIGNMENT_FIELDS}
  query GetDutyAssignments {
    dutyAssignments {
      ...DutyAssignmentFields
    }
  }
`;

export const CREATE_DUTY_ASSIGNMENT = gql`
  ${DUTY_ASSIGNMENT_FIELDS}
  mutation CreateDutyAssignment($input: DutyAssignmentInput!) {
    createDutyAssignment(input: $input) {
      ...DutyAssignmentFields
    }
  }
`;

export const UPDATE_DUTY_ASSIGNMENT = gql`
  ${DUTY_ASSIGNMENT_FIELDS}
  mutation UpdateDutyAssignment($input: UpdateDutyAssignmentInput!) {
    updateDutyAssignment(input: $input) {
      ...DutyAssignmentFields
    }
  }
`;

export const GET_DUTIES_TO_REVIEW = gql`
  ${STAFF_DUTY_FIELDS}
  query GetDutiesToReview {
    dutiesToReview {
      ...StaffDutyFields
    }
  }
`;

export const REVIEW_STAFF_DUTY = gql`
  ${STAFF_DUTY_FIELDS}
  mutation ReviewStaffDuty($id: ID!, $verdict: DutyReviewVerdict!, $note: String) {
    reviewStaffDuty(id: $id, verdict: $verdict, note: $note) {
      ...StaffDutyFields
    }
  }
`;

export const GET_DUTY_POST_CODE = gql`
  query GetDutyPostCode($owner: ID!) {
    dutyPostCode(owner: $owner) {
      ownerId
      title
      location
      token
    }
  }
`;
