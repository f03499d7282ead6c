/**
 * The administrator's overview of every assignment: the filters as SQL conditions, the sorts, the
 * counts worked out over the local table, the class choices, the analytics bars, and the CSV file
 * and printed report of the loaded rows.
 */
import type { SqlValue } from '@/core/data/sqlBridge';
import { isInActiveClass } from '@/core/format/activeClass';
import { titleCase } from '@/core/format/textCase';
import { quotedCsv } from '@/core/ui/csv/csv';
import { html, htmlDocument, type SafeHtml } from '@/core/ui/print';
import type { Assignment } from '../types';
import { assignmentStatusBadge, isOverdue, readDateMs } from './assignments';

export interface AdminFilters {
  status: string;
  teacherId: string;
  subjectId: string;
  classId: string;
  termId: string;
  /** Year-month-day text. */
  dueFrom: string;
  dueTo: string;
}

export const NO_FILTERS: AdminFilters = {
  status: '',
  teacherId: '',
  subjectId: '',
  classId: '',
  termId: '',
  dueFrom: '',
  dueTo: '',
};

/** The conditions of the table's read, joined with AND, each only when set; null when none is. */
export function filterClause(schoolId: string | null, f: AdminFilters): { clause: string; params: SqlValue[] } | null {
  const parts: string[] = [];
  const params: SqlValue[] = [];
  const add = (sql: string, value: string | null) => {
    if (!value) return;
    parts.push(sql);
    params.push(value);
  };
  add('school_id = ?', schoolId);
  add('status = ?', f.status);
  add('teacher_id = ?', f.teacherId);
  add('subject_id = ?', f.subjectId);
  add('class_id = ?', f.classId);
  add('term_id = ?', f.termId);
  // Bare dates against stored date-times: a due-to day leaves out that day's later hours, as the
  // stored text sorts after the bare date.
  add('due_date >= ?', f.dueFrom);
  add('due_date <= ?', f.dueTo);
  return parts.length ? { clause: parts.join(' AND '), params } : null;
}

export const SORTS: ReadonlyArray<readonly [label: string, order: string]> = [
  ['Newest first', 'updated_at DESC'],
  ['Oldest first', 'updated_at ASC'],
  ['Due date ↑', 'due_date ASC'],
  ['Due date ↓', 'due_date DESC'],
  ['Title A→Z', 'title ASC'],
];

export const orderOf = (label: string) => SORTS.find(([l]) => l === label)?.[1] ?? 'updated_at DESC';

export interface StatusCounts {
  total: number;
  published: number;
  draft: number;
  closed: number;
  archived: number;
  overdue: number;
}

export interface GroupCount {
  id: string | null;
  count: number;
}

export interface AssignmentStats {
  counts: StatusCounts;
  byTeacher: GroupCount[];
  bySubject: GroupCount[];
}

type Select = <T>(sql: string, params: readonly SqlValue[]) => Promise<T[]>;

const LIVE = `FROM assignments WHERE school_id = ? AND (_deleted IS NULL OR _deleted = 0)`;

/**
 * The counts over the local table: by status, overdue (published and due before now, compared as
 * SQLite's own date-time text), and the ten teachers and subjects with most work.
 */
export async function computeStats(select: Select, schoolId: string): Promise<AssignmentStats> {
  const byStatus = await select<{ status: string | null; cnt: number }>(
    `SELECT status, COUNT(*) AS cnt ${LIVE} GROUP BY status`,
    [schoolId],
  );
  const [late] = await select<{ total: number; overdue: number | null }>(
    `SELECT COUNT(*) AS total, SUM(CASE WHEN status = 'PUBLISHED' AND due_date < datetime('now') THEN 1 ELSE 0 END) AS overdue ${LIVE}`,
    [schoolId],
  );
  const group = (column: 'teacher_id' | 'subject_id') =>
    select<{ id: string | null; cnt: number }>(
      `SELECT ${column} AS id, COUNT(*) AS cnt ${LIVE} GROUP BY ${column} ORDER BY cnt DESC LIMIT 10`,
      [schoolId],
    );
  const [teachers, subjects] = [await group('teacher_id'), await group('subject_id')];
  const of = (status: string) => Number(byStatus.find((r) => r.status === status)?.cnt ?? 0);
  return {
    counts: {
      total: byStatus.reduce((sum, r) => sum + Number(r.cnt), 0),
      published: of('PUBLISHED'),
      draft: of('DRAFT'),
      closed: of('CLOSED'),
      archived: of('ARCHIVED'),
      overdue: Number(late?.overdue ?? 0),
    },
    byTeacher: teachers.map((r) => ({ id: r.id, count: Number(r.cnt) })),
    bySubject: subjects.map((r) => ({ id: r.id, count: Number(r.cnt) })),
  };
}

