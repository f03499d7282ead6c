/**
 * The CASS entry sheet's grid as plain data: reading a typed cell, the marks and percentages a cell
 * shows and stores, the rows built from the server's answer, which rows are locked, what a save
 * sends and what a fill from assignments changes. The screen and the score-sheet exports share it.
 */
import { computeCassTotal, type CassGrade, type CassScorePolicy } from '@qen/contract';
import { formatPersonName, type PersonLike } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';

export type CassStatus = 'ABSENT' | 'EXCUSED';

/** How a status shows in a cell and in the exports. */
export const CASS_STATUS_LABELS: Readonly<Record<CassStatus, string>> = Object.freeze({
  ABSENT: 'ABS',
  EXCUSED: 'EX',
});

/** A CASS component of a term: `percentage` is its weight, the most marks it gives. */
export interface CassComponent {
  id: string;
  name?: string | null;
  percentage?: number | string | null;
}

export interface CassStudent extends PersonLike {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  studentId?: string | null;
}

/** One student's line of the grid. Scores are percentages of each component (0 to 100). */
export interface CassRow {
  student: CassStudent;
  comment: string;
  scores: Record<string, number | null>;
  status: Record<string, CassStatus>;
  fromTest: Record<string, boolean>;
}

/** One grade of the server's answer, as far as the grid reads it. */
export interface CassServerGrade {
  student?: { id?: string | null } | null;
  cass?: { id?: string | null; name?: string | null; percentage?: number | null } | null;
  percentage?: number | null;
  cassStatus?: string | null;
  comment?: string | null;
  fromAssessment?: boolean | null;
}

export interface ClassCassGrades {
  students: CassStudent[];
  grades: CassServerGrade[];
  isCurrentTerm?: boolean | null;
  publishedStudentIds?: ReadonlyArray<string | number> | null;
}

/** What a cell reports: a status, or a percentage, or neither for an empty cell. */
export interface CassCellValue {
  status: CassStatus | null;
  percentage: number | null;
}

export interface CassSaveEntry {
  student: string;
  subject: string;
  term: string;
  cass: string;
  comment?: string;
  status: 'SCORED' | CassStatus;
  percentage?: number;
}

export interface CassScope {
  subject: string;
  term: string;
}

const weightOf = (component: CassComponent | number | string | null | undefined): number => {
  const raw = typeof component === 'object' && component !== null ? component.percentage : component;
  const n = Number(raw ?? 0);
  return Number.isFinite(n) ? n : 0;
};

/** The marks a percentage gives in a component of `weight`; null without a score or a weight. */
export function cassMarkOf(percentage: unknown, weight: unknown): number | null {
  const w = Number(weight ?? 0);
  if (typeof percentage !== 'number' || !Number.isFinite(percentage) || !Number.isFinite(w) || w === 0) return null;
  return (percentage * w) / 100;
}

/** A number rounded to a whole one (halves upward) as text; empty for no number. */
export function formatMark(value: number | null | undefined): string {
  if (value === null || value === undefined || !Number.isFinite(value)) return '';
  return String(Math.round(value));
}

/** The percentage `mark` is of `weight`, to four decimals; null without a mark or a weight. */
export function cassPercentOf(mark: unknown, weight: unknown): number | null {
  const w = Number(weight ?? 0);
  if (typeof mark !== 'number' || !Number.isFinite(mark) || !Number.isFinite(w) || w === 0) return null;
  return Math.round((mark / w) * 100 * 10_000) / 10_000;
}

/** A session's current term id: its term at `currentTerm` (0 when unset), else its first, else "". */
export function currentTermIdOf(
  session: { currentTerm?: number | null; terms?: ReadonlyArray<{ id?: string | null }> | null } | null | undefined,
): string {
  const terms = session?.terms ?? [];
  const at = terms[Number(session?.currentTerm ?? 0)] ?? terms[0];
  return at?.id ? String(at.id) : '';
}

/** The text a cell shows for what it stores: "ABS", "EX", the whole marks, or nothing. */
export function cassCellText(value: number | null | undefined, status: CassStatus | null | undefined, weight: unknown) {
  if (status) return CASS_STATUS_LABELS[status];
  return formatMark(cassMarkOf(value, weight));
}

