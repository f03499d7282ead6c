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

/** What the import of an uploaded file sends: its weeks, or its whole text as one note for the term. */
export interface ImportLessonNotesInput {
  classSections: string[];
  subject: string;
  term: string;
  attachment: { url: string; fileName: string; kind: string | null };
  weeks?: Array<{
    weekNumber: number;
    content: string;
    assignment?: {
      title: string;
      questions: Array<{ question: string; questionType: string; options: string[] }>;
    };
  }>;
  termContent?: string;
  overwrite: boolean;
}

export interface ImportLessonNotesAnswer {
  skipped?: number | null;
  assignmentsCreated?: number | null;
  assignmentsSkipped?: number | null;
  assignmentNote?: string | null;
  saved?: LessonNote[] | null;
}

export const IMPORT_LESSON_NOTES: TypedDocumentNode<
  { importLessonNotes: ImportLessonNotesAnswer | null },
  { input: ImportLessonNotesInput }
> = gql`
  mutation ImportLessonNotes($input: ImportLessonNotesInput!) {
    importLessonNotes(input: $input) {
      skipped
      assignmentsCreated
      assignmentsSkipped
      assignmentNote
      saved {
        ...LessonNoteFields
      }
    }
  }
  ${LESSON_NOTE_FIELDS}
`;
