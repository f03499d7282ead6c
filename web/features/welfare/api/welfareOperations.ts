/** The welfare desks' server operations: sick-bay visits and support requests, kept on the server only. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type {
  DeleteHealthVisitMutation,
  DeleteHealthVisitMutationVariables,
  DeleteSupportRequestMutation,
  DeleteSupportRequestMutationVariables,
  HealthVisitFieldsFragment,
  HealthVisitsQuery,
  HealthVisitsQueryVariables,
  SaveHealthVisitMutation,
  SaveHealthVisitMutationVariables,
  SaveSupportRequestMutation,
  SaveSupportRequestMutationVariables,
  SupportRequestFieldsFragment,
  SupportRequestsQuery,
  SupportRequestsQueryVariables,
} from './welfareOperations.generated';

export const HEALTH_VISIT_FIELDS = gql`
  fragment HealthVisitFields on HealthVisit {
    id
    patientType
    patientName
    classLabel
    visitedAt
    complaint
    temperature
    treatment
    medication
    outcome
    guardianNotified
    notes
    recordedByName
  }
`;

export const HEALTH_VISITS: TypedDocumentNode<HealthVisitsQuery, HealthVisitsQueryVariables> = gql`
  query HealthVisits($from: DateTime, $to: DateTime, $search: String) {
    healthVisits(from: $from, to: $to, search: $search) {
      ...HealthVisitFields
    }
  }
  ${HEALTH_VISIT_FIELDS}
`;

export const SAVE_HEALTH_VISIT: TypedDocumentNode<SaveHealthVisitMutation, SaveHealthVisitMutationVariables> = gql`
  mutation SaveHealthVisit($id: ID, $input: HealthVisitInput!) {
    saveHealthVisit(id: $id, input: $input) {
      ...HealthVisitFields
    }
  }
  ${HEALTH_VISIT_FIELDS}
`;

export const DELETE_HEALTH_VISIT: TypedDocumentNode<DeleteHealthVisitMutation, DeleteHealthVisitMutationVariables> =
  gql`
    mutation DeleteHealthVisit($id: ID!) {
      deleteHealthVisit(id: $id)
    }
  `;

export const SUPPORT_REQUEST_FIELDS = gql`
  fragment SupportRequestFields on SupportRequest {
    id
    title
    description
    category
    priority
    location
    requestedFor
    status
    assignedTo {
      id
      kind
      name
      detail
    }
    resolution
    resolvedAt
    loggedByName
    createdAt
  }
`;

export const SUPPORT_REQUESTS: TypedDocumentNode<SupportRequestsQuery, SupportRequestsQueryVariables> = gql`
  query SupportRequests($status: String) {
    supportRequests(status: $status) {
      ...SupportRequestFields
    }
  }
  ${SUPPORT_REQUEST_FIELDS}
`;

export const SAVE_SUPPORT_REQUEST: TypedDocumentNode<SaveSupportRequestMutation, SaveSupportRequestMutationVariables> =
  gql`
    mutation SaveSupportRequest($id: ID, $input: SupportRequestInput!) {
      saveSupportRequest(id: $id, input: $input) {
        ...SupportRequestFields
      }
    }
    ${SUPPORT_REQUEST_FIELDS}
  `;

export const DELETE_SUPPORT_REQUEST: TypedDocumentNode<
  DeleteSupportRequestMutation,
  DeleteSupportRequestMutationVariables
> = gql`
  mutation DeleteSupportRequest($id: ID!) {
    deleteSupportRequest(id: $id)
  }
`;

export type HealthVisit = HealthVisitFieldsFragment;
export type SupportRequest = SupportRequestFieldsFragment;
export type SupportAssignee = NonNullable<SupportRequest['assignedTo']>;