const ABSENT_PREFIXES = ['A', 'AB', 'ABS', 'ABSE', 'ABSEN', 'ABSENT'];
const EXCUSED_PREFIXES = ['E', 'EX', 'EXC', 'EXCU', 'EXCUS', 'EXCUSE', 'EXCUSED'];
/**
 * Marks as a teacher types them: digits with an optional point and a leading minus. Exponents,
 * hexadecimal and comma decimals are refused rather than read as some other number ("1e3" is a
 * thousand to the number reader, and would fill the component silently).
 */
const DECIMAL = /^-?(\d+\.?\d*|\.\d+)$/;

/**
 * What typed text means for a cell of `weight`: a status, a percentage (the marks clamped to
 * 0 … weight), an empty cell, or null when the text is refused and the cell keeps what it had.
 */
export function readCassEntry(typed: string, weight: unknown): CassCellValue | null {
  const text = typed.trim().toUpperCase();
  if (!text) return { status: null, percentage: null };
  if (ABSENT_PREFIXES.includes(text)) return { status: 'ABSENT', percentage: null };
  if (EXCUSED_PREFIXES.includes(text)) return { status: 'EXCUSED', percentage: null };
  if (!DECIMAL.test(text)) return null;
  const w = weightOf(weight as number);
  const mark = Math.min(Math.max(Number(text), 0), Math.max(w, 0));
  return { status: null, percentage: cassPercentOf(mark, w) };
}

/** The row's total in marks as text, under the school's policy; "0" when nothing totals. */
export function cassRowTotal(row: CassRow, components: readonly CassComponent[], policy: unknown): string {
  const grades = components.flatMap<CassGrade>((c) => {
    const status = row.status[c.id];
    if (status) return [{ cass: c.id, cassStatus: status }];
    const score = row.scores[c.id];
    return typeof score === 'number' && Number.isFinite(score) ? [{ cass: c.id, percentage: score }] : [];
  });
  const { total } = computeCassTotal(grades, components, policy as CassScorePolicy);
  return formatMark(total ?? 0) || '0';
}

/** Whether a row has anything entered: a status or a score. */
export function rowHasEntries(row: CassRow, components: readonly CassComponent[]): boolean {
  return components.some((c) => !!row.status[c.id] || typeof row.scores[c.id] === 'number');
}

/** One row per student of the answer, with their grades placed in the components' cells. */
export function buildCassRows(answer: ClassCassGrades): CassRow[] {
  const rows = (answer.students ?? []).map<CassRow>((student) => ({
    student,
    comment: '',
    scores: {},
    status: {},
    fromTest: {},
  }));
  const byStudent = new Map(rows.map((row) => [String(row.student.id), row]));
  for (const grade of answer.grades ?? []) {
    const row = byStudent.get(String(grade.student?.id ?? ''));
    const cassId = grade.cass?.id ? String(grade.cass.id) : '';
    if (!row || !cassId) continue;
    if (grade.cassStatus === 'ABSENT' || grade.cassStatus === 'EXCUSED') {
      row.status[cassId] = grade.cassStatus;
      row.scores[cassId] = null;
    } else {
      row.scores[cassId] = typeof grade.percentage === 'number' ? grade.percentage : null;
      delete row.status[cassId];
    }
    if (grade.fromAssessment === true) row.fromTest[cassId] = true;
    if (grade.comment) row.comment = grade.comment;
  }
  return rows;
}

/** Whether a row may not change: another term, or the student's report is published. */
export function isCassRowLocked(row: CassRow, answer: ClassCassGrades | null): boolean {
  if (!answer || answer.isCurrentTerm !== true) return true;
  return (answer.publishedStudentIds ?? []).some((id) => String(id) === String(row.student.id));
}

/** A deep copy of rows (the saved copy, and every change). */
export const copyRows = (rows: readonly CassRow[]): CassRow[] => structuredClone(rows) as CassRow[];

