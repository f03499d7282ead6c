/**
 * Pieces the local section loaders share: counting in SQL, the roll these sections mean, grade
 * statistics, and ordering and grouping of rows already read.
 */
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
