/**
 * The rows of a student's grades page: one per grade record with its session, term, assessment and
 * score worked out, the filter choices, the filters, the sort, the summary figures and the CSV file.
 * Everything here is plain data so the page and its tests share it.
 */
import { gradeLetterFor, gradeLetters, type GradeSystem } from '@qen/contract';
import type { CsvColumn, CsvRow } from '@/core/ui/csv/csv';
import { refIdOf } from './midTermReport';

type Rec = Record<string, unknown>;

export const NO_VALUE = '—';

export interface GradeRow {
  id: string;
  /** Milliseconds of when the grade was recorded; 0 when the record has no valid date. */
  time: number;
  subject: string;
  assessment: string;
  weight: number | null;
  paper: string;
  sessionId: string;
  sessionYear: string;
  termId: string;
  termName: string;
  periodOrder: string;
  percentage: number | null;
  outOf: number | null;
  score: number | null;
  letter: string | null;
  questions: number | null;
  attempts: number | null;
  review: string;
  aiUsed: boolean;
  regradedAt: string | null;
  comment: string;
}

export interface GradeLookups {
  termsById: ReadonlyMap<string, Rec>;
  sessionsById: ReadonlyMap<string, Rec>;
  cassById: ReadonlyMap<string, Rec>;
  gradeSystem: GradeSystem | unknown;
}

const round1 = (n: number) => Math.round(n * 10) / 10;
const numberOrNull = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) ? value : null;
const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

/** A record marked deleted under any of the names the stores and the server use. */
export const isDeletedRecord = (record: Rec | null | undefined): boolean =>
  !!record && [record._deleted, record.deleted, record.Deleted].some((flag) => !!flag && flag !== '0');

/** FILL_IN_BLANK → "Fill in blank"; empty for nothing. */
export function humanise(value: unknown): string {
  const words = text(value).replace(/_/g, ' ').trim().toLowerCase();
  return words ? words.charAt(0).toUpperCase() + words.slice(1) : '';
}

/** Milliseconds of `createdAt`, else `updatedAt`; 0 when neither is a valid date. */
export function recordTime(record: Rec): number {
  for (const value of [record.createdAt, record.updatedAt]) {
    if (value === null || value === undefined || value === '') continue;
    const ms =
      typeof value === 'number' ? value : /^\d+$/.test(String(value)) ? Number(value) : Date.parse(String(value));
    if (Number.isFinite(ms) && ms > 0) return ms;
  }
  return 0;
}

export const REVIEW_LABELS: Readonly<Record<string, string>> = {
  APPROVED: 'Approved',
  PENDING: 'Needs review',
  EDITED: 'Edited',
};

export const reviewLabel = (status: string): string => REVIEW_LABELS[status] ?? humanise(status);

/** The session of a term, by its reference. */
export const sessionIdOfTerm = (term: Rec | null | undefined): string =>
  term ? (refIdOf(term.sessionId) ?? refIdOf(term.session) ?? '') : '';

/** Session year, term start and term name: the order of periods oldest first. */
export const periodOrderOf = (sessionYear: string, term: Rec | null | undefined): string =>
  [sessionYear, text(term?.start), text(term?.name)].join('|');

/** One row of the page from one grade record. */
export function gradeRowOf(record: Rec, lookups: GradeLookups): GradeRow {
  const subject = (record.subject as Rec | null) ?? null;
  const question = (record.question as Rec | null) ?? null;
  const cassId = refIdOf(record.cassId) ?? refIdOf(record.cass);
  const cass = cassId ? lookups.cassById.get(cassId) : undefined;
  const termId = refIdOf(record.termId) ?? refIdOf(record.term) ?? '';
  const term = termId ? lookups.termsById.get(termId) : undefined;
  const sessionId = term ? sessionIdOfTerm(term) : '';
  const session = sessionId ? lookups.sessionsById.get(sessionId) : undefined;
  const sessionYear = text(session?.year);
  const type = text(record.type);
  const isAssignment = type.toLowerCase() === 'assignment';
  const hasQuestionSet = !!(refIdOf(record.questionId) ?? refIdOf(question));
  const percentage = numberOrNull(record.percentage);
  // The letter is that of the percentage as shown (69.45 shows 69.5, an A), never of the raw figure.
  const shown = percentage === null ? null : round1(percentage);
  const outOf = isAssignment ? null : (numberOrNull(record.totalPoints) ?? numberOrNull(question?.totalPoints));
  const score = isAssignment
    ? numberOrNull(record.totalPoints)
    : percentage !== null && outOf !== null
      ? round1((percentage / 100) * outOf)
      : null;
  const letter = shown === null ? '' : gradeLetterFor(shown, lookups.gradeSystem);
  const review = text(record.reviewStatus) || 'APPROVED';
  return {
    id: text(record.id),
    time: recordTime(record),
    subject: text(subject?.name) || NO_VALUE,
    assessment: text(cass?.name) || humanise(type) || (hasQuestionSet ? 'Exam' : NO_VALUE),
    weight: numberOrNull(cass?.percentage),
    paper: humanise(question?.paper),
    sessionId,
    sessionYear,
    termId: term ? termId : '',
    termName: text(term?.name),
    periodOrder: periodOrderOf(sessionYear, term),
    percentage: shown,
    outOf,
    score,
    letter: letter || null,
    questions: numberOrNull(record.totalQuestions),
    attempts: numberOrNull(record.attempts),
    review,
    aiUsed: !!record.aiUsed && record.aiUsed !== '0',
    regradedAt: text(record.regradedAt) || null,
    comment: text(record.comment),
  };
}

