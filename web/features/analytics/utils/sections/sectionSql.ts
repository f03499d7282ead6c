/**
 * Pieces the local section loaders share: counting in SQL, the roll these sections mean, grade
 * statistics, ordering and grouping of rows already read, coded values grouped whatever their case,
 * list lengths that survive a column holding something other than JSON, people stored as {id, model},
 * and the link to a staff member's page.
 */
import { adminLinks } from '@/core/app/routes/roleLinks';
import { notDeletedSql, percentOf, toNumber, type TileTone } from '@/core/data/analytics/schoolAnalytics';

/** The number of rows meeting `condition`. */
export const countWhen = (condition: string) => `SUM(CASE WHEN ${condition} THEN 1 ELSE 0 END)`;

const upper = (column: string) => `UPPER(COALESCE(${column}, ''))`;

/**
 * A student on roll for the analytics sections. Unlike the home screen's roll, a WITHDRAWN status
 * still counts: the student has not left the school's books until they graduate or are set inactive.
 */
export const onRollSql = (alias = 's') =>
  `${notDeletedSql(alias)} AND COALESCE(${alias}.is_external_candidate, 0) = 0 AND COALESCE(${alias}.is_active, 1) = 1` +
  ` AND ${alias}.graduated_at IS NULL AND ${upper(`${alias}.status`)} <> 'GRADUATED'`;

/** `column` upper-cased and trimmed, or `fallback` when it is empty: a label grouped case-insensitively. */
export const labelOrSql = (column: string, fallback: string) =>
  `CASE WHEN TRIM(COALESCE(${column}, '')) = '' THEN '${fallback}' ELSE UPPER(TRIM(${column})) END`;

export const PASS_MARK = 50;

/** The six grade statistics over the grade records aliased `g`. */
export const gradeStatsSql = (alias = 'g') =>
  `COUNT(*) AS grades, COUNT(DISTINCT ${alias}.student_id) AS students,
   ROUND(AVG(${alias}.percentage), 1) AS average,
   ROUND(100.0 * ${countWhen(`${alias}.percentage >= ${PASS_MARK}`)} / COUNT(*), 1) AS passRate,
   ROUND(MAX(${alias}.percentage), 1) AS highest, ROUND(MIN(${alias}.percentage), 1) AS lowest`;

export interface GradeStats {
  grades?: number;
  students?: number;
  average?: number | null;
  passRate?: number | null;
  highest?: number | null;
  lowest?: number | null;
}

/** A number read from SQL, or null when the statement gave none. */
export function numberOrNull(value: unknown): number | null {
  if (value === null || value === undefined || value === '') return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
}

/** Present-rate tones: green from `green`, amber from `amber`, red below; none without a value. */
export function toneOf(value: number | null | undefined, green: number, amber: number): TileTone | undefined {
  if (value === null || value === undefined) return undefined;
  if (value >= green) return 'green';
  return value >= amber ? 'amber' : 'red';
}

export const amberAbove0 = (n: number): TileTone | undefined => (n > 0 ? 'amber' : undefined);

/** A register row's rate: present of records, with the counts as numbers. */
export function withRate<T extends { records?: unknown; present?: unknown }>(row: T) {
  return {
    ...row,
    records: toNumber(row.records),
    present: toNumber(row.present),
    rate: percentOf(row.present, row.records),
  };
}

/** The last of `items` when there are two or more (a worst item beside a different best one). */
export const lastOfTwoOrMore = <T>(items: readonly T[]): T | undefined =>
  items.length >= 2 ? items[items.length - 1] : undefined;

/** Highest first by `key`, keeping the given order among equals. */
export const byDescending =
  <T>(key: (item: T) => number) =>
  (a: T, b: T) =>
    key(b) - key(a);

export interface Group<T> {
  key: string;
  label: string;
  count: number;
  submissions: number;
  first: T;
}

/** Rows gathered by `keyOf` (rows whose key is null left out), largest group first. */
export function groupRows<T>(
  rows: readonly T[],
  keyOf: (row: T) => string | null,
  labelOf: (row: T) => string,
  weightOf: (row: T) => number = () => 0,
): Array<Group<T>> {
  const groups = new Map<string, Group<T>>();
  for (const row of rows) {
    const key = keyOf(row);
    if (key === null) continue;
    const group = groups.get(key);
    if (group) {
      group.count += 1;
      group.submissions += weightOf(row);
    } else {
      groups.set(key, { key, label: labelOf(row), count: 1, submissions: weightOf(row), first: row });
    }
  }
  return [...groups.values()].sort(byDescending((g) => g.count));
}

