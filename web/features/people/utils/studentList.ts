/**
 * The student lists' rules as plain functions: performance bands and their colours, the trend
 * mark, the conduct remark, the infractions line, the count chips, the department chip, the
 * attendance tooltip, the score circle and the filter dialog's narrowing of the read list.
 */
import { isOnRoll } from '@/core/data/analytics/studentRoll';
import { behaviourComment, type Range } from './staffList';

export { isListedStudent, isOnRoll } from '@/core/data/analytics/studentRoll';

/** Five colours, one a band, from the best band to the worst. */
export type PerformanceColors = readonly [string, string, string, string, string];

/** The student and alumni pages' colours. */
export const LIST_PERFORMANCE_COLOR: PerformanceColors = ['#22C55E', '#3B82F6', '#FACC15', '#F97316', '#EF4444'];

/** The class page's colours. */
export const CLASS_PERFORMANCE_COLOR: PerformanceColors = ['#059669', '#2563EB', '#D97706', '#EA580C', '#DC2626'];

/** A value outside every band, or none. */
export const NEUTRAL_COLOR = '#64748B';

export const INVALID_SCORE = 'Invalid score. Please provide a value between 0 and 100.';

export const BAND_LABELS = ['Excellent', 'Good', 'Satisfactory', 'Needs Work', 'Unsatisfactory'] as const;

/** The card's lower bounds of bands 1 to 4; below the last is band 5. */
const CARD_BOUNDS = [75, 65, 50, 40] as const;
/** The table's, which asks more of a student for the top bands. */
const TABLE_BOUNDS = [85, 70, 55, 40] as const;

export type BandView = 'card' | 'table';

const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

/**
 * The band index (0 for band 1 … 4 for band 5) of a figure in a view, or null when it has none
 * (missing, or outside 0–100). An average is rounded first; a rate is used as it is.
 */
export function bandOf(value: unknown, view: BandView, isAverage: boolean): number | null {
  if (!isNumber(value)) return null;
  const figure = isAverage ? Math.round(value) : value;
  if (figure < 0 || figure > 100) return null;
  const bounds = view === 'card' ? CARD_BOUNDS : TABLE_BOUNDS;
  const index = bounds.findIndex((low) => figure >= low);
  return index === -1 ? 4 : index;
}

export interface BandLook {
  color: string;
  /** The card's label; the invalid text for a figure outside 0–100; empty without a figure. */
  label: string;
}

/** The colour (from the page's table) and the card label of a figure. */
export function bandLook(value: unknown, view: BandView, colors: PerformanceColors, isAverage = true): BandLook {
  const band = bandOf(value, view, isAverage);
  if (band === null) return { color: NEUTRAL_COLOR, label: isNumber(value) ? INVALID_SCORE : '' };
  return { color: colors[band], label: BAND_LABELS[band] };
}

export type TrendDirection = 'flat' | 'up' | 'down';

export interface TrendMark {
  direction: TrendDirection;
  arrow: string;
  word: 'No change' | 'Improved' | 'Declined';
  /** "0", "+t" or "t". */
  value: string;
  color: string;
}

const TREND_LOOK: Record<TrendDirection, { arrow: string; word: TrendMark['word']; color: string }> = {
  flat: { arrow: '→', word: 'No change', color: '#64748B' },
  up: { arrow: '↑', word: 'Improved', color: '#059669' },
  down: { arrow: '↓', word: 'Declined', color: '#DC2626' },
};

/** The mark of the change against last term, or null without a number. */
export function trendMark(difference: unknown): TrendMark | null {
  if (typeof difference !== 'number' || Number.isNaN(difference)) return null;
  const t = Math.round(difference * 10) / 10;
  if (Math.abs(t) < 0.1) return { direction: 'flat', ...TREND_LOOK.flat, value: '0' };
  if (t > 0) return { direction: 'up', ...TREND_LOOK.up, value: `+${t}` };
  return { direction: 'down', ...TREND_LOOK.down, value: String(t) };
}

/** The table's tooltip of a trend mark. */
export const trendTooltip = (mark: TrendMark) => `${mark.word} vs last term (${mark.value}%)`;

/** The card's quoted remark on behaviour points; none when they are absent or 0. */
export function conductRemark(points: unknown): string | null {
  if (!isNumber(points) || points === 0) return null;
  return behaviourComment(points);
}

/** The card's infractions line: the count only when the record carries a list. */
export function infractionsLine(infractions: unknown): { text: string; muted: boolean } {
  if (!Array.isArray(infractions)) return { text: 'infractions', muted: true };
  if (infractions.length > 0) return { text: `${infractions.length} Infractions`, muted: false };
  return { text: '0 infractions', muted: true };
}

