/**
 * The staff lists' rules as plain functions: the card's bands and comments, the count chip, the
 * filter object of a local read, the table's sorting and the rating gauge's arc.
 */
import type { Filters } from '@/core/data/buildWhereClause';
import { formatPersonName } from '@/core/format/personName';

export interface Band {
  band: string | null;
  color: string;
  label: string;
}

/** Teaching load (periods per week) to its band, first match wins. */
export const TEACHING_LOAD_BANDS: ReadonlyArray<{ test: (load: number) => boolean } & Band> = [
  { test: (load) => load < 0 || load > 50, band: null, color: '#64748B', label: '' },
  { test: (load) => load <= 25, band: 'Excellent', color: '#059669', label: 'Healthy workload' },
  { test: (load) => load <= 30, band: 'Good', color: '#2563EB', label: 'Heavy but manageable' },
  { test: (load) => load <= 34, band: 'Satisfactory', color: '#D97706', label: 'Monitor for overload' },
  { test: (load) => load <= 40, band: 'Needs Attention', color: '#EA580C', label: 'Excessive workload' },
  { test: () => true, band: 'Critical', color: '#DC2626', label: 'Unsustainable workload' },
];

const numberOr0 = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** The band of a record's teaching load; an absent load counts as 0. */
export function teachingLoadBand(load: unknown): Band {
  const value = numberOr0(load);
  const { band, color, label } = TEACHING_LOAD_BANDS.find((row) => row.test(value))!;
  return { band, color, label };
}

/** The card's comment on behavioural points (0 to 100). */
export function behaviourComment(points: number): string {
  if (points < 0 || points > 100) return 'Invalid score. Please provide a value between 0 and 100.';
  if (points <= 20) return 'Needs significant improvement in behavior.';
  if (points <= 40) return 'Below average behavior, more effort required.';
  if (points <= 60) return 'Acceptable behavior, but there\u2019s room for growth.';
  if (points <= 80) return 'Good behavior, keep it up!';
  return 'Excellent behavior, remarkable effort!';
}

export interface EmploymentChip {
  label: string;
  color: string;
  icon: string;
}

export const EMPLOYMENT_TYPE_STYLES: Readonly<Record<string, EmploymentChip>> = {
  FULL_TIME: { label: 'Full Time', color: '#7C3AED', icon: '⚡' },
  CONTRACT: { label: 'Contract', color: '#D97706', icon: '✏️' },
  PART_TIME: { label: 'Part Time', color: '#2563EB', icon: '\u{1F4E4}' },
};

/** The card's employment chip; a type the table does not know shows as itself. */
export function employmentChip(type: string): EmploymentChip {
  return EMPLOYMENT_TYPE_STYLES[type] ?? { label: type, color: '#64748B', icon: '●' };
}

/** Text colours of the table's performance cells; any other value is drawn in slate. */
export const PERFORMANCE_COLOR: Readonly<Record<string, string>> = {
  Excellent: '#059669',
  Good: '#2563EB',
  Satisfactory: '#D97706',
  'Needs Improvement': '#EA580C',
  Unsatisfactory: '#DC2626',
};

export const performanceColor = (value: unknown) => PERFORMANCE_COLOR[String(value)] ?? '#64748B';

/** The toolbar's count: "1 Teacher", "0 Teachers"; staff have no plural form ("3 Staff"). */
export function staffCountLabel(count: number, kind: 'teachers' | 'staff'): string {
  if (kind === 'staff') return `${count} Staff`;
  return `${count} Teacher${count === 1 ? '' : 's'}`;
}

export interface Range {
  min: number;
  max: number;
}

export interface StaffFilter {
  employmentType: string;
  status: string;
  sex: string;
  attendanceRate: Range;
  teachingLoad: Range;
  studentRatings: Range;
}

export const FULL_RANGE: Range = { min: 0, max: 100 };

export const DEFAULT_STAFF_FILTER: StaffFilter = {
  employmentType: 'all',
  status: 'all',
  sex: 'all',
  attendanceRate: FULL_RANGE,
  teachingLoad: FULL_RANGE,
  studentRatings: FULL_RANGE,
};

const RANGE_FIELDS = ['attendanceRate', 'teachingLoad', 'studentRatings'] as const;

/**
 * The teachers' filter object: the chosen types as equalities, the ranges as inclusive bounds. A
 * range left at 0..100 adds nothing, so a teacher without a figure yet (no ratings, no attendance)
 * stays listed until the range is narrowed.
 */
export function teacherFilters(filter: StaffFilter): Filters {
  const filters: Filters = {};
  for (const key of ['employmentType', 'status', 'sex'] as const) {
    if (filter[key] !== 'all') filters[key] = filter[key];
  }
  for (const key of RANGE_FIELDS) {
    const { min, max } = filter[key];
    if (min !== FULL_RANGE.min || max !== FULL_RANGE.max) filters[key] = { gte: min, lte: max };
  }
  return filters;
}

/** The non-teaching staff's filter object: their records carry no figures, so only status and sex apply. */
export function nonTeachingStaffFilters(filter: StaffFilter): Filters {
  const filters: Filters = {};
  for (const key of ['status', 'sex'] as const) {
    if (filter[key] !== 'all') filters[key] = filter[key];
  }
  return filters;
}

export type SortColumn = 'name' | 'class' | 'department' | 'sex' | 'averagePercentage' | 'attendanceRate';

export interface SortState {
  column: SortColumn | null;
  direction: 'asc' | 'desc';
}

export const NO_SORT: SortState = { column: null, direction: 'asc' };

/** A heading click: the current column flips its direction, another column starts ascending. */
export function nextSort(current: SortState, column: SortColumn): SortState {
  if (current.column === column) return { column, direction: current.direction === 'asc' ? 'desc' : 'asc' };
  return { column, direction: 'asc' };
}

type StaffRecord = Record<string, unknown>;

const textOf = (value: unknown) => (value === null || value === undefined ? '' : String(value));

/**
 * The records in the chosen order; with no column they keep the order they were read in. The name
 * key is the display name with its title, so "Dr" sorts before "Mr".
 */
export function sortStaff<T extends StaffRecord>(
  records: readonly T[],
  sort: SortState,
  classNameOf: (record: T) => string = () => '',
): T[] {
  if (!sort.column) return [...records];
  const column = sort.column;
  const compare = (a: T, b: T): number => {
    switch (column) {
      case 'name':
        return formatPersonName(a).localeCompare(formatPersonName(b));
      case 'class':
        return classNameOf(a).localeCompare(classNameOf(b));
      case 'averagePercentage':
      case 'attendanceRate':
        return numberOr0(a[column]) - numberOr0(b[column]);
      default:
        return textOf(a[column]).localeCompare(textOf(b[column]));
    }
  };
  const sign = sort.direction === 'asc' ? 1 : -1;
  return [...records].sort((a, b) => sign * compare(a, b));
}

export interface Gauge {
  radius: number;
  circumference: number;
  dashOffset: number;
  color: string;
}

/** The rating gauge's circle: the arc left undrawn for `pct` percent, and its colour. */
export function ratingGauge(pct: number, size = 52, stroke = 4): Gauge {
  const radius = (size - stroke) / 2;
  const circumference = 2 * Math.PI * radius;
  const shown = Math.min(100, Math.max(0, numberOr0(pct)));
  const color = pct >= 80 ? '#059669' : pct >= 60 ? '#D97706' : '#DC2626';
  return { radius, circumference, dashOffset: circumference - (shown / 100) * circumference, color };
}

/** "3 subjects", "1 subject". */
export const subjectCount = (count: number) => `${count} subject${count === 1 ? '' : 's'}`;
