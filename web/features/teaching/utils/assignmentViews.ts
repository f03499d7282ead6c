/**
 * The class page's day of assignments and the student page's list: the chosen day's bounds in
 * local time, the class view's due label, a row as the class view shows it, and a student's
 * submission state and score.
 */
import { DAY_MS } from '@qen/contract';
import type { Assignment, AssignmentGradeEntry, AssignmentSubmission } from '../types';
import { parsed } from './adminAssignments';
import { readDateMs, studentIdOf, toIsoDateTime } from './assignments';

export type DayChoice = 'today' | 'yesterday' | 'tomorrow' | 'custom';

const pad = (n: number) => String(n).padStart(2, '0');

/** A local date as year-month-day text. */
export const localDayText = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;

/** Local midnight of the chosen day: today, yesterday, tomorrow, or the custom day when one is set. */
export function chosenDay(choice: DayChoice, custom: string, now = new Date()): Date {
  if (choice === 'custom' && /^\d{4}-\d{2}-\d{2}$/.test(custom)) {
    const [y, m, d] = custom.split('-').map(Number);
    return new Date(y, m - 1, d);
  }
  const shift = choice === 'yesterday' ? -1 : choice === 'tomorrow' ? 1 : 0;
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + shift);
}

/**
 * The day's bounds as ISO text: its local midnight and the next day's (a calendar step, so a day
 * of 23 or 25 hours keeps its own length).
 */
export function dayBounds(day: Date): { from: string; until: string } {
  const next = new Date(day.getFullYear(), day.getMonth(), day.getDate() + 1);
  return { from: day.toISOString(), until: next.toISOString() };
}

/** The class view's read of one local day, narrowed to one subject when one is chosen. */
export function classDayWhere(sectionId: string, dayText: string, subject: string) {
  const { from, until } = dayBounds(chosenDay('custom', dayText));
  const clause = ['class_id = ?', 'due_date >= ?', 'due_date < ?', ...(subject ? ['subject_id = ?'] : [])];
  return { clause: clause.join(' AND '), params: [sectionId, from, until, ...(subject ? [subject] : [])] };
}

/** "Wed, 10 Mar 2031" */
export const dayLabel = (day: Date) =>
  new Intl.DateTimeFormat('en-GB', { weekday: 'short', day: '2-digit', month: 'short', year: 'numeric' }).format(day);

/** The class view's due label: "Due in 3d", "Due tomorrow", "Due today", "Overdue yesterday", "2d overdue". */
export function classDueLabel(dueDate: unknown, now = Date.now()): string {
  const due = readDateMs(dueDate);
  if (due === null) return '';
  const days = Math.round((due - now) / DAY_MS) || 0;
  if (days < -1) return `${Math.abs(days)}d overdue`;
  if (days === -1) return 'Overdue yesterday';
  if (days === 0) return 'Due today';
  if (days === 1) return 'Due tomorrow';
  return `Due in ${days}d`;
}

type ClassRef = { id?: string; section?: string | null; class?: { name?: string | null } | null } | null;

/** A row of the class view: its class with a display name, its due date as ISO text, its type. */
export function classRowOf(row: Assignment & { type?: string | null }) {
  const klass = parsed<NonNullable<ClassRef>>(row.class);
  const name = klass?.class?.name ?? '';
  const section = klass?.section ?? '';
  return {
    ...row,
    subject: parsed<Assignment['subject']>(row.subject),
    teacher: parsed<Assignment['teacher']>(row.teacher),
    class: klass ? { ...klass, displayName: [name, section].filter(Boolean).join(' ') } : null,
    dueDate: toIsoDateTime(row.dueDate),
    assignmentType: row.assignmentType || row.type || null,
    gradeEntries: parsed<AssignmentGradeEntry[]>(row.gradeEntries) ?? [],
    submissions: parsed<AssignmentSubmission[]>(row.submissions) ?? [],
  } as Assignment & { class: (NonNullable<ClassRef> & { displayName: string }) | null };
}

