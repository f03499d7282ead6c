import { gql, type TypedDocumentNode } from '@apollo/client';
import type { GetTeacherActivityLogQuery, GetTeacherActivityLogQueryVariables } from './teacherActivityLog.generated';

/** One of the signed-in teacher's question-bank actions, as the server logged it. */
export type TeacherActivity = GetTeacherActivityLogQuery['teacherActivityLog'][number];

export const ACTIVITY_LOG_LIMIT = 20;

export const GET_TEACHER_ACTIVITY_LOG: TypedDocumentNode<
  GetTeacherActivityLogQuery,
  GetTeacherActivityLogQueryVariables
> = gql`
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