/** A list's count chip: the roll among the listed students, and how many listed are off it. */
export function rollCountLabel(listed: readonly object[]): string {
  return rollCountText(listed.length, listed.filter(isOnRoll).length);
}

/** The same chip from counts worked out elsewhere (in SQL, for a list read a page at a time). */
export function rollCountText(listed: number, onRoll: number): string {
  const off = listed - onRoll;
  return off > 0 ? `${studentCountLabel(onRoll)} · ${off} not on roll` : studentCountLabel(onRoll);
}

export const studentCountLabel = (count: number) => `${count} Student${count === 1 ? '' : 's'}`;
export const alumniCountLabel = (count: number) => `${count} ${count === 1 ? 'Alumnus' : 'Alumni'}`;

export interface DepartmentChip {
  icon: string;
  label: string;
  color: string;
}

const DEPARTMENT_CHIPS: Readonly<Record<string, DepartmentChip>> = {
  science: { icon: '⚡', label: 'Science', color: '#64748B' },
  art: { icon: '✏️', label: 'Art', color: '#D97706' },
  commercial: { icon: '\u{1F4E4}', label: 'Commercial', color: '#2563EB' },
};

export function departmentChip(department: string): DepartmentChip {
  return DEPARTMENT_CHIPS[department] ?? { icon: '●', label: department, color: NEUTRAL_COLOR };
}

type Row = Record<string, unknown>;

const countOf = (value: unknown) => (isNumber(value) ? value : 0);

/** "40 present · 2 late · 3 absent this term", or none while the present count is unknown. */
export function attendanceTooltip(student: Row): string | undefined {
  if (student.attendancePresent === null || student.attendancePresent === undefined) return undefined;
  return `${countOf(student.attendancePresent)} present · ${countOf(student.attendanceLate)} late · ${countOf(
    student.attendanceAbsent,
  )} absent this term`;
}

export interface ScoreCircle {
  radius: number;
  circumference: number;
  /** The part of the circumference left undrawn. */
  dashOffset: number;
  color: string;
  text: string;
  /** False for the empty circle, which draws the track alone. */
  arc: boolean;
}

export const SCORE_TRACK = '#E2E8F0';

/** The score circle of a percentage; without one, the empty circle. */
export function scoreCircle(pct: number | null | undefined, size = 48, stroke = 4): ScoreCircle {
  const radius = (size - stroke) / 2;
  const circumference = 2 * Math.PI * radius;
  if (!isNumber(pct))
    return { radius, circumference, dashOffset: circumference, color: '#CBD5E1', text: '—', arc: false };
  const shown = Math.min(100, Math.max(0, pct));
  const color =
    pct >= 75 ? '#22C55E' : pct >= 65 ? '#3B82F6' : pct >= 50 ? '#FACC15' : pct >= 40 ? '#F97316' : '#EF4444';
  return {
    radius,
    circumference,
    dashOffset: circumference - (shown / 100) * circumference,
    color,
    text: `${pct}%`,
    arc: true,
  };
}

export interface StudentFilter {
  classId: string;
  /** A section id, or "all". */
  section: string;
  department: string;
  sex: string;
  average: Range;
}

export const DEFAULT_STUDENT_FILTER: StudentFilter = {
  classId: 'all',
  section: 'all',
  department: 'all',
  sex: 'all',
  average: { min: 0, max: 100 },
};

const sectionIdOf = (student: Row): string => {
  const value = student.class ?? student.classId;
  if (typeof value === 'string') return value;
  const id = (value as { id?: unknown } | null | undefined)?.id;
  return typeof id === 'string' ? id : '';
};

const lower = (value: unknown) => (typeof value === 'string' ? value.toLowerCase() : '');

/**
 * The students the applied filter keeps. A narrowed average range keeps those whose average lies
 * from its min up to (not including) its max; left at 0..100 it keeps everyone, so students
 * without grades yet stay listed until the range is narrowed. A max of 100 still keeps a perfect
 * score, since no average lies above it.
 */
export function filterStudents<T extends Row>(students: readonly T[], filter: StudentFilter): T[] {
  const { min, max } = filter.average;
  const narrowed = min !== DEFAULT_STUDENT_FILTER.average.min || max !== DEFAULT_STUDENT_FILTER.average.max;
  return students.filter((student) => {
    if (filter.section !== 'all' && sectionIdOf(student) !== filter.section) return false;
    if (filter.department !== 'all' && lower(student.department) !== lower(filter.department)) return false;
    if (filter.sex !== 'all' && lower(student.sex) !== lower(filter.sex)) return false;
    if (!narrowed) return true;
    const average = student.averagePercentage;
    if (!isNumber(average)) return false;
    return average >= min && (average < max || (max === 100 && average === 100));
  });
}
