/**
 * The terminal report card's figures, worked out from the report the server sends: the subject rows
 * with their CASS cells and totals, the card's totals, the note under the subject table, the trait
 * tables, the attendance text and the small labels. Plain functions: the three card styles and the
 * tests share them.
 */
import {
  computeCassTotal,
  gradeLetterFor,
  gradeRemarkFor,
  type CassComponentStatus,
  type CassGrade,
} from '@qen/contract';
import { titleCase } from '@/core/format/textCase';
import { toUtcDayKey, utcDayDiff } from '@/core/format/utcDay';

type Obj = Record<string, unknown>;

export interface ReportCassComponent {
  id?: string | null;
  name?: string | null;
  percentage?: number | null;
}

export interface ReportGrade {
  id?: string | null;
  cass?: ReportCassComponent | null;
  percentage?: unknown;
  cassStatus?: unknown;
  comment?: string | null;
  subject?: { id?: string | null; name?: string | null } | string | null;
}

export interface ReportAttendance {
  attendance?: number | null;
  daysPresent?: number | null;
  daysAbsent?: number | null;
  totalDays?: number | null;
}

export interface ReportTerm {
  id?: string | null;
  name?: string | null;
  start?: string | null;
  end?: string | null;
  cass?: ReportCassComponent[] | null;
  session?: { id?: string | null; year?: number | null } | null;
}

export interface ReportClass {
  id?: string | null;
  section?: string | null;
  class?: { id?: string | null; name?: string | null } | null;
}

/** The report as `GetTerminalReport` answers it (every field may be missing). */
export interface TerminalReportData {
  id?: string | null;
  status?: string | null;
  position?: number | null;
  parentFeedback?: string | null;
  student?: {
    id?: string | null;
    firstName?: string | null;
    lastName?: string | null;
    studentId?: string | null;
  } | null;
  classTeacher?: Obj | null;
  class?: ReportClass | null;
  term?: ReportTerm | null;
  session?: { id?: string | null; year?: number | null } | null;
  school?: {
    id?: string | null;
    name?: string | null;
    email?: string | null;
    phone?: string | null;
    address?: { street?: string | null; city?: string | null; state?: string | null; country?: string | null } | null;
    branding?: { logo?: string | null; signature?: string | null; stamp?: string | null } | null;
    educationSystem?: { cassPercentages?: unknown } | null;
  } | null;
  grades?: ReportGrade[] | null;
  remarks?: { academicSummary?: string | null; behavioralNote?: string | null } | null;
  attendance?: ReportAttendance | null;
  affectiveAreas?: Obj | null;
  cognitiveSkills?: Obj | null;
  psychomotorSkills?: Obj | null;
  extracurricularActivities?: Obj | null;
  academicProgress?: Obj[] | null;
  stats?: Obj | null;
  disciplinaryRecords?: Obj[] | null;
}

/** The report before the server's answer arrives, and after a failed load. */
export const EMPTY_TERMINAL_REPORT: TerminalReportData = Object.freeze({ grades: [] });

export interface SubjectRow {
  subjectId: string;
  name: string;
  teacherName: string;
  comment: string;
  cells: string[];
  total: number;
  rescaled: boolean;
  missing: string[];
  statuses: CassComponentStatus[];
  grade: string;
  remark: string;
}

const isObject = (value: unknown): value is Obj => !!value && typeof value === 'object' && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const filledText = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

/** A count or a score given as a number or as the text of one; null for anything else. */
function numberOf(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value.trim());
    return Number.isFinite(n) ? n : null;
  }
  return null;
}

/**
 * A grade as the total reads it: a score written as text becomes its number and is held to 0–100
 * (a score outside that range is a typing slip, not extra marks); a status in any case is read in
 * capitals.
 */
function cleanGrade(grade: ReportGrade): CassGrade {
  const score = numberOf(grade.percentage);
  const status = typeof grade.cassStatus === 'string' ? grade.cassStatus.trim().toUpperCase() : grade.cassStatus;
  return {
    cass: grade.cass,
    percentage: score === null ? null : Math.min(100, Math.max(0, score)),
    cassStatus: status,
  };
}

/** The subject a grade belongs to: its id (or the bare value given), or "" when it names none. */
function subjectKey(grade: ReportGrade): string {
  const subject = grade.subject;
  if (isObject(subject)) return text(subject.id);
  return typeof subject === 'string' ? subject : '';
}

const subjectName = (grade: ReportGrade): string => (isObject(grade.subject) ? text(grade.subject.name) : '');

