/** The assignment operations the teaching screens send: read, write, publish, close and list. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { Assignment } from '../types';
import {
  ASSIGNMENT_FIELDS,
  ASSIGNMENT_SUMMARY_FIELDS,
  GRADE_ENTRIES_ITEM_FIELDS,
  SUBMISSION_FIELDS,
} from './assignmentFragments';

export const GET_ASSIGNMENT: TypedDocumentNode<{ assignment: Assignment | null }, { id: string }> = gql`
  query GetAssignment($id: ID!) {
    assignment(id: $id) {
      ...AssignmentFields
      gradeEntries {
        ...GradeEntriesItemFields
      }
      submissions {
        ...SubmissionFields
      }
    }
  }
  ${ASSIGNMENT_FIELDS}
  ${GRADE_ENTRIES_ITEM_FIELDS}
  ${SUBMISSION_FIELDS}
`;

export interface UpdateAssignmentInput {
  id: string;
  title: string;
  description?: string;
  instructions: string[];
  dueDate?: string;
  totalPoints: number;
  allowLateSubmissions: boolean;
  allowResponses: boolean;
  questions: Array<Record<string, unknown>>;
}

export const UPDATE_ASSIGNMENT: TypedDocumentNode<
  { updateAssignment: Assignment | null },
  { input: UpdateAssignmentInput }
> = gql`
  mutation UpdateAssignment($input: UpdateAssignmentInput!) {
    updateAssignment(input: $input) {
      ...AssignmentFields
    }
  }
  ${ASSIGNMENT_FIELDS}
`;

type Summary = { [K in 'publishAssignment' | 'closeAssignment' | 'markAssignmentGraded']?: Assignment | null };

export const PUBLISH_ASSIGNMENT: TypedDocumentNode<Summary, { id: string }> = gql`
  mutation PublishAssignment($id: ID!) {
    publishAssignment(id: $id) {
      ...AssignmentSummaryFields
    }
  }
  ${ASSIGNMENT_SUMMARY_FIELDS}
`;

export const CLOSE_ASSIGNMENT: TypedDocumentNode<Summary, { id: string }> = gql`
  mutation CloseAssignment($id: ID!) {
    closeAssignment(id: $id) {
      ...AssignmentSummaryFields
    }
  }
  ${ASSIGNMENT_SUMMARY_FIELDS}
`;

export const MARK_ASSIGNMENT_GRADED: TypedDocumentNode<Summary, { id: string }> = gql`
  mutation MarkAssignmentGraded($id: ID!) {
    markAssignmentGraded(id: $id) {
      ...AssignmentSummaryFields
    }
  }
  ${ASSIGNMENT_SUMMARY_FIELDS}
`;

/** What the new-assignment form hands the page; the page adds the school and the teacher. */
export interface AssignmentPayload {
  title: string;
  assignmentType: string;
  status: 'DRAFT' | 'PUBLISHED';
  subject?: string;
  class?: string;
  term?: string;
  dueDate?: string;
  opensAt: string | null;
  weekNumber: number | null;
  instructions: string[];
  description?: string;
  allowLateSubmissions: boolean;
  allowResponses: boolean;
  totalPoints?: number;
  resources: Array<{ name: string; url: string }>;
  questions?: Array<Record<string, unknown>>;
}

export type CreateAssignmentInput = AssignmentPayload & { school: string; teacher: string };

export const CREATE_ASSIGNMENT: TypedDocumentNode<
  { createAssignment: Assignment | null },
  { input: CreateAssignmentInput }
> = gql`
  mutation CreateAssignment($input: CreateAssignmentInput!) {
    createAssignment(input: $input) {
      ...AssignmentFields
    }
  }
  ${ASSIGNMENT_FIELDS}
`;

export const DELETE_ASSIGNMENT: TypedDocumentNode<
  { deleteAssignment: { success: boolean; message?: string | null } | null },
  { id: string }
> = gql`
  mutation DeleteAssignment($id: ID!) {
    deleteAssignment(id: $id) {
      success
      message
    }
  }
`;

export const HARD_DELETE_ASSIGNMENT: TypedDocumentNode<
  { hardDeleteAssignment: { success: boolean; message?: string | null } | null },
  { id: string }
> = gql`
  mutation HardDeleteAssignment($id: ID!) {
    hardDeleteAssignment(id: $id) {
      success
      message
    }
  }
`;

export interface AssignmentQueryInput {
  class: string;
  subject?: string;
  dueDate: string;
  limit: number;
  page: number;
}

export const GET_CLASS_ASSIGNMENTS: TypedDocumentNode<
  {
    classAssignments: {
      total: number;
      page: number;
      limit: number;
      hasMore: boolean;
      items: Assignment[];
    } | null;
  },
  { input: AssignmentQueryInput }
> = gql`
  query GetClassAssignments($input: AssignmentQueryInput!) {
    classAssignments(input: $input) {
      ...AssignmentPageInfo
      items {
        ...AssignmentSummaryFields
      }
    }
  }
  fragment AssignmentPageInfo on AssignmentPageResult {
    total
    page
    limit
    hasMore
  }
  ${ASSIGNMENT_SUMMARY_FIELDS}
`;