/** Records by id, deleted ones left out. */
export function byId(records: readonly Rec[]): Map<string, Rec> {
  const map = new Map<string, Rec>();
  for (const record of records) if (record?.id && !isDeletedRecord(record)) map.set(String(record.id), record);
  return map;
}

// ---------------------------------------------------------------- filters

export interface GradeFilters {
  search: string;
  session: string;
  term: string;
  subject: string;
  assessment: string;
  review: string;
  letter: string;
  from: string;
  to: string;
}

export const NO_FILTERS: GradeFilters = {
  search: '',
  session: '',
  term: '',
  subject: '',
  assessment: '',
  review: '',
  letter: '',
  from: '',
  to: '',
};

export const anyFilterSet = (filters: GradeFilters) => Object.values(filters).some((value) => value !== '');

/** The local midnight starting a YYYY-MM-DD date, or the last millisecond of that day. */
function localDayBound(day: string, end: boolean): number | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  if (!match) return null;
  const [y, m, d] = [Number(match[1]), Number(match[2]) - 1, Number(match[3])];
  return end ? new Date(y, m, d, 23, 59, 59, 999).getTime() : new Date(y, m, d).getTime();
}

/** The rows that match every filter that is set. */
export function filterGradeRows(rows: readonly GradeRow[], filters: GradeFilters): GradeRow[] {
  const from = filters.from ? localDayBound(filters.from, false) : null;
  const to = filters.to ? localDayBound(filters.to, true) : null;
  const search = filters.search.trim().toLowerCase();
  return rows.filter((row) => {
    if (filters.session && row.sessionId !== filters.session) return false;
    if (filters.term && row.termId !== filters.term) return false;
    if (filters.subject && row.subject !== filters.subject) return false;
    if (filters.assessment && row.assessment !== filters.assessment) return false;
    if (filters.review && row.review !== filters.review) return false;
    if (filters.letter && row.letter !== filters.letter) return false;
    if (from !== null && row.time < from) return false;
    if (to !== null && row.time > to) return false;
    if (search) {
      const haystack = [row.subject, row.assessment, row.paper, row.termName, row.sessionYear, row.comment]
        .join(' ')
        .toLowerCase();
      if (!haystack.includes(search)) return false;
    }
    return true;
  });
}

export interface Choice {
  value: string;
  label: string;
}

/** Sessions to filter by: the stored ones and those met in the rows, newest year first. */
export function sessionChoices(sessions: readonly Rec[], rows: readonly GradeRow[]): Choice[] {
  const years = new Map<string, string>();
  for (const session of sessions) {
    if (!session?.id || isDeletedRecord(session)) continue;
    years.set(String(session.id), text(session.year));
  }
  for (const row of rows) if (row.sessionId && !years.has(row.sessionId)) years.set(row.sessionId, row.sessionYear);
  return [...years.entries()]
    .sort(([, a], [, b]) => (a < b ? 1 : a > b ? -1 : 0))
    .map(([value, year]) => ({ value, label: year || 'Unknown' }));
}

/**
 * The terms of one session: in the order of the session's own term list, terms it does not list
 * after them, ties by period order.
 */
export function termChoices(
  sessionId: string,
  terms: readonly Rec[],
  sessionsById: ReadonlyMap<string, Rec>,
  rows: readonly GradeRow[],
): Choice[] {
  if (!sessionId) return [];
  const session = sessionsById.get(sessionId);
  const year = text(session?.year);
  const found = new Map<string, { label: string; order: string }>();
  for (const term of terms) {
    if (!term?.id || isDeletedRecord(term) || sessionIdOfTerm(term) !== sessionId) continue;
    found.set(String(term.id), { label: text(term.name), order: periodOrderOf(year, term) });
  }
  for (const row of rows) {
    if (row.sessionId === sessionId && row.termId && !found.has(row.termId)) {
      found.set(row.termId, { label: row.termName, order: row.periodOrder });
    }
  }
  const listed = (Array.isArray(session?.termIds) ? (session.termIds as unknown[]) : []).map((t) => refIdOf(t));
  const position = (id: string) => {
    const at = listed.indexOf(id);
    return at < 0 ? Number.MAX_SAFE_INTEGER : at;
  };
  return [...found.entries()]
    .sort(([a, x], [b, y]) => position(a) - position(b) || (x.order < y.order ? -1 : x.order > y.order ? 1 : 0))
    .map(([value, { label }]) => ({ value, label: label || 'Unknown' }));
}

