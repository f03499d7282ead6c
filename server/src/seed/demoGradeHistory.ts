/**
 * A few students' week-by-week grades, so a student's grades page and progress tracker open on a
 * history that moves: a class test each school week of the fifteen before this one (back across the
 * holiday into last session's third term), in the report subjects in turn, and an assignment every
 * third week. Each grade carries the term its day falls in and a time on that day. This week stays
 * empty: its reports are the class pages' to generate from what the teachers record.
 */
import { DAY_MS } from '@qen/contract';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

/** A term's id with its first and last day, "YYYY-MM-DD". */
export interface DemoHistoryTerm {
  termId: string;
  from: string;
  to: string;
}

export interface DemoGradeHistoryPlace {
  studentIds: readonly string[];
  subjectIds: readonly string[];
  /** Every term a school week may fall in, in any order. */
  terms: readonly DemoHistoryTerm[];
  today: Date;
  random: () => number;
}

export const HISTORY_WEEKS = 15;
const ASSIGNMENT_POINTS = 10;
const TEST_POINTS = 20;
const COMMENTS = ['Neat working.', 'Check your units.', 'Well argued, "mostly"', 'Revise, then retry, please.', null];

/** The Wednesdays (10:00 UTC) of the school weeks before this one, oldest first. */
export function schoolWeeks(terms: readonly DemoHistoryTerm[], today: Date, count: number) {
  const midnight = Date.UTC(today.getUTCFullYear(), today.getUTCMonth(), today.getUTCDate());
  const monday = midnight - ((today.getUTCDay() + 6) % 7) * DAY_MS;
  const weeks: Array<{ at: number; termId: string }> = [];
  // Two years of weeks back is more than any school calendar needs to yield `count`.
  for (let w = 1; weeks.length < count && w < 104; w += 1) {
    const at = monday - w * 7 * DAY_MS + 2 * DAY_MS + 10 * 3_600_000;
    const day = new Date(at).toISOString().slice(0, 10);
    const term = terms.find((t) => t.from <= day && day <= t.to);
    if (term) weeks.unshift({ at, termId: term.termId });
  }
  return weeks;
}

/** Seeds the history; gives the number of grades made. */
export function seedDemoGradeHistory(put: Put, place: DemoGradeHistoryPlace): number {
  const { studentIds, subjectIds, terms, today, random } = place;
  const weeks = schoolWeeks(terms, today, HISTORY_WEEKS);
  let made = 0;
  studentIds.forEach((studentId, s) => {
    const level = 52 + s * 9;
    weeks.forEach(({ at, termId }, w) => {
      const subjectId = subjectIds[(w + s) % subjectIds.length];
      // Each student drifts up a little over the weeks, with a week's ups and downs.
      const percentage = Math.max(0, Math.min(100, Math.round((level + w * 0.8 + (random() - 0.5) * 16) * 10) / 10));
      const createdAt = new Date(at).toISOString();
      put('grade_records', {
        studentId,
        subjectId,
        termId,
        type: 'CLASS_TEST',
        attempts: 1,
        percentage,
        totalPoints: TEST_POINTS,
        totalQuestions: 10,
        comment: COMMENTS[(w + s) % COMMENTS.length],
        aiUsed: w % 4 === 1,
        reviewStatus: 'APPROVED',
        createdAt,
      });
      made += 1;
      if (w % 3 !== 2) return;
      const earned = Math.round(ASSIGNMENT_POINTS * (level / 100 + (random() - 0.5) * 0.2));
      put('grade_records', {
        studentId,
        subjectId: subjectIds[(w + s + 1) % subjectIds.length],
        termId,
        type: 'assignment',
        percentage: Math.max(0, Math.min(100, earned * (100 / ASSIGNMENT_POINTS))),
        totalPoints: Math.max(0, Math.min(ASSIGNMENT_POINTS, earned)),
        reviewStatus: 'APPROVED',
        createdAt: new Date(at + 2 * DAY_MS).toISOString(),
      });
      made += 1;
    });
  });
  return made;
}
