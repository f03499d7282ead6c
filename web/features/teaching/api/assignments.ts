/** The assignment operations the teaching screens send, with the fragments they share. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { Assignment, AssignmentGradeEntry, AssignmentSubmission } from '../types';

export const ASSIGNMENT_FIELDS = gql`
  fragment AssignmentFields on Assignment {
    id
    title
    assignmentType
    status
    description
    dueDate
    opensAt
    allowLateSubmissions
    allowResponses
    totalPoints
    isGraded
    createdAt
    updatedAt
    weekNumber
    submissionCount
    gradedCount
    averageScore
    submissionRate
    isOverdue
    subject {
      id
      name
    }
    classId
    teacher {
      id
      firstName
      lastName
    }
    term {
      id
      name
    }
    school {
      id
      name
    }
    resources {
      name
      url
      mimeType
      size
    }
    questions {
      id
      question
      questionType
      difficulty
      points
      answer
      explanation
      options {
        option
        image
      }
      image
      video
      section
      topic
    }
  }
`;

export const ASSIGNMENT_SUMMARY_FIELDS = gql`
  fragment AssignmentSummaryFields on Assignment {
    id
    title
    assignmentType
    status
    dueDate
    opensAt
    totalPoints
    isGraded
    updatedAt
    weekNumber
    submissionCount
    gradedCount
    averageScore
    isOverdue
    subject {
      id
      name
    }
    class {
      id
      section
      class {
        id
        name
        classNum
      }
    }
    teacher {
      id
      firstName
      lastName
    }
    term {
      id
      name
    }
  }
`;

const ENTRY_SELECTION = `
    id
    score
    maxScore
    percentage
    feedback
    gradedAt
    student {
      id
      firstName
      lastName
      studentId
      image
    }
    gradeId {
      id
    }
    gradedBy {
      id
      firstName
      lastName
    }
`;

export const GRADE_ENTRY_FIELDS = gql`
  fragment GradeEntryFields on AssignmentGradeEntry {
    ${ENTRY_SELECTION}
  }
`;

export const GRADE_ENTRIES_ITEM_FIELDS = gql`
  fragment GradeEntriesItemFields on AssignmentGradeEntriesItem {
    ${ENTRY_SELECTION}
  }
`;

export const SUBMISSION_FIELDS = gql`
  fragment SubmissionFields on AssignmentSubmissionsItem {
    id
    submittedAt
    isLate
    autoScore
    status
    teacherComment
    answers
    files {
      name
      url
      mimeType
      size
    }
    student {
      id
      firstName
      lastName
      studentId
    }
    gradeId {
      id
      percentage
    }
    comments {
      id
      body
      authorModel
      createdAt
    }
    createdAt
    updatedAt
  }
`;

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
