import { gql, type TypedDocumentNode } from '@apollo/client';

export interface SubjectAnswer {
  id: string;
  name?: string | null;
  category?: string | null;
  type?: string | null;
  school?: { id: string } | null;
  updatedAt?: string | null;
  _deleted?: boolean | null;
  deletedAt?: string | null;
}

export interface SubjectInput {
  name: string;
  category: string;
  type: string;
}

export interface AssignmentAnswer {
  id: string;
  classes?: number[] | null;
  teacher?: { id: string; firstName?: string | null; lastName?: string | null } | null;
  subject?: { id: string; name?: string | null } | null;
}

export interface Removal {
  success: boolean;
  message?: string | null;
}

export const CREATE_SUBJECT: TypedDocumentNode<
  { createSubject: SubjectAnswer | null },
  { input: SubjectInput & { school: string } }
> = gql`
  mutation CreateSubject($input: CreateSubjectInput!) {
    createSubject(input: $input) {
      id
      name
      category
      type
    }
  }
`;

export const UPDATE_SUBJECT: TypedDocumentNode<
  { updateSubject: SubjectAnswer | null },
  { input: SubjectInput & { id: string } }
> = gql`
  mutation UpdateSubject($input: UpdateSubjectInput!) {
    updateSubject(input: $input) {
      id
      name
      category
      type
    }
  }
`;

export const DELETE_SUBJECT: TypedDocumentNode<{ deleteSubject: Removal | null }, { id: string }> = gql`
  mutation DeleteSubject($id: ID!) {
    deleteSubject(id: $id) {
      success
      message
    }
  }
`;

export const GET_SUBJECT_DETAIL: TypedDocumentNode<{ subject: SubjectAnswer | null }, { id: string }> = gql`
  query GetSubjectDetail($id: ID!) {
    subject(id: $id) {
      id
      name
      category
      type
      school {
        id
      }
      updatedAt
      _deleted
      deletedAt
    }
  }
`;

export interface AssignmentInput {
  subject: string;
  teacher: string;
  school: string;
  classes: number[];
}

type AssignmentSide = 'teacher' | 'subject';

/** The subject page asks for the teacher of an assignment, the teacher's page for its subject. */
const SIDE_SELECTION: Record<AssignmentSide, string> = {
  teacher: 'teacher { id firstName lastName }',
  subject: 'subject { id name }',
};

type CreateAssignment = TypedDocumentNode<
  { createSubjectAssignment: AssignmentAnswer | null },
  { input: AssignmentInput }
>;
type UpdateAssignment = TypedDocumentNode<
  { updateSubjectAssignment: AssignmentAnswer | null },
  { input: { id: string; classes: number[] } }
>;

const createAssignment = (side: AssignmentSide): CreateAssignment =>
  gql(`mutation CreateSubjectAssignment($input: CreateSubjectAssignmentInput!) {
    createSubjectAssignment(input: $input) { id classes ${SIDE_SELECTION[side]} }
  }`);

const updateAssignment = (side: AssignmentSide): UpdateAssignment =>
  gql(`mutation UpdateSubjectAssignment($input: UpdateSubjectAssignmentInput!) {
    updateSubjectAssignment(input: $input) { id classes ${SIDE_SELECTION[side]} }
  }`);

export const CREATE_SUBJECT_ASSIGNMENT: Record<AssignmentSide, CreateAssignment> = {
  teacher: createAssignment('teacher'),
  subject: createAssignment('subject'),
};

export const UPDATE_SUBJECT_ASSIGNMENT: Record<AssignmentSide, UpdateAssignment> = {
  teacher: updateAssignment('teacher'),
  subject: updateAssignment('subject'),
};

export const DELETE_SUBJECT_ASSIGNMENT: TypedDocumentNode<{ deleteSubjectAssignment: Removal | null }, { id: string }> =
  gql`
    mutation DeleteSubjectAssignment($id: ID!) {
      deleteSubjectAssignment(id: $id) {
        success
        message
      }
    }
  `;
