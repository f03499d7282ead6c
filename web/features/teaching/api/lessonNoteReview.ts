/** The administrator's lesson-note operations: the lists to review, flags, approval and sending back. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { LessonNote } from '../types';
import { LESSON_NOTE_FIELDS } from './lessonNotes';

/** The server filters of a review list; each is sent only when set. */
export interface LessonNoteFilters {
  reviewStatus?: string;
  hasOpenFlag?: boolean;
  teacher?: string;
  subject?: string;
  term?: string;
}

export interface LessonNoteQueryInput extends LessonNoteFilters {
  limit: number;
  sortBy: 'updatedAt';
  sortOrder: 'ASC' | 'DESC';
}

const LESSON_NOTE_PAGE_INFO = gql`
  fragment LessonNotePageInfo on LessonNotePageResult {
    total
    page
    limit
    hasMore
  }
`;

export const GET_LESSON_NOTES: TypedDocumentNode<
  { lessonNotes: { total: number; items: LessonNote[] | null } | null },
  { input: LessonNoteQueryInput }
> = gql`
  query GetLessonNotes($input: LessonNoteQueryInput!) {
    lessonNotes(input: $input) {
      ...LessonNotePageInfo
      items {
        ...LessonNoteFields
      }
    }
  }
  ${LESSON_NOTE_PAGE_INFO}
  ${LESSON_NOTE_FIELDS}
`;

export interface FlagLessonNoteInput {
  id: string;
  comment: string;
  flaggedById: string;
  flaggedByModel: string;
}

export const FLAG_LESSON_NOTE: TypedDocumentNode<
  { flagLessonNote: LessonNote | null },
  { input: FlagLessonNoteInput }
> = gql`
  mutation FlagLessonNote($input: FlagLessonNoteInput!) {
    flagLessonNote(input: $input) {
      ...LessonNoteFields
    }
  }
  ${LESSON_NOTE_FIELDS}
`;

export const APPROVE_LESSON_NOTES: TypedDocumentNode<{ approveLessonNotes: LessonNote[] | null }, { ids: string[] }> =
  gql`
    mutation ApproveLessonNotes($ids: [ID!]!) {
      approveLessonNotes(ids: $ids) {
        ...LessonNoteFields
      }
    }
    ${LESSON_NOTE_FIELDS}
  `;

export const RETURN_LESSON_NOTE: TypedDocumentNode<
  { returnLessonNote: LessonNote | null },
  { id: string; note: string }
> = gql`
  mutation ReturnLessonNote($id: ID!, $note: String!) {
    returnLessonNote(id: $id, note: $note) {
      ...LessonNoteFields
    }
  }
  ${LESSON_NOTE_FIELDS}
`;