/** The number of CASS columns: the entries of the education system's weights, the report's school's first. */
export function cassColumnCount(report: TerminalReportData, schoolRecord?: Obj | null): number {
  const of = (school: unknown) =>
    isObject(school) && isObject(school.educationSystem) ? school.educationSystem.cassPercentages : undefined;
  const weights = of(report.school) ?? of(schoolRecord);
  return Array.isArray(weights) ? weights.length : 0;
}

/** The heads of the CASS columns: the report term's component at that place, else "CASS <n>". */
export function cassColumnHeads(count: number, term: ReportTerm | null | undefined): string[] {
  const components = Array.isArray(term?.cass) ? term.cass : [];
  return Array.from({ length: count }, (_, i) => {
    const name = components[i]?.name;
    return filledText(name) ? name : `CASS ${i + 1}`;
  });
}

/**
 * The heads over the subject table's CASS cells: one per column of the education system's weights;
 * without weights, one per cell the rows hold, so the total and the columns after it stay under
 * their own heads.
 */
export function cassHeadsOver(
  columns: number,
  rows: ReadonlyArray<{ cells: readonly string[] }>,
  term: ReportTerm | null | undefined,
): string[] {
  const count = columns > 0 ? columns : Math.max(0, ...rows.map((row) => row.cells.length));
  return cassColumnHeads(count, term);
}

function cellOf(status: CassComponentStatus | undefined, score: number | null | undefined): string {
  if (status === 'SCORED') return String(score ?? 0);
  if (status === 'ABSENT') return 'ABS';
  if (status === 'EXCUSED') return 'EX';
  return '—';
}

/**
 * One row per subject of the report's grades, sorted by subject name. Each subject is totalled with
 * the shared CASS rule against the term's components; a term that lists none is totalled from the
 * components its grades name, in the order they first appear. Grades that name no subject have no
 * row to sit in and are left out.
 */
export function buildSubjectRows(
  report: TerminalReportData,
  columns: number,
  gradeSystem: unknown,
  policy: unknown,
  teacherNameOf: (subjectId: string) => string = () => '',
): SubjectRow[] {
  const groups = new Map<string, ReportGrade[]>();
  for (const grade of Array.isArray(report.grades) ? report.grades : []) {
    if (!isObject(grade)) continue;
    const key = subjectKey(grade);
    if (!key) continue;
    const group = groups.get(key);
    if (group) group.push(grade);
    else groups.set(key, [grade]);
  }
  const components = Array.isArray(report.term?.cass) ? report.term.cass.filter(isObject) : [];
  const rows: SubjectRow[] = [];
  for (const [subjectId, grades] of groups) {
    const result = computeCassTotal(grades.map(cleanGrade), components, policy, { roundEach: true });
    const cellCount = columns > 0 ? columns : result.components.length;
    const total = result.total ?? 0;
    const first = grades[0];
    rows.push({
      subjectId,
      name: titleCase(subjectName(first)),
      teacherName: titleCase(teacherNameOf(subjectId)),
      comment: text(first.comment),
      cells: Array.from({ length: cellCount }, (_, i) =>
        cellOf(result.components[i]?.status, result.components[i]?.score),
      ),
      total,
      rescaled: result.rescaled,
      missing: result.missing,
      statuses: result.components.map((c) => c.status),
      grade: gradeLetterFor(total, gradeSystem),
      remark: gradeRemarkFor(total, gradeSystem),
    });
  }
  return rows.sort((a, b) => a.name.localeCompare(b.name));
}

export interface CardTotals {
  scored: number;
  obtainable: number;
  /** Whole percent; 0 when there are no rows. */
  percentage: number;
}

export function cardTotals(rows: readonly SubjectRow[]): CardTotals {
  const scored = Math.round(rows.reduce((sum, row) => sum + row.total, 0));
  const obtainable = 100 * rows.length;
  return { scored, obtainable, percentage: obtainable > 0 ? Math.round((100 * scored) / obtainable) : 0 };
}

/** A percentage as the card prints it: "<n>%", empty for 0. */
export const percentText = (percentage: number): string => (percentage ? `${percentage}%` : '');

export interface CassNoteLines {
  lines: string[];
  /** The not-entered line, drawn as a warning after the others; null when every score is in. */
  warning: string | null;
}

/** The lines under a subject table that explain its ABS/EX cells, rescaled totals and scores not entered. */
export function cassNote(rows: readonly SubjectRow[]): CassNoteLines {
  const lines: string[] = [];
  const absent = rows.some((row) => row.statuses.includes('ABSENT'));
  const excused = rows.some((row) => row.statuses.includes('EXCUSED'));
  if (absent || excused) {
    lines.push([absent ? 'ABS: absent' : '', excused ? 'EX: excused' : ''].filter(Boolean).join(' · '));
  }
  const rescaled = rows.filter((row) => row.rescaled).map((row) => row.name);
  if (rescaled.length > 0) lines.push(`Total worked out from the scores that count: ${rescaled.join(', ')}.`);
  const missing = rows.flatMap((row) => row.missing.map((name) => `${row.name} (${name})`));
  return { lines, warning: missing.length > 0 ? `Not entered: ${missing.join(', ')}.` : null };
}

