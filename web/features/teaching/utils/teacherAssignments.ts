/** The rules of the teacher's assignment list: counts, rosters, offline records and marks, the submissions' figures. */
import type { CreateAssignmentInput } from '../api/assignments';
import type { Assignment, AssignmentGradeEntry, AssignmentSubmission } from '../types';
import { isOverdue, maxScoreOf, rosterOf, studentIdOf } from './assignments';

/** A mark the grades modal sends. */
export interface NewEntry {
  studentId: string;
  score: number;
  maxScore: number;
  feedback?: string;
}

/**
 * The local record of an assignment made without the server: the form's fields, its references as
 * ids, and the times it was made.
 */
export function offlineAssignmentOf(input: CreateAssignmentInput, id: string, now: string): Partial<Assignment> {
  const { school, teacher, class: classId, subject, term, ...fields } = input;
  return {
    ...fields,
    id,
    schoolId: school,
    teacherId: teacher,
    classId: classId ?? null,
    subjectId: subject ?? null,
    termId: term ?? null,
    createdAt: now,
    updatedAt: now,
  } as Partial<Assignment>;
}

/** The marks with each new one over the same student's fields, or added with the time it was given. */
export function withOfflineEntries(
  entries: readonly AssignmentGradeEntry[] | null | undefined,
  added: readonly NewEntry[],
  now: string,
): AssignmentGradeEntry[] {
  const list = [...(entries ?? [])];
  for (const entry of added) {
    const at = list.findIndex((e) => studentIdOf(e) === entry.studentId);
    if (at >= 0) list[at] = { ...list[at], ...entry };
    else list.push({ ...entry, gradedAt: now });
  }
  return list;
}

/** The marks of the filled rows of the grades modal; rows without a score are skipped. */
export function entriesOf(
  rows: ReadonlyArray<{ studentId: string; score: string; feedback: string }>,
  maxScore: number,
): NewEntry[] {
  return rows
    .filter((row) => row.score.trim() !== '' && Number.isFinite(Number(row.score)))
    .map((row) => ({
      studentId: row.studentId,
      score: Number(row.score),
      maxScore,
      ...(row.feedback.trim() ? { feedback: row.feedback } : {}),
    }));
}

/**
 * Why the filled scores cannot be saved, or null: each must lie from 0 to the assignment's total.
 * Offline nothing else checks them, and a mark the server refuses would only fail later, in the sync.
 */
export function scoresProblem(rows: ReadonlyArray<{ score: string }>, maxScore: number): string | null {
  const outOfRange = rows.some((row) => {
    if (row.score.trim() === '') return false;
    const score = Number(row.score);
    return !(score >= 0 && score <= maxScore);
  });
  return outOfRange ? `Each score must be from 0 to ${maxScore}.` : null;
}

/** The published, draft and overdue counts of the loaded assignments. */
export function statusCounts(assignments: readonly Assignment[], now = Date.now()) {
  return {
    published: assignments.filter((a) => a.status === 'PUBLISHED').length,
    draft: assignments.filter((a) => a.status === 'DRAFT').length,
    overdue: assignments.filter((a) => isOverdue(a, now)).length,
  };
}

type StudentRow = {
  id: string;
  classId?: string | null;
  class?: { id?: string | null } | string | null;
  subjectIds?: string[] | null;
};

const sectionOf = (student: StudentRow) =>
  student.classId ?? (typeof student.class === 'string' ? student.class : (student.class?.id ?? null));

/** The students an assignment is marked for: its section's, who take its subject. */
export function classRosterOf<T extends StudentRow>(students: readonly T[], assignment: Assignment): T[] {
  const sectionId = assignment.class?.id ?? assignment.classId ?? null;
  const subjectId = assignment.subject?.id ?? assignment.subjectId ?? null;
  return rosterOf(
    students.filter((s) => sectionId && sectionOf(s) === sectionId),
    subjectId,
  );
}

/** The submissions modal's figures: submitted (not pending), graded, and the average in percent or "—". */
export function submissionFigures(assignment: Assignment) {
  const entries = assignment.gradeEntries ?? [];
  const submissions: AssignmentSubmission[] = assignment.submissions ?? [];
  const total = maxScoreOf(assignment);
  const sum = entries.reduce((acc, e) => acc + (Number(e.score) || 0), 0);
  return {
    submitted: submissions.filter((s) => String(s.status ?? '').toUpperCase() !== 'PENDING').length,
    graded: entries.length,
    average: entries.length ? `${Math.round((sum / entries.length / total) * 1000) / 10}%` : '—',
  };
}
