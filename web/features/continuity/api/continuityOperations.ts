/** The continuity operations: access, incidents, the checklist template and the school's own steps. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { ContinuityAccess, Incident, SchoolChecklistItem, StartInput, TemplateKind, UpdateInput } from '../types';

const INCIDENT_FIELDS = gql`
  fragment ContinuityIncidentFields on ContinuityIncidentView {
    id
    kinds
    kindLabels
    title
    status
    statusLabel
    startedAt
    startedByName
    recoveringAt
    closedAt
    closedByName
    summary
    openRecoveryItems
    version
    updatedAt
    affected {
      classSections
      staff
      devices
      classSectionNames
      staffPeople {
        id
        name
      }
    }
    checklist {
      key
      label
      phase
      kind
      link
      done
      doneAt
      doneByName
      note
      changedAt
    }
    log {
      id
      kind
      text
      byName
      deviceAt
      receivedAt
      writtenOffline
    }
  }
`;

export const MY_CONTINUITY_ACCESS: TypedDocumentNode<{ myContinuityAccess: ContinuityAccess }> = gql`
  query MyContinuityAccess {
    myContinuityAccess {
      canManage
      isAdmin
    }
  }
`;

export const CONTINUITY_INCIDENTS: TypedDocumentNode<
  { continuityIncidents: Incident[] },
  { status?: string | null; limit?: number }
> = gql`
  query ContinuityIncidents($status: ContinuityStatus, $limit: Int) {
    continuityIncidents(status: $status, limit: $limit) {
      ...ContinuityIncidentFields
    }
  }
  ${INCIDENT_FIELDS}
`;

export const CONTINUITY_CHECKLIST_TEMPLATE: TypedDocumentNode<{ continuityChecklistTemplate: TemplateKind[] }> = gql`
  query ContinuityChecklistTemplate {
    continuityChecklistTemplate {
      kind
      label
      items {
        key
        label
        phase
        kind
        link
        done
      }
    }
  }
`;

export const CONTINUITY_CHECKLIST_ITEMS: TypedDocumentNode<{ continuityChecklistItems: SchoolChecklistItem[] }> = gql`
  query ContinuityChecklistItems {
    continuityChecklistItems {
      id
      kind
      phase
      label
      order
    }
  }
`;

type IncidentAnswer<K extends string> = Record<K, Incident>;

export const START_CONTINUITY_INCIDENT: TypedDocumentNode<
  IncidentAnswer<'startContinuityIncident'>,
  { input: StartInput }
> = gql`
  mutation StartContinuityIncident($input: StartContinuityIncidentInput!) {
    startContinuityIncident(input: $input) {
      ...ContinuityIncidentFields
    }
  }
  ${INCIDENT_FIELDS}
`;

export const UPDATE_CONTINUITY_INCIDENT: TypedDocumentNode<
  IncidentAnswer<'updateContinuityIncident'>,
  { id: string; input: UpdateInput }
> = gql`
  mutation UpdateContinuityIncident($id: ID!, $input: UpdateContinuityIncidentInput!) {
    updateContinuityIncident(id: $id, input: $input) {
      ...ContinuityIncidentFields
    }
  }
  ${INCIDENT_FIELDS}
`;

export const ADD_CONTINUITY_NOTE: TypedDocumentNode<
  IncidentAnswer<'addContinuityNote'>,
  { id: string; text: string; kind?: string }
> = gql`
  mutation AddContinuityNote($id: ID!, $text: String!, $kind: ContinuityLogKind) {
    addContinuityNote(id: $id, text: $text, kind: $kind) {
      ...ContinuityIncidentFields
    }
  }
  ${INCIDENT_FIELDS}
`;

export const SET_CONTINUITY_CHECKLIST_ITEM: TypedDocumentNode<
  IncidentAnswer<'setContinuityChecklistItem'>,
  { id: string; key: string; done: boolean; note?: string | null }
> = gql`
  mutation SetContinuityChecklistItem($id: ID!, $key: String!, $done: Boolean!, $note: String) {
    setContinuityChecklistItem(id: $id, key: $key, done: $done, note: $note) {
      ...ContinuityIncidentFields
    }
  }
  ${INCIDENT_FIELDS}
`;

export const ADD_CONTINUITY_CHECKLIST_ITEM: TypedDocumentNode<
  IncidentAnswer<'addContinuityChecklistItem'>,
  { id: string; label: string; phase: string }
> = gql`
  mutation AddContinuityChecklistItem($id: ID!, $label: String!, $phase: ContinuityPhase!) {
    addContinuityChecklistItem(id: $id, label: $label, phase: $phase) {
      ...ContinuityIncidentFields
    }
  }
  ${INCIDENT_FIELDS}
`;

export const SET_CONTINUITY_STATUS: TypedDocumentNode<
  IncidentAnswer<'setContinuityStatus'>,
  { id: string; status: string; summary?: string | null }
> = gql`
  mutation SetContinuityStatus($id: ID!, $status: ContinuityStatus!, $summary: String) {
    setContinuityStatus(id: $id, status: $status, summary: $summary) {
      ...ContinuityIncidentFields
    }
  }
  ${INCIDENT_FIELDS}
`;

export const SAVE_CONTINUITY_CHECKLIST_ITEM: TypedDocumentNode<
  { saveContinuityChecklistItem: SchoolChecklistItem },
  { input: Omit<SchoolChecklistItem, 'id'> & { id: string | null } }
> = gql`
  mutation SaveContinuityChecklistItem($input: ContinuityChecklistItemInput!) {
    saveContinuityChecklistItem(input: $input) {
      id
      kind
      phase
      label
      order
    }
  }
`;

export const DELETE_CONTINUITY_CHECKLIST_ITEM: TypedDocumentNode<
  { deleteContinuityChecklistItem: boolean },
  { id: string }
> = gql`
  mutation DeleteContinuityChecklistItem($id: ID!) {
    deleteContinuityChecklistItem(id: $id)
  }
`;
