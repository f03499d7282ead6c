/** The lesson-note operations a teacher sends: write, change, delete a note and clear a flag. */
import { gql, type TypedDocumentNode } from '@apollo/client';
import type { LessonNote } from '../types';

export const LESSON_NOTE_FIELDS = gql`
  fragment LessonNoteFields on LessonNote {
    id
    weekNumber
    content
    attachment {
      url
      fileName
      kind
    }
    hasOpenFlag
    reviewStatus
    reviewNote
    submittedAt
    reviewedAt
    createdAt
    updatedAt
    classSection {
      id
      section
      class {
        id
        name
      }
    }
    subject {
      id
      name
    }
    term {
      id
      name
    }
    schemeOfWorkWeek {
      id
      weekNumber
    }
    flags {
      id
      comment
      flaggedBy
      flaggedAt
      resolved
    }
  }
`;

export interface CreateLessonNoteInput {
  school: string;
  classSection: string;
  subject: string;
  term: string;
  weekNumber?: number;
  content: string;
}

export const CREATE_LESSON_NOTE: TypedDocumentNode<
  { createLessonNote: LessonNote | null },
  { input: CreateLessonNoteInput }
> = gql`
  mutation CreateLessonNote($input: CreateLessonNoteInput!) {
    createLessonNote(input: $input) {
      ...LessonNoteFields
    }
  }
  ${LESSON_NOTE_FIELDS}
`;

export const UPDATE_LESSON_NOTE: TypedDocumentNode<
  { updateLessonNote: LessonNote | null },
  { input: { id: string; content: string } }
> = gql`
  mutation UpdateLessonNote($input: UpdateLessonNoteInput!) {
    updateLessonNote(input: $input) {
      ...LessonNoteFields
    }
  }
  ${LESSON_NOTE_FIELDS}
`;

export const DELETE_LESSON_NOTE: TypedDocumentNode<
  { deleteLessonNote: { success: boolean; message?: string | null; id?: string | null } | null },
  { id: string }
> = gql`
  mutation DeleteLessonNote($id: ID!) {
    deleteLessonNote(id: $id) {
      success
      message
      id
    }
  }
`;

export const RESOLVE_LESSON_NOTE_FLAG: TypedDocumentNode<
  { resolveLessonNoteFlag: LessonNote | null },
  { id: string; flagId: string }
> = gql`
  mutation ResolveLessonNoteFlag($id: ID!, $flagId: ID!) {
    resolveLessonNoteFlag(id: $id, flagId: $flagId) {
      ...LessonNoteFields
    }
  }
  ${LESSON_NOTE_FIELDS}
`;
