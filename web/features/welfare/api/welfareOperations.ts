/** The welfare desks' server operations: sick-bay visits and support requests, kept on the server only. */
import { gql } from '@apollo/client';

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

export const HEALTH_VISITS = gql`
  query HealthVisits($from: DateTime, $to: DateTime, $search: String) {
    healthVisits(from: $from, to: $to, search: $search) {
      ...HealthVisitFields
    }
  }
  ${HEALTH_VISIT_FIELDS}
`;

export const SAVE_HEALTH_VISIT = gql`
  mutation SaveHealthVisit($id: ID, $input: HealthVisitInput!) {
    saveHealthVisit(id: $id, input: $input) {
      ...HealthVisitFields
    }
  }
  ${HEALTH_VISIT_FIELDS}
`;

export const DELETE_HEALTH_VISIT = gql`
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

export const SUPPORT_REQUESTS = gql`
  query SupportRequests($status: String) {
    supportRequests(status: $status) {
      ...SupportRequestFields
    }
  }
  ${SUPPORT_REQUEST_FIELDS}
`;

export const SAVE_SUPPORT_REQUEST = gql`
  mutation SaveSupportRequest($id: ID, $input: SupportRequestInput!) {
    saveSupportRequest(id: $id, input: $input) {
      ...SupportRequestFields
    }
  }
  ${SUPPORT_REQUEST_FIELDS}
`;

export const DELETE_SUPPORT_REQUEST = gql`
  mutation DeleteSupportRequest($id: ID!) {
    deleteSupportRequest(id: $id)
  }
`;

export interface HealthVisit {
  id: string;
  patientType: string;
  patientName: string;
  classLabel?: string | null;
  visitedAt?: string | null;
  complaint: string;
  temperature?: number | null;
  treatment?: string | null;
  medication?: string | null;
  outcome: string;
  guardianNotified: boolean;
  notes?: string | null;
  recordedByName?: string | null;
  [field: string]: unknown;
}

export interface SupportAssignee {
  id: string;
  kind: string;
  name: string;
  detail?: string | null;
}

export interface SupportRequest {
  id: string;
  title: string;
  description?: string | null;
  category: string;
  priority: string;
  location?: string | null;
  requestedFor?: string | null;
  status: string;
  assignedTo?: SupportAssignee | null;
  resolution?: string | null;
  resolvedAt?: string | null;
  loggedByName?: string | null;
  createdAt?: string | null;
  [field: string]: unknown;
}
