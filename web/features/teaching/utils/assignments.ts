/**
 * The small rules every assignment screen shares: reading the server's dates, the due and opening
 * labels, the status badges, finding a student's mark or submission, the local copy of an answer,
 * the question input, and taking text colours out of rich text shown on the page's background.
 */
import { DAY_MS } from '@qen/contract';
import { readDateMs, toIsoDateTime } from '@/core/format/serverTime';
import type { Assignment, AssignmentGradeEntry, AssignmentQuestion, AssignmentSubmission } from '../types';

// Every assignment screen reads the server's dates through these.
export { readDateMs, toIsoDateTime };

/** The record to keep locally for an assignment the server answered: its dates as ISO text. */
export function toLocalAssignment<T extends Partial<Assignment>>(assignment: T): T {
  return {
    ...assignment,
    dueDate: toIsoDateTime(assignment.dueDate),
    opensAt: toIsoDateTime(assignment.opensAt),
    updatedAt: toIsoDateTime(assignment.updatedAt),
  };
}

/** "Due in 2d", "Due tomorrow", "Due today", "3d overdue", or "—" without a due date. */
export function formatDueLabel(dueDate: unknown, now = Date.now()): string {
  const due = readDateMs(dueDate);
  if (due === null) return '—';
  // Math.round takes -0.5 up to -0, which reads as today.
  const days = Math.round((due - now) / DAY_MS) || 0;
  if (days < 0) return `${Math.abs(days)}d overdue`;
  if (days === 0) return 'Due today';
  if (days === 1) return 'Due tomorrow';
  return `Due in ${days}d`;
}

const OPENS_DAY = new Intl.DateTimeFormat('en-GB', { weekday: 'short', day: 'numeric', month: 'short' });
const OPENS_TIME = new Intl.DateTimeFormat('en-GB', { hour: '2-digit', minute: '2-digit' });

/** "Opens Mon 5 Jan, 09:00" for an opening time still ahead; nothing otherwise. */
export function formatOpensLabel(opensAt: unknown, now = Date.now()): string {
  const opens = readDateMs(opensAt);
  if (opens === null || opens <= now) return '';
  const at = new Date(opens);
  return `Opens ${OPENS_DAY.format(at)}, ${OPENS_TIME.format(at)}`;
}

const SHORT_DATE = new Intl.DateTimeFormat('en-GB', { day: '2-digit', month: 'short', year: 'numeric' });

/** "05 Jan 2031", or "—" without a date; a value that does not read is shown as it came. */
export function shortDate(value: unknown): string {
  if (value === null || value === undefined || value === '') return '—';
  const ms = readDateMs(value);
  return ms === null ? String(value) : SHORT_DATE.format(new Date(ms));
}

/** Overdue as the lists show it: published, with a due date that has passed. */
export function isOverdue(assignment: Pick<Assignment, 'status' | 'dueDate'>, now = Date.now()): boolean {
  const due = readDateMs(assignment.dueDate);
  return assignment.status === 'PUBLISHED' && due !== null && now > due;
}

export interface Badge {
  label: string;
  color: string;
}

const OTHER_COLOUR = '#64748B';

export const ASSIGNMENT_STATUS_BADGES: Readonly<Record<string, Badge>> = {
  DRAFT: { label: 'Draft', color: '#D97706' },
  PUBLISHED: { label: 'Published', color: '#2563EB' },
  CLOSED: { label: 'Closed', color: '#64748B' },
  ARCHIVED: { label: 'Archived', color: '#94A3B8' },
};

/** Keyed by the lower-case word: the server decides the letter case of submission statuses. */
export const SUBMISSION_STATUS_BADGES: Readonly<Record<string, Badge>> = {
  pending: { label: 'Not submitted', color: '#94A3B8' },
  submitted: { label: 'Submitted', color: '#2563EB' },
  graded: { label: 'Graded', color: '#059669' },
  returned: { label: 'Returned', color: '#7C3AED' },
};

/** The badge of an assignment status; another value shows as itself in grey. */
export function assignmentStatusBadge(status: unknown): Badge {
  const text = status === null || status === undefined ? '' : String(status);
  return ASSIGNMENT_STATUS_BADGES[text] ?? { label: text, color: OTHER_COLOUR };
}

/** The badge of a submission status in any letter case; another value shows as itself in grey. */
export function submissionStatusBadge(status: unknown): Badge {
  const text = status === null || status === undefined ? '' : String(status);
  return SUBMISSION_STATUS_BADGES[text.toLowerCase()] ?? { label: text, color: OTHER_COLOUR };
}

/** Whether a submission's status says graded, in any letter case. */
export const isGradedStatus = (status: unknown) => String(status ?? '').toLowerCase() === 'graded';

export const ASSIGNMENT_TYPES = ['HOMEWORK', 'MCQ', 'ESSAY', 'ACTIVITY', 'FILEUPLOAD', 'PROJECT'] as const;

const TYPE_ICONS: Readonly<Record<string, string>> = {
  HOMEWORK: '📚',
  MCQ: '📝',
  ESSAY: '✍️',
  ACTIVITY: '🎯',
  FILEUPLOAD: '📎',
  PROJECT: '🏗️',
};

export const assignmentTypeIcon = (type: unknown) => TYPE_ICONS[String(type)] ?? '📄';