/** Whether two sets of rows differ anywhere. */
export const rowsDiffer = (a: unknown, b: unknown): boolean => JSON.stringify(a) !== JSON.stringify(b);

const hasValue = (row: CassRow, cassId: string) =>
  !!row.status[cassId] ||
  (row.scores[cassId] !== null && row.scores[cassId] !== undefined && (row.scores[cassId] as unknown) !== '');

const componentLabel = (c: CassComponent) => titleCase(c.name || 'score');

/** What "Save" does: the entries to send, or why nothing may be sent. */
export type CassSavePlan = { entries: CassSaveEntry[] } | { refused: string };

/**
 * The entries of a save: for each changed row that isn't locked, every cell with a status or a
 * score (cells from a student's own test left out), each with the row's comment. A cell whose
 * saved score or status was emptied refuses the save: sending nothing for it would leave the old
 * score on the server and in the reports while the sheet shows it gone.
 */
export function planCassSave(
  rows: readonly CassRow[],
  saved: readonly CassRow[],
  components: readonly CassComponent[],
  answer: ClassCassGrades | null,
  scope: CassScope,
): CassSavePlan {
  const entries: CassSaveEntry[] = [];
  const emptied: string[] = [];
  rows.forEach((row, i) => {
    const before = saved[i];
    if (isCassRowLocked(row, answer) || !rowsDiffer(row, before)) return;
    for (const c of components) {
      if (row.fromTest[c.id]) continue;
      const base = { student: String(row.student.id), subject: scope.subject, term: scope.term, cass: c.id };
      const comment = row.comment ? { comment: row.comment } : {};
      const status = row.status[c.id];
      if (status) {
        entries.push({ ...base, ...comment, status });
      } else if (hasValue(row, c.id)) {
        entries.push({ ...base, ...comment, status: 'SCORED', percentage: Number(row.scores[c.id]) });
      } else if (before && String(before.student.id) === String(row.student.id) && hasValue(before, c.id)) {
        emptied.push(`${formatPersonName(row.student)} – ${componentLabel(c)}`);
      }
    }
  });
  if (emptied.length > 0) {
    return { refused: `A saved score can't be emptied: ${emptied.join(', ')}. Type a mark, A or E.` };
  }
  return { entries };
}

/** The server's answer to a fill from assignments. */
export interface CassFillAnswer {
  proposals: ReadonlyArray<{ student: string | number; percentage: number; graded?: number; counted?: number }>;
  assignmentCount: number;
  skippedStudents: number;
}

/**
 * The grid after a fill of one component: each row with a proposal takes its percentage (its
 * status for that component dropped), except locked rows and cells from a test, which are left.
 */
export function applyCassFill(
  rows: readonly CassRow[],
  cassId: string,
  answer: CassFillAnswer,
  isLocked: (row: CassRow) => boolean,
): { rows: CassRow[]; filled: number; left: number } {
  const proposals = new Map(answer.proposals.map((p) => [String(p.student), p]));
  let filled = 0;
  let left = 0;
  const next = copyRows(rows).map((row) => {
    const proposal = proposals.get(String(row.student.id));
    if (!proposal) return row;
    if (isLocked(row) || row.fromTest[cassId]) {
      left += 1;
      return row;
    }
    row.scores[cassId] = proposal.percentage;
    delete row.status[cassId];
    filled += 1;
    return row;
  });
  return { rows: next, filled, left };
}

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

/** The notice after a fill: what was filled from how many assignments, and what was left or skipped. */
export function cassFillNotice(
  counts: { filled: number; left: number },
  componentName: string | null | undefined,
  answer: Pick<CassFillAnswer, 'assignmentCount' | 'skippedStudents'>,
): string {
  const name = componentName ? titleCase(componentName) : 'score';
  const parts = [
    `Filled ${name} for ${plural(counts.filled, 'student', 'students')} from ${plural(answer.assignmentCount, 'assignment', 'assignments')}. Check the scores, then Save.`,
  ];
  if (counts.left > 0) parts.push(`${counts.left} left as they were (test score or published report).`);
  if (answer.skippedStudents) parts.push(`${answer.skippedStudents} had no marks to use.`);
  return parts.join(' ');
}
