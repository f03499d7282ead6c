import { gql, type TypedDocumentNode } from '@apollo/client';
import type { DisciplinaryRecord, RecordValues } from '../utils/discipline';

type Input = { input: Record<string, unknown> };

export const CREATE_DISCIPLINARY_RECORD: TypedDocumentNode<
  { createDisciplinaryRecord: { id: string; title: string; status: string } | null },
  { input: RecordValues & { school: string } }
> = gql`
  mutation CreateDisciplinaryRecord($input: CreateDisciplinaryRecordInput!) {
    createDisciplinaryRecord(input: $input) {
      id
      title
      status
    }
  }
`;

export const UPDATE_DISCIPLINARY_RECORD: TypedDocumentNode<
  { updateDisciplinaryRecord: { id: string; status: string } | null },
  Input
> = gql`
  mutation UpdateDisciplinaryRecord($input: UpdateDisciplinaryRecordInput!) {
    updateDisciplinaryRecord(input: $input) {
      id
      status
      resolution
      parentNotified
    }
  }
`;

export const DELETE_DISCIPLINARY_RECORD: TypedDocumentNode<
  { deleteDisciplinaryRecord: { success: boolean; message: string | null; id: string | null } | null },
  { id: string }
> = gql`
  mutation DeleteDisciplinaryRecord($id: ID!) {
    deleteDisciplinaryRecord(id: $id) {
      success
      message
      id
    }
  }
`;

export interface IncidentAcknowledgment {
  role: string;
  name?: string | null;
  at?: string | null;
  note?: string | null;
}

export const INCIDENT_ACKNOWLEDGMENTS: TypedDocumentNode<
  { disciplinaryRecord: { id: string; acknowledgments: IncidentAcknowledgment[] | null } | null },
  { id: string }
> = gql`
  query IncidentAcknowledgments($id: ID!) {
    disciplinaryRecord(id: $id) {
      id
      acknowledgments {
        role
        name
        at
        note
      }
    }
  }
`;

export const ACKNOWLEDGE_INCIDENT: TypedDocumentNode<
  { acknowledgeIncident: IncidentAcknowledgment | null },
  { id: string; note?: string | null }
> = gql`
  mutation AcknowledgeIncident($id: ID!, $note: String) {
    acknowledgeIncident(id: $id, note: $note) {
      role
      name
      at
      note
    }
  }
`;

export const SEND_NOTIFICATION: TypedDocumentNode<{ sendNotification: { id: string } | null }, Input> = gql`
  mutation SendNotification($input: SendNotificationInput!) {
    sendNotification(input: $input) {
      id
    }
  }
`;

export const GET_SCHOOL_HOUSES: TypedDocumentNode<
  {
    schoolHouses: Array<{ id: string; name: string; color?: string | null; motto?: string | null }> | null;
    houseStandings: Array<Record<string, unknown>> | null;
  },
  { schoolId: string }
> = gql`
  query GetSchoolHouses($schoolId: ID!) {
    schoolHouses(schoolId: $schoolId) {
      id
      name
      color
      motto
    }
    houseStandings(schoolId: $schoolId) {
      id
      rank
      name
      memberCount
      memberXp
      housePoints
      total
    }
  }
`;

export const GET_GAMIFICATION_SETTINGS: TypedDocumentNode<
  { gamificationSettings: { enabled: boolean; disciplinaryHousePointsEnabled: boolean } | null },
  { schoolId: string }
> = gql`
  query GetGamificationSettings($schoolId: ID!) {
    gamificationSettings(schoolId: $schoolId) {
      enabled
      disciplinaryHousePointsEnabled
      updatedAt
    }
  }
`;

export const AWARD_HOUSE_POINTS: TypedDocumentNode<
  { awardHousePoints: { id: string } | null },
  { schoolId: string; houseId: string; amount: number; reason: string }
> = gql`
  mutation AwardHousePoints($schoolId: ID!, $houseId: ID!, $amount: Int!, $reason: String!) {
    awardHousePoints(schoolId: $schoolId, houseId: $houseId, amount: $amount, reason: $reason) {
      id
    }
  }
`;

export interface DisciplinaryRecordQueryInput {
  limit: number;
  class?: string;
  student?: string;
  term?: string;
  category?: string;
  severity?: string;
}

/** The read-only views' list: a teacher's answer holds only the students of the class they lead. */
export const TEACHER_DISCIPLINARY_RECORDS: TypedDocumentNode<
  { disciplinaryRecords: { total: number; hasMore: boolean; items: DisciplinaryRecord[] } | null },
  { input: DisciplinaryRecordQueryInput }
> = gql`
  query TeacherDisciplinaryRecords($input: DisciplinaryRecordQueryInput!) {
    disciplinaryRecords(input: $input) {
      total
      hasMore
      items {
        id
        date
        title
        category
        severity
        description
        actionTaken
        resolution
        status
        witnesses
        parentNotified
        parentNotifiedAt
        createdAt
        student {
          id
          firstName
          lastName
        }
        term {
          id
          name
        }
      }
    }
  }
`;
