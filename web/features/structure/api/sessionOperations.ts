import { gql, type TypedDocumentNode } from '@apollo/client';
import { LIST_SELECTIONS } from '@qen/contract';

/** A session as the list answers it; the mutations answer the same without `schoolId`. */
const SESSION_RECORD = LIST_SELECTIONS.sessions;
const SESSION_ANSWER = SESSION_RECORD.replace(/,\s*schoolId\b/, '');
const TERM_ANSWER =
  'cass {id, name, percentage, dueDate}, end, holidays {endDate, id, startDate, title}, id, name, session {id}, start';

type Row = Record<string, unknown> & { id: string };

export interface DeleteAnswer {
  success: boolean;
  message: string | null;
  id: string | null;
}

export interface SessionInput {
  id: string;
  description?: string | null;
  currentTerm?: number | null;
  isActive?: boolean | null;
  year?: number | null;
}

export const GET_SESSIONS: TypedDocumentNode<
  { sessions: { items: Row[]; total: number; page: number; limit: number } },
  { input: { school: string } }
> = gql(
  `query GetSessions($input: SessionQueryInput) { sessions(input: $input) { items { ${SESSION_RECORD} } total page limit } }`,
);

export const CREATE_SESSION: TypedDocumentNode<
  { createSession: Row },
  { input: { school: string; year: number; description: string; system?: unknown } }
> = gql(`mutation createSession($input: CreateSessionInput!) { createSession(input: $input) { ${SESSION_ANSWER} } }`);

export const SESSION_UPDATE: TypedDocumentNode<{ sessionUpdate: Row }, { input: SessionInput }> = gql(
  `mutation sessionUpdate($input: UpdateSessionInput!) { sessionUpdate(input: $input) { ${SESSION_ANSWER} } }`,
);

export const DELETE_SESSION: TypedDocumentNode<{ deleteSession: DeleteAnswer }, { id: string }> = gql(
  'mutation deleteSession($id: ID!) { deleteSession(id: $id) { success message id } }',
);

export const CREATE_TERM: TypedDocumentNode<{ createTerm: Row }, { input: Record<string, unknown> }> = gql(
  `mutation createTerm($input: CreateTermInput!) { createTerm(input: $input) { ${TERM_ANSWER} } }`,
);

export const TERM_UPDATE: TypedDocumentNode<{ termUpdate: Row }, { input: Record<string, unknown> }> = gql(
  `mutation termUpdate($input: UpdateTermInput!) { termUpdate(input: $input) { ${TERM_ANSWER} } }`,
);

export const DELETE_TERM: TypedDocumentNode<{ deleteTerm: DeleteAnswer }, { id: string }> = gql(
  'mutation deleteTerm($id: ID!) { deleteTerm(id: $id) { success message id } }',
);