/** Overdue in the class table: the server's flag, or published with the due date passed. */
export function classRowOverdue(a: Assignment, now = Date.now()): boolean {
  if (a.isOverdue === true || a.isOverdue === 1) return true;
  const due = readDateMs(a.dueDate);
  return a.status === 'PUBLISHED' && due !== null && now > due;
}

/** The score's colour: green from 80 %, amber from 60 %, red below. */
export const scoreColour = (percentage: number) =>
  percentage >= 80 ? '#059669' : percentage >= 60 ? '#D97706' : '#DC2626';

/** "Multiple Choice"-style type text: underscores as spaces, camel case split, each word capitalised. */
export function typeLabel(type: unknown): string {
  const text = String(type ?? '')
    .replace(/_/g, ' ')
    .replace(/([a-z])([A-Z])/g, '$1 $2')
    .toLowerCase()
    .trim();
  return text ? text.replace(/\b\w/g, (c) => c.toUpperCase()) : '—';
}

export interface StudentRowState {
  chip: { label: string; tone: 'ok' | 'info' | 'bad' | 'plain' };
  score: string;
  percentage: number | null;
}

const entryFor = <T extends { studentId?: string | null; student?: { id?: string | null } | null }>(
  items: readonly T[] | null | undefined,
  studentId: string,
) => (items ?? []).find((item) => studentIdOf(item as AssignmentGradeEntry) === studentId) ?? null;

/** The student's state on one assignment: the submission chip and the score text. */
export function studentRowState(a: Assignment, studentId: string, now = Date.now()): StudentRowState {
  const entry = entryFor(parsed<AssignmentGradeEntry[]>(a.gradeEntries), studentId);
  const submission = entryFor(parsed<AssignmentSubmission[]>(a.submissions), studentId);
  const rawMax = Number(entry?.maxScore ?? a.totalPoints ?? 100);
  const max = Number.isFinite(rawMax) ? rawMax : 100;
  let percentage: number | null = null;
  if (entry) {
    if (entry.percentage != null && Number.isFinite(Number(entry.percentage))) percentage = Number(entry.percentage);
    else if (max !== 0 && entry.score != null) percentage = (Number(entry.score) / max) * 100;
  }
  const submitted = !!submission && String(submission.status ?? '').toLowerCase() !== 'pending';
  const due = readDateMs(a.dueDate);
  const overdue = !submitted && !entry && due !== null && now > due;
  const chip: StudentRowState['chip'] = entry
    ? { label: 'Graded', tone: 'ok' }
    : submitted
      ? { label: submission?.isLate ? 'Submitted late' : 'Submitted', tone: 'info' }
      : overdue
        ? { label: 'Overdue', tone: 'bad' }
        : { label: 'Not submitted', tone: 'plain' };
  const score = entry ? `${entry.score} / ${max} (${percentage === null ? '—' : `${Math.round(percentage)}%`})` : '—';
  return { chip, score, percentage };
}

/** The card's score for one student: the percentage of the total (100 when none), or null. */
export function cardScore(a: Assignment, studentId: string | null | undefined) {
  if (!studentId) return null;
  const entry = entryFor(parsed<AssignmentGradeEntry[]>(a.gradeEntries), studentId);
  const total = Number(a.totalPoints ?? 100);
  if (!entry || entry.score == null || !total) return null;
  const percentage = Math.round((Number(entry.score) / total) * 100);
  return { percentage, score: Number(entry.score), total, colour: scoreColour(percentage) };
}

/** The student's submission on the assignment, or null. */
export const submissionOf = (a: Assignment, studentId: string | null | undefined) =>
  studentId ? entryFor(parsed<AssignmentSubmission[]>(a.submissions), studentId) : null;

/** Local due-date text that does not read shows as "—": numeric day, short month and year. */
export function studentDueText(value: unknown): string {
  const ms = readDateMs(value);
  return ms === null
    ? '—'
    : new Date(ms).toLocaleDateString(undefined, { day: 'numeric', month: 'short', year: 'numeric' });
}