/** The upper-cased, trimmed value of `column`, or `fallback` when it is missing or blank. */
export const codeSql = (column: string, fallback: string | null = null) =>
  `COALESCE(NULLIF(UPPER(TRIM(COALESCE(${column}, ''))), ''), ${fallback === null ? 'NULL' : `'${fallback}'`})`;

/** The number of entries of a JSON list in `column`; 0 for anything that is not valid JSON. */
export const jsonLengthSql = (column: string) =>
  `(CASE WHEN json_valid(${column}) THEN COALESCE(json_array_length(${column}), 0) ELSE 0 END)`;

/**
 * The school's rows, counting those without a school as its own: the administrator's pull of a few
 * stores (teaching aids, equipment, maintenance logs) carries no school reference, and this
 * computer's database only ever holds its one school.
 */
export const schoolOrUnsetSql = (alias: string) => `(${alias}.school_id = ? OR ${alias}.school_id IS NULL)`;

/** A field of the JSON object in `column`, or NULL when the column holds no valid JSON. */
const jsonFieldSql = (column: string, field: string) =>
  `(CASE WHEN json_valid(${column}) AND json_type(${column}) = 'object' THEN json_extract(${column}, '$.${field}') END)`;

export interface PersonCountRow {
  id: string;
  model: string;
  count: number;
  firstName: string | null;
  lastName: string | null;
  /** 1 when the id matched a student or a staff member. */
  named: number;
}

/**
 * Counts rows per person stored as {id, model} in `column` of `source` (a FROM … WHERE … text whose
 * alias owns the column), most first. The name is the student's when a student has that id, else
 * the staff member's; a person matching neither comes back unnamed.
 */
export function personCountsSql(column: string, source: string, limit?: number): string {
  return `SELECT g.id AS id, g.model AS model, g.count AS count,
      CASE WHEN s.id IS NOT NULL THEN s.first_name ELSE st.first_name END AS firstName,
      CASE WHEN s.id IS NOT NULL THEN s.last_name ELSE st.last_name END AS lastName,
      CASE WHEN s.id IS NOT NULL OR st.id IS NOT NULL THEN 1 ELSE 0 END AS named
    FROM (SELECT p.personId AS id, p.model AS model, COUNT(*) AS count
      FROM (SELECT CAST(${jsonFieldSql(column, 'id')} AS TEXT) AS personId,
          UPPER(COALESCE(${jsonFieldSql(column, 'model')}, '')) AS model ${source}) p
      WHERE p.personId IS NOT NULL AND p.personId <> ''
      GROUP BY p.personId, p.model) g
    LEFT JOIN students s ON s.id = g.id
    LEFT JOIN staff st ON st.id = g.id
    ORDER BY g.count DESC, g.id${limit ? ` LIMIT ${limit}` : ''}`;
}

/** A person's page on this screen: the student's for a student, nothing for anyone else. */
export const studentLink = (row: Pick<PersonCountRow, 'id' | 'model'>) =>
  row.model === 'STUDENT' ? adminLinks.student(String(row.id)) : undefined;

/** The member's page: non-teaching staff have their own, everyone else is a teacher. */
export const staffLink = (id: string, staffType: string | null | undefined) =>
  String(staffType ?? '')
    .toUpperCase()
    .includes('NON')
    ? adminLinks.nonTeachingStaffMember(id)
    : adminLinks.teacher(id);

/** The first ten characters of a date, or "—". */
export const dayText = (value: unknown) => (typeof value === 'string' && value.trim() ? value.slice(0, 10) : '—');

/** The text, or "—" when there is none. */
export const orDash = (value: unknown) =>
  value === null || value === undefined || String(value).trim() === '' ? '—' : String(value);

/** The total of one field over rows. */
export const sumOf = <T>(rows: readonly T[], pick: (row: T) => unknown) =>
  rows.reduce((total, row) => total + toNumber(pick(row)), 0);

/** The row with the largest value of `pick` above 0, the first such on ties. */
export function topBy<T>(rows: readonly T[], pick: (row: T) => unknown): T | undefined {
  let top: T | undefined;
  for (const row of rows) if (toNumber(pick(row)) > 0 && (!top || toNumber(pick(row)) > toNumber(pick(top)))) top = row;
  return top;
}