/** The distinct values of a text field of the rows, "—" left out, alphabetical. */
export function distinctChoices(rows: readonly GradeRow[], field: 'subject' | 'assessment'): string[] {
  const values = new Set(rows.map((row) => row[field]).filter((value) => value && value !== NO_VALUE));
  return [...values].sort((a, b) => a.localeCompare(b));
}

/** The letters the grade filter offers: the school's own, else the default A to F. */
export const letterChoices = (gradeSystem: unknown): string[] => gradeLetters(gradeSystem);

// ---------------------------------------------------------------- sort

export type GradeSortColumn =
  | 'Date'
  | 'Subject'
  | 'Assessment'
  | 'Session / Term'
  | 'Score'
  | '%'
  | 'Grade'
  | 'Questions'
  | 'Attempts'
  | 'Review'
  | 'Comment';

export interface GradeSort {
  column: GradeSortColumn;
  descending: boolean;
}

export const DEFAULT_SORT: GradeSort = { column: 'Date', descending: true };

const orNone = (n: number | null) => (n === null ? -1 : n);

const SORT_KEYS: Record<GradeSortColumn, (row: GradeRow) => number | string> = {
  Date: (row) => row.time,
  Subject: (row) => row.subject.toLowerCase(),
  Assessment: (row) => row.assessment.toLowerCase(),
  'Session / Term': (row) => row.periodOrder,
  Score: (row) => orNone(row.score),
  '%': (row) => orNone(row.percentage),
  Grade: (row) => orNone(row.percentage),
  Questions: (row) => orNone(row.questions),
  Attempts: (row) => orNone(row.attempts),
  Review: (row) => row.review,
  Comment: (row) => row.comment.toLowerCase(),
};

/** The rows in the chosen order; equal keys keep the newer row first, whichever the direction. */
export function sortGradeRows(rows: readonly GradeRow[], sort: GradeSort): GradeRow[] {
  const key = SORT_KEYS[sort.column];
  const sign = sort.descending ? -1 : 1;
  return rows
    .map((row) => ({ row, key: key(row) }))
    .sort((a, b) => {
      if (a.key < b.key) return -sign;
      if (a.key > b.key) return sign;
      return b.row.time - a.row.time;
    })
    .map(({ row }) => row);
}

/** Clicking a column: the same one turns round; another sorts by it, newest dates first, others ascending. */
export const nextSort = (current: GradeSort, column: GradeSortColumn): GradeSort =>
  current.column === column ? { column, descending: !current.descending } : { column, descending: column === 'Date' };

// ---------------------------------------------------------------- summary

export interface GradeSummary {
  countLabel: string;
  count: number;
  average: string;
  highest: string;
  lowest: string;
}

export function gradeSummary(shown: readonly GradeRow[], all: number, filtered: boolean): GradeSummary {
  const percentages = shown.map((row) => row.percentage).filter((p): p is number => p !== null);
  const figure = (n: number) => `${round1(n)}%`;
  const none = percentages.length === 0;
  return {
    countLabel: filtered ? `Grades shown of ${all}` : 'Grades',
    count: shown.length,
    average: none ? NO_VALUE : figure(percentages.reduce((sum, p) => sum + p, 0) / percentages.length),
    highest: none ? NO_VALUE : figure(Math.max(...percentages)),
    lowest: none ? NO_VALUE : figure(Math.min(...percentages)),
  };
}

// ---------------------------------------------------------------- CSV

export const GRADE_CSV_FILE = 'student-grades.csv';

export const GRADE_CSV_COLUMNS: readonly CsvColumn[] = [
  ['date', 'Date'],
  ['subject', 'Subject'],
  ['assessment', 'Assessment'],
  ['paper', 'Paper'],
  ['session', 'Session'],
  ['term', 'Term'],
  ['score', 'Score'],
  ['outOf', 'Out of'],
  ['percentage', 'Percentage'],
  ['grade', 'Grade'],
  ['questions', 'Questions'],
  ['attempts', 'Attempts'],
  ['review', 'Review'],
  ['aiMarked', 'AI marked'],
  ['comment', 'Comment'],
].map(([key, label]) => ({ key, label }));

/** One line of the file per row, the date as the UTC day of when the grade was recorded. */
export function gradeCsvRows(rows: readonly GradeRow[]): CsvRow[] {
  return rows.map((row) => ({
    date: row.time ? new Date(row.time).toISOString().slice(0, 10) : '',
    subject: row.subject,
    assessment: row.assessment,
    paper: row.paper,
    session: row.sessionYear,
    term: row.termName,
    score: row.score,
    outOf: row.outOf,
    percentage: row.percentage,
    grade: row.letter,
    questions: row.questions,
    attempts: row.attempts,
    review: reviewLabel(row.review),
    aiMarked: row.aiUsed ? 'Yes' : 'No',
    comment: row.comment,
  }));
}
