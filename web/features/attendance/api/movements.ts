import { gql } from '@apollo/client';

const MOVEMENT_REQUEST_FIELDS = gql`
  fragment MovementRequestFields on MovementRequest {
    id
    kind
    status
    reason
    leaveAt
    returnBy
    staffId
    staffName
    staffType
    movementLogId
    movementEvent
    movementAt
    reviewNote
    reviewedAt
    reviewedByName
    createdAt
    canReview
  }
`;

export const GET_MY_MOVEMENT_LOGS = gql`
  query GetMyMovementLogs($input: StaffMovementLogQueryInput!) {
    getStaffMovementLogs(input: $input) {
      items {
        id
        date
        eventType
        timestamp
        location {
          latitude
          longitude
        }
        distance
        duringSchoolHours
        action
        excuseReason
        reasonAddedAt
        approvalRequest {
          id
          kind
          status
          reviewNote
          reviewedByName
        }
        notes
      }
      total
    }
  }
`;

export const GET_SCHOOL_MOVEMENT_LOGS = gql`
  query GetSchoolMovementLogs($input: StaffMovementLogQueryInput!) {
    getSchoolMovementLogs(input: $input) {
      items {
        id
        date
        eventType
        timestamp
        distance
        action
        excuseReason
        approvalRequest {
          id
          kind
          status
        }
        staff {
          id
          firstName
          lastName
          staffType
        }
      }
      total
    }
  }
`;

export const MY_MOVEMENT_REQUESTS = gql`
  ${MOVEMENT_REQUEST_FIELDS}
  query MyMovementRequests($status: MovementRequest_Status_Enum, $limit: Int) {
    myMovementRequests(status: $status, limit: $limit) {
      ...MovementRequestFields
    }
  }
`;

export const SCHOOL_MOVEMENT_REQUESTS = gql`
  ${MOVEMENT_REQUEST_FIELDS}
  query SchoolMovementRequests($status: MovementRequest_Status_Enum, $page: Int, $limit: Int) {
    schoolMovementRequests(status: $status, page: $page, limit: $limit) {
      items {
        ...MovementRequestFields
      }
      total
      hasMore
    }
  }
`;

export const SET_MOVEMENT_REASON = gql`
  ${MOVEMENT_REQUEST_FIELDS}
  mutation SetMovementReason($logId: ID!, $reason: String!, $requestApproval: Boolean) {
    setMovementReason(logId: $logId, reason: $reason, requestApproval: $requestApproval) {
      id
      excuseReason
      reasonAddedAt
      approvalRequest {
        ...MovementRequestFields
      }
    }
  }
`;

export const REQUEST_MOVEMENT_PERMISSION = gql`
  ${MOVEMENT_REQUEST_FIELDS}
  mutation RequestMovementPermission($input: RequestMovementPermissionInput!) {
    requestMovementPermission(input: $input) {
      ...MovementRequestFields
    }
  }
`;

export const CANCEL_MOVEMENT_REQUEST = gql`
  ${MOVEMENT_REQUEST_FIELDS}
  mutation CancelMovementRequest($id: ID!) {
    cancelMovementRequest(id: $id) {
      ...MovementRequestFields
    }
  }
`;

export const REVIEW_MOVEMENT_REQUEST = gql`
  ${MOVEMENT_REQUEST_FIELDS}
  mutation ReviewMovementRequest($id: ID!, $approve: Boolean!, $note: String) {
    reviewMovementRequest(id: $id, approve: $approve, note: $note) {
      ...MovementRequestFields
    }
  }
`;
