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

/** A link attached to an assignment, or a file a student handed in. */
export interface AssignmentResource {
  name?: string | null;
  url?: string | null;
  mimeType?: string | null;
  size?: number | null;
}

export interface AssignmentOption {
  option?: string | null;
  image?: string | null;
}

export type AssignmentQuestionType = 'MCQ' | 'ESSAY' | 'SHORT_ANSWER' | 'TRUE_FALSE';

/** One question of an assignment, in display order. */
export interface AssignmentQuestion {
  id: string;
  question: string;
  questionType: AssignmentQuestionType | string;
  difficulty?: string | null;
  /** An option is an object; older records may hold plain texts. */
  options?: Array<AssignmentOption | string> | null;
  /** MCQ: the correct option's text; TRUE_FALSE: "true" or "false"; otherwise the model answer. */
  answer?: string | null;
  explanation?: string | null;
  /** Kept as typed while a draft is edited, so an emptied field reads as not a number. */
  points?: number | string | null;
  image?: string | null;
  video?: string | null;
  section?: string | null;
  topic?: string | null;
}

export interface AssignmentPerson {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  studentId?: string | null;
  image?: string | null;
}

export interface AssignmentGradeEntry {
  id?: string | null;
  /** Set on an entry made on this computer; a server entry names its student. */
  studentId?: string | null;
  score?: number | null;
  maxScore?: number | null;
  percentage?: number | null;
  feedback?: string | null;
  gradedAt?: string | null;
  student?: AssignmentPerson | null;
  gradeId?: { id: string; percentage?: number | null } | null;
  gradedBy?: { id: string; firstName?: string | null; lastName?: string | null } | null;
}

export interface SubmissionComment {
  id?: string | null;
  body?: string | null;
  authorModel?: string | null;
  createdAt?: string | null;
}

export interface AssignmentSubmission {
  id: string;
  submittedAt?: string | number | null;
  isLate?: boolean | null;
  autoScore?: number | null;
  /** As the server sends it; compared without regard to letter case. */
  status?: string | null;
  teacherComment?: string | null;
  answers?: Record<string, string | null> | null;
  files?: AssignmentResource[] | null;
  studentId?: string | null;
  student?: AssignmentPerson | null;
  gradeId?: { id: string; percentage?: number | null } | null;
  comments?: SubmissionComment[] | null;
  createdAt?: string | null;
  updatedAt?: string | null;
}

/** An assignment as the server answers it and as `assignments_with_details` gives it back. */
export interface Assignment {
  id: string;
  title: string;
  assignmentType?: string | null;
  status?: string | null;
  description?: string | null;
  instructions?: string[] | null;
  dueDate?: string | number | null;
  opensAt?: string | number | null;
  allowResponses?: boolean | number | null;
  allowLateSubmissions?: boolean | number | null;
  totalPoints?: number | null;
  isGraded?: boolean | number | null;
  weekNumber?: number | null;
  createdAt?: string | null;
  updatedAt?: string | number | null;
  submissionCount?: number | null;
  gradedCount?: number | null;
  averageScore?: number | null;
  submissionRate?: number | null;
  isOverdue?: boolean | number | null;
  subject?: { id: string; name?: string | null } | null;
  subjectId?: string | null;
  classId?: string | null;
  class?: {
    id: string;
    section?: string | null;
    class?: { id?: string | null; name?: string | null; classNum?: number | null } | null;
  } | null;
  teacher?: { id: string; firstName?: string | null; lastName?: string | null; image?: string | null } | null;
  term?: { id: string; name?: string | null } | null;
  termId?: string | null;
  school?: { id: string; name?: string | null } | null;
  resources?: AssignmentResource[] | null;
  questions?: AssignmentQuestion[] | null;
  gradeEntries?: AssignmentGradeEntry[] | null;
  submissions?: AssignmentSubmission[] | null;
}

/** A student of the roster the Grades tab scores. */
export interface RosterStudent extends AssignmentPerson {
  subjectIds?: string[] | null;
}
