/** The operations that grade an assignment's work: grade entries, and comments on a submission. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { AssignmentGradeEntry, AssignmentSubmission } from '../types';
import { GRADE_ENTRY_FIELDS, SUBMISSION_FIELDS } from './assignmentFragments';

export interface GradeEntryInput {
  studentId: string;
  score: number;
  maxScore: number;
  feedback?: string;
  termId?: string;
  subjectId?: string;
}

export const UPSERT_GRADE_ENTRY: TypedDocumentNode<
  { upsertGradeEntry: AssignmentGradeEntry | null },
  { assignmentId: string; entry: GradeEntryInput }
> = gql`
  mutation UpsertGradeEntry($assignmentId: ID!, $entry: GradeEntryInput!) {
    upsertGradeEntry(assignmentId: $assignmentId, entry: $entry) {
      ...GradeEntryFields
    }
  }
  ${GRADE_ENTRY_FIELDS}
`;

export const BULK_UPSERT_GRADE_ENTRIES: TypedDocumentNode<
  { bulkUpsertGradeEntries: AssignmentGradeEntry[] | null },
  { assignmentId: string; entries: GradeEntryInput[] }
> = gql`
  mutation BulkUpsertGradeEntries($assignmentId: ID!, $entries: [GradeEntryInput!]!) {
    bulkUpsertGradeEntries(assignmentId: $assignmentId, entries: $entries) {
      ...GradeEntryFields
    }
  }
  ${GRADE_ENTRY_FIELDS}
`;

export const COMMENT_ON_SUBMISSION: TypedDocumentNode<
  { commentOnSubmission: AssignmentSubmission | null },
  { input: { assignmentId: string; submissionId: string; body: string } }
> = gql`
  mutation CommentOnSubmission($input: CommentOnSubmissionInput!) {
    commentOnSubmission(input: $input) {
      ...SubmissionFields
    }
  }
  ${SUBMISSION_FIELDS}
`;

export const SET_SUBMISSION_TEACHER_COMMENT: TypedDocumentNode<
  { setSubmissionTeacherComment: AssignmentSubmission | null },
  { assignmentId: string; submissionId: string; comment: string }
> = gql`
  mutation SetSubmissionTeacherComment($assignmentId: ID!, $submissionId: ID!, $comment: String!) {
    setSubmissionTeacherComment(assignmentId: $assignmentId, submissionId: $submissionId, comment: $comment) {
      ...SubmissionFields
    }
  }
  ${SUBMISSION_FIELDS}
`;
