import { gql, type TypedDocumentNode } from '@apollo/client';

/** One of the signed-in teacher's question-bank actions, as the server logged it. */
export interface TeacherActivity {
  id: string;
  action: string;
  entity: string;
  description: string | null;
  createdAt: string;
}

export const ACTIVITY_LOG_LIMIT = 20;

export const GET_TEACHER_ACTIVITY_LOG: TypedDocumentNode<{ teacherActivityLog: TeacherActivity[] }, { limit: number }> =
  gql`
    query GetTeacherActivityLog($limit: Int) {
      teacherActivityLog(limit: $limit) {
        id
        action
        entity
        description
        createdAt
      }
    }
  `;