/** A bar's width in percent of the panel's largest count. */
export function barWidth(count: number, largest: number): number {
  return Math.min(100, Math.round((count / Math.max(1, largest)) * 100));
}

export interface PersonLike {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
}

/** "First Last" of a reference teacher, else the id, else "Unknown". */
export function teacherLabel(id: string | null, teachers: readonly PersonLike[]): string {
  const teacher = id ? teachers.find((t) => t.id === id) : undefined;
  const name = teacher ? [teacher.firstName, teacher.lastName].filter(Boolean).join(' ') : '';
  return name || id || 'Unknown';
}

/** A subject's name, else the id, else "Unknown". */
export function subjectLabel(id: string | null, subjects: ReadonlyArray<{ id: string; name?: string | null }>) {
  return (id ? subjects.find((s) => s.id === id)?.name : null) || id || 'Unknown';
}

/** A JSON column the local copy may still hold as text. */
export function parsed<T>(value: unknown): T | null {
  if (typeof value !== 'string') return (value as T) ?? null;
  try {
    return JSON.parse(value) as T;
  } catch {
    return null;
  }
}

export interface ClassOption {
  id: string;
  retired: boolean;
  classNum: number;
  label: string;
}

type SectionRow = { id: string; section?: string | null; classStatus?: unknown; class?: unknown };
type ClassLevel = { name?: string | null; classNum?: number | null; status?: unknown };

/** The class choices: active before graduated, then by class level, then by label. */
export function classOptionsOf(sections: readonly SectionRow[]): ClassOption[] {
  return sections
    .map((s) => {
      const klass = parsed<ClassLevel>(s.class);
      const retired = !isInActiveClass({ classStatus: s.classStatus, class: klass ?? undefined });
      const name = titleCase(klass?.name || 'Class', true);
      return {
        id: s.id,
        retired,
        classNum: Number(klass?.classNum ?? 0) || 0,
        label: `${name} ${s.section ?? ''}`.trimEnd() + (retired ? ' (graduated)' : ''),
      };
    })
    .sort((a, b) => Number(a.retired) - Number(b.retired) || a.classNum - b.classNum || a.label.localeCompare(b.label));
}

/** A row of `assignments_with_details` with its references read from JSON text and its lists present. */
export function adminRowOf(row: Assignment): Assignment {
  return {
    ...row,
    subject: parsed(row.subject),
    class: parsed(row.class),
    teacher: parsed(row.teacher),
    term: parsed(row.term),
    questions: parsed(row.questions) ?? [],
    resources: parsed(row.resources) ?? [],
    instructions: parsed(row.instructions) ?? [],
  };
}

const personName = (p: { firstName?: string | null; lastName?: string | null } | null | undefined) =>
  p ? [p.firstName, p.lastName].filter(Boolean).join(' ') : '';

/** The class as the exports write it: the class name (acronyms upper-cased) and the section. */
export function classNameOf(a: Assignment): string {
  const name = a.class?.class?.name;
  if (!name) return '';
  return `${titleCase(name, true)} ${a.class?.section ?? ''}`.trimEnd();
}

/** The class column of the table: the option's label, else the class name, else "—". */
export function classCell(a: Assignment, options: readonly ClassOption[]): string {
  const id = a.classId ?? a.class?.id;
  return options.find((o) => o.id === id)?.label ?? (classNameOf(a) || '—');
}

export const teacherName = (a: Assignment) => personName(a.teacher);