/** The most an assignment is marked out of: its total points, 100 without them. */
export function maxScoreOf(assignment: Pick<Assignment, 'totalPoints'>): number {
  const total = Number(assignment.totalPoints);
  return assignment.totalPoints === null || assignment.totalPoints === undefined || !Number.isFinite(total)
    ? 100
    : total;
}

/** The student a mark or submission is for: its studentId, else its student's id. */
export const studentIdOf = (item: Pick<AssignmentGradeEntry, 'studentId' | 'student'>): string | null =>
  item.studentId || item.student?.id || null;

/** The marks by student. */
export function gradeMapOf(entries: readonly AssignmentGradeEntry[] | null | undefined) {
  const map = new Map<string, AssignmentGradeEntry>();
  for (const entry of entries ?? []) {
    const id = studentIdOf(entry);
    if (id) map.set(id, entry);
  }
  return map;
}

/** The marks with `entry` in place of the same student's, or added. */
export function withEntry(entries: readonly AssignmentGradeEntry[] | null | undefined, entry: AssignmentGradeEntry) {
  const list = [...(entries ?? [])];
  const at = list.findIndex((e) => studentIdOf(e) === studentIdOf(entry));
  if (at >= 0) list[at] = entry;
  else list.push(entry);
  return list;
}

/**
 * The submissions with each of the given students' marked graded (unless they already are) and
 * linked to the student's grade.
 */
export function markSubmissionsGraded(
  submissions: readonly AssignmentSubmission[] | null | undefined,
  entries: readonly AssignmentGradeEntry[],
): AssignmentSubmission[] {
  const byStudent = gradeMapOf(entries);
  return (submissions ?? []).map((submission) => {
    const id = studentIdOf(submission);
    const entry = id ? byStudent.get(id) : undefined;
    if (!entry || isGradedStatus(submission.status)) return submission;
    return { ...submission, status: 'graded', gradeId: entry.gradeId ?? submission.gradeId ?? null };
  });
}

/** The text of an option, which may be an object or, in older records, plain text. */
export const optionText = (option: unknown): string =>
  typeof option === 'string' ? option : String((option as { option?: unknown } | null)?.option ?? '');

/** A question as the server's question input takes it; empty optional fields are left out. */
export function toAssignmentQuestionInput(question: AssignmentQuestion, { omitEmptyDifficulty = false } = {}) {
  const filled = (name: 'image' | 'video' | 'section' | 'topic' | 'difficulty' | 'explanation') => {
    const value = question[name];
    return typeof value === 'string' && value ? { [name]: value } : {};
  };
  return {
    ...(question.id ? { id: question.id } : {}),
    question: question.question,
    questionType: question.questionType,
    ...(omitEmptyDifficulty ? filled('difficulty') : { difficulty: question.difficulty ?? null }),
    options: (question.options ?? []).map((option) => {
      const image = typeof option === 'string' ? '' : (option?.image ?? '');
      return { option: optionText(option), ...(image ? { image } : {}) };
    }),
    answer: question.answer ?? '',
    ...(omitEmptyDifficulty ? filled('explanation') : { explanation: question.explanation ?? '' }),
    points: Number(question.points ?? 1),
    ...filled('image'),
    ...filled('video'),
    ...filled('section'),
    ...filled('topic'),
  };
}

const STYLE_ATTRIBUTE = /\sstyle\s*=\s*(?:"([^"]*)"|'([^']*)')/gi;
const FONT_TAG = /<font\b[^>]*>/gi;
const FONT_COLOUR = /\scolor\s*=\s*(?:"[^"]*"|'[^']*'|[^\s>]+)/gi;

const propertyOf = (declaration: string) => declaration.split(':')[0].trim().toLowerCase();

/**
 * Rich text without its text colours, so it reads on the page's background: every `color`
 * declaration goes, text on a background of its own gets dark text, an emptied style attribute
 * goes, and so does the colour of a font tag.
 */
export function stripTextColours(html: string | null | undefined): string {
  if (!html) return '';
  return html
    .replace(STYLE_ATTRIBUTE, (_whole, doubled: string | undefined, single: string | undefined) => {
      const quote = doubled !== undefined ? '"' : "'";
      const kept = (doubled ?? single ?? '')
        .split(';')
        .map((d) => d.trim())
        .filter((d) => d && propertyOf(d) !== 'color');
      if (kept.some((d) => ['background', 'background-color'].includes(propertyOf(d)))) kept.push('color: #0f172a');
      return kept.length ? ` style=${quote}${kept.join('; ')}${quote}` : '';
    })
    .replace(FONT_TAG, (tag) => tag.replace(FONT_COLOUR, ''));
}

/**
 * The students a class section's assignment is marked for: those who take its subject. A student
 * whose record names no subjects at all is kept, as nothing says they skip this one.
 */
export function rosterOf<T extends { subjectIds?: string[] | null; subjects?: unknown }>(
  students: readonly T[],
  subjectId: string | null,
): T[] {
  return students.filter((student) => {
    const ids = Array.isArray(student.subjectIds)
      ? student.subjectIds
      : Array.isArray(student.subjects)
        ? student.subjects
        : [];
    if (!subjectId || ids.length === 0) return true;
    return ids.some((s) => (typeof s === 'string' ? s : (s as { id?: string } | null)?.id) === subjectId);
  });
}
