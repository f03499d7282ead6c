/** The records of the teaching area as the server sends them and as the local stores keep them. */

/** An administrator's comment on a lesson note. */
export interface LessonNoteFlag {
  id: string;
  comment?: string | null;
  flaggedBy?: unknown;
  flaggedAt?: string | null;
  resolved?: boolean | null;
}

export interface LessonNoteAttachment {
  url?: string | null;
  fileName?: string | null;
  /** "PDF" is a PDF file; any other value is shown as a Word file. */
  kind?: string | null;
}

/** A lesson note as the server answers it (`LessonNoteFields`). */
export interface LessonNote {
  id: string;
  /** Null for the note of the whole term. */
  weekNumber?: number | null;
  content?: string | null;
  attachment?: LessonNoteAttachment | null;
  hasOpenFlag?: boolean | null;
  reviewStatus?: string | null;
  reviewNote?: string | null;
  submittedAt?: string | null;
  reviewedAt?: string | null;
  createdAt?: string | null;
  updatedAt?: string | null;
  classSection?: {
    id: string;
    section?: string | null;
    class?: { id?: string | null; name?: string | null } | null;
  } | null;
  subject?: { id: string; name?: string | null } | null;
  term?: { id: string; name?: string | null } | null;
  schemeOfWorkWeek?: { id: string; weekNumber?: number | null } | null;
  flags?: LessonNoteFlag[] | null;
}

/** A lesson note as `lesson_notes` gives it back: references as ids. */
export interface LocalLessonNote {
  id: string;
  schoolId?: string | null;
  teacherId?: string | null;
  classSectionId?: string | null;
  subjectId?: string | null;
  termId?: string | null;
  schemeOfWorkWeekId?: string | null;
  weekNumber?: number | null;
  content?: string | null;
  attachment?: LessonNoteAttachment | null;
  flags?: LessonNoteFlag[] | null;
  hasOpenFlag?: number | boolean | null;
  updatedAt?: string | null;
  createdAt?: string | null;
}

/** One week of a scheme of work as a teacher may fill it from a lesson note. */
export interface SchemeFillWeek {
  weekNumber: number;
  topicTitle?: string | null;
  objective?: string | null;
  needsTopic: boolean;
  needsObjective: boolean;
  editable: boolean;
}

/** How far the scheme of one subject, class level and term can be filled. */
export interface SchemeFillStatus {
  schemeId?: string | null;
  status?: string | null;
  editable: boolean;
  /** Why nothing can be filled, or null. */
  note?: string | null;
  totalWeeks: number;
  weeks: SchemeFillWeek[];
}

/** A week's scheme-of-work text handed over from a note. */
export interface SchemeFillText {
  weekNumber: number;
  topic: string;
  objective: string;
}

export interface FillSchemeResult {
  filled: number[];
  skipped: Array<{ weekNumber: number; reason: string }>;
  status: SchemeFillStatus | null;
}

/** A class section a teacher may choose for a subject. */
export interface TeachingSectionOption {
  id: string;
  /** The class name and section letter: "JSS 1 A". */
  name: string;
  classGrade: number;
}

export interface TeachingTerm {
  id: string;
  name?: string | null;
  start?: string | null;
  end?: string | null;
}

/** What a new note carries; an existing note's save carries only `id` and `content`. */
export type LessonNoteDraft =
  | { id: string; content: string }
  | {
      school: string;
      classSection: string;
      subject: string;
      term: string;
      schemeOfWorkWeek?: string | null;
      weekNumber?: number;
      content: string;
    };