export interface TraitTable {
  heading: string;
  rows: Array<[name: string, value: string]>;
}

const capitalised = (name: string) => name.charAt(0).toUpperCase() + name.slice(1);

/** "leadershipSkills" → "Leadership Skills". */
export const traitLabel = (field: string): string => titleCase(field.replace(/([A-Z])/g, ' $1').trim());

/**
 * The rows of one trait table: each field of the report's values whose "show…" switch is on in the
 * preference group, in the values' order; an unrated field prints an empty cell.
 */
export function buildTraitTable(settings: unknown, values: unknown, heading: string): TraitTable {
  const switches = isObject(settings) ? settings : {};
  const rows: TraitTable['rows'] = [];
  if (isObject(values)) {
    for (const [field, value] of Object.entries(values)) {
      if (field === '__typename' || switches[`show${capitalised(field)}`] !== true) continue;
      rows.push([traitLabel(field), value === null || value === undefined ? '' : String(value)]);
    }
  }
  return { heading, rows };
}

/**
 * The school days of a term: its whole days less the weekends of its whole weeks. Null when the term
 * lacks a start or an end, or they cannot be read or run backwards.
 */
export function schoolDaysInTerm(term: ReportTerm | null | undefined): number | null {
  if (!term || !toUtcDayKey(term.start ?? null) || !toUtcDayKey(term.end ?? null)) return null;
  const days = utcDayDiff(term.start!, term.end!);
  if (!Number.isFinite(days) || days < 0) return null;
  return days - 2 * Math.floor(days / 7);
}

/** "45/50 days (90%)", or the days present alone when no total is known; empty without attendance. */
export function formatAttendance(attendance: ReportAttendance | null | undefined, schoolDays?: number | null): string {
  if (!isObject(attendance)) return '';
  const positive = (value: unknown) => {
    const n = numberOf(value);
    return n !== null && n > 0 ? n : 0;
  };
  const present = positive(attendance.daysPresent);
  const total = positive(attendance.totalDays) || present + positive(attendance.daysAbsent) || positive(schoolDays);
  return total ? `${present}/${total} days (${Math.round((100 * present) / total)}%)` : String(present);
}

/** "Jss 1 A": the class name in title case and the section; empty without a class name. */
export function reportCardClassLabel(section: ReportClass | null | undefined): string {
  const name = section?.class?.name;
  if (!filledText(name)) return '';
  return filledText(section?.section) ? `${titleCase(name)} ${section.section}` : titleCase(name);
}

export interface NotEnteredItem {
  subjectName?: string | null;
  cassName?: string | null;
  pending?: boolean | null;
}

/** "Mathematics: Exam, English: First CA (waiting for review)". */
export function describeNotEntered(items: readonly NotEnteredItem[] | null | undefined): string {
  return (items ?? [])
    .map(
      (item) =>
        `${titleCase(item.subjectName ?? '')}: ${item.cassName ?? ''}${item.pending ? ' (waiting for review)' : ''}`,
    )
    .join(', ');
}

/** "First Term Report 2025/2026 Academic Session". */
export function termHeading(term: ReportTerm | null | undefined): string {
  const year = numberOf(term?.session?.year);
  const session = year === null ? '' : ` ${year}/${year + 1}`;
  return `${titleCase(term?.name ?? '')} Report${session} Academic Session`;
}

/** "12 Allen Avenue, Ikeja, Nigeria."; empty without any of the three. */
export function addressLine(
  address: { street?: unknown; city?: unknown; country?: unknown } | null | undefined,
): string {
  const parts = [address?.street, address?.city, address?.country].filter(filledText).map((p) => titleCase(p));
  return parts.length > 0 ? `${parts.join(', ')}.` : '';
}

/** The start day of the term after the report's in its session ("YYYY-MM-DD"); empty when there is none. */
export function nextTermStart(
  termId: string | null | undefined,
  terms: ReadonlyArray<{ id?: string | null; start?: string | null }> | null | undefined,
): string {
  const list = Array.isArray(terms) ? terms : [];
  const at = list.findIndex((t) => t?.id === termId);
  if (!termId || at < 0 || at + 1 >= list.length) return '';
  return toUtcDayKey(list[at + 1]?.start ?? null);
}