const utcDay = (value: unknown) => {
  const ms = readDateMs(value);
  return ms === null ? '' : new Date(ms).toISOString().slice(0, 10);
};

export const CSV_HEADER = [
  'Title',
  'Type',
  'Status',
  'Subject',
  'Teacher',
  'Class',
  'Term',
  'Due Date',
  'Total Points',
  'Submissions',
  'Graded',
  'Avg Score (%)',
];

/** The CSV text of the rows: every cell quoted and guarded against formulas, rows joined by a line feed. */
export function assignmentsCsv(rows: readonly Assignment[]): string {
  return quotedCsv([CSV_HEADER, ...rows.map(csvRowOf)], '\n');
}

function csvRowOf(a: Assignment): unknown[] {
  return [
    a.title,
    a.assignmentType,
    a.status,
    a.subject?.name,
    teacherName(a),
    classNameOf(a),
    a.term?.name,
    utcDay(a.dueDate),
    a.totalPoints,
    a.submissionCount ?? 0,
    a.gradedCount ?? 0,
    a.averageScore,
  ];
}

/** "assignments_2031-03-10.csv", by today's UTC date. */
export const csvFileName = (now = new Date()) => `assignments_${now.toISOString().slice(0, 10)}.csv`;

const GB_DAY = new Intl.DateTimeFormat('en-GB', { day: '2-digit', month: 'long', year: 'numeric' });
const GB_DATE = new Intl.DateTimeFormat('en-GB');

const REPORT_CSS = `
  body { font-family: Georgia, serif; font-size: 12px; margin: 0; padding: 32px 40px 80px; color: #111; }
  h1 { font-size: 18px; margin: 0 0 4px; }
  .generated { color: #666; margin: 0 0 16px; }
  table { width: 100%; border-collapse: collapse; }
  th { text-transform: uppercase; font-size: 11px; font-weight: 600; background: #f5f5f5; text-align: left; }
  th, td { padding: 5px 7px; border-bottom: 1px solid #eee; }
  footer { position: fixed; bottom: 0; left: 0; right: 0; display: flex; justify-content: space-between;
    font-size: 10px; color: #999; border-top: 1px solid #ddd; background: #fff; padding: 6px 40px; }
`;

/** The printed report of the rows: every value escaped as it is written into the page. */
export function assignmentsReport(rows: readonly Assignment[], schoolName: string | null, now = new Date()): SafeHtml {
  const school = schoolName || 'School';
  const dueOf = (value: unknown) => {
    const ms = readDateMs(value);
    return ms === null ? '—' : GB_DATE.format(new Date(ms));
  };
  const body = html`<h1>${school} — Assignments Report</h1>
    <p class="generated">Generated ${GB_DAY.format(now)}</p>
    <table>
      <thead>
        <tr>
          ${['Title', 'Type', 'Status', 'Subject', 'Teacher', 'Class', 'Due', 'Pts', 'Submitted', 'Avg'].map(
            (head) => html`<th>${head}</th>`,
          )}
        </tr>
      </thead>
      <tbody>
        ${rows.map(
          (a) =>
            html`<tr>
              <td>${a.title}</td>
              <td>${a.assignmentType}</td>
              <td>${a.status}</td>
              <td>${a.subject?.name || '—'}</td>
              <td>${teacherName(a) || '—'}</td>
              <td>${classNameOf(a) || '—'}</td>
              <td>${dueOf(a.dueDate)}</td>
              <td>${a.totalPoints ?? '—'}</td>
              <td>${a.submissionCount ?? 0}</td>
              <td>${a.averageScore != null ? `${a.averageScore}%` : '—'}</td>
            </tr>`,
        )}
      </tbody>
    </table>
    <footer><span>${school}</span><span>Powered by mirevaldTanso</span></footer>`;
  return htmlDocument({ title: `Assignments Report — ${school}`, css: REPORT_CSS, body });
}

/** The table's overdue mark: published with its due date passed. */
export const rowOverdue = (a: Assignment, now = Date.now()) => isOverdue(a, now);

export const statusLabel = (status: unknown) => assignmentStatusBadge(status).label;
