import { gql, type TypedDocumentNode } from '@apollo/client';
import { CREATE_EXAM_SELECTION } from '@qen/contract';

export interface CreatedExam {
  id: string;
  name: string;
  eventId?: string | null;
  event?: ({ id: string } & Record<string, unknown>) | null;
  [field: string]: unknown;
}

export interface CreateExamInput {
  name: string;
  school: string;
  session: string;
  term: string;
  cass: string | null;
  examCategory: string;
  targetClass: number | null;
  event: { startDate: string; endDate: string };
  settings: unknown;
}

// The contract's text is one line of fields; GraphQL wants spaces, not commas, only by taste.
export const CREATE_EXAM: TypedDocumentNode<{ createExam: CreatedExam }, { input: CreateExamInput }> = gql(
  `mutation CreateExam($input: CreateExamInput!) { createExam(input: $input) { ${CREATE_EXAM_SELECTION} } }`,
);

export const DELETE_EXAM: TypedDocumentNode<
  { deleteExam: { success: boolean; message: string | null; id: string | null } },
  { id: string }
> = gql`
  mutation DeleteExam($id: ID!) {
    deleteExam(id: $id) {
      success
      message
      id
    }
  }
`;

export const UPDATE_ACTIVE_EXAM: TypedDocumentNode<
  { updateActiveExam: { id: string; name: string; acceptResponses: boolean; updatedAt: string } },
  { input: { id: string; status: boolean } }
> = gql`
  mutation UpdateActiveExam($input: UpdateActiveExamInput!) {
    updateActiveExam(input: $input) {
      id
      name
      acceptResponses
      updatedAt
    }
  }
`;
