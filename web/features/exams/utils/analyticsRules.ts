/**
 * The rules and display tables of the exam analytics: score buckets, the trend of a series of term
 * averages, the comparison with the previous term, tones and the texts shared by both analytics
 * pages and their PDFs. Plain functions over numbers the queries hand back.
 */
import { formatPersonName } from '@/core/format/personName';

export const SCORE_BUCKETS = [
  '0-9',
  '10-19',
  '20-29',
  '30-39',
  '40-49',
  '50-59',
  '60-69',
  '70-79',
  '80-89',
  '90-100',
] as const;

export type ScoreBucket = (typeof SCORE_BUCKETS)[number];

export interface BucketCount {
  bucket: string;
  count: number;
}

/** The bucket of a percentage: the first, from the top, whose lower bound it reaches. */
export function bucketOf(percentage: number): ScoreBucket {
  for (let i = SCORE_BUCKETS.length - 1; i > 0; i -= 1) {
    if (percentage >= i * 10) return SCORE_BUCKETS[i];
  }
  return SCORE_BUCKETS[0];
}

/** All ten buckets in order from rows of {bucket, count}; a missing bucket counts 0. */
export function fillBuckets(rows: readonly BucketCount[] | null | undefined): BucketCount[] {
  const counts = new Map<string, number>();
  for (const row of rows ?? []) counts.set(row.bucket, (counts.get(row.bucket) ?? 0) + (Number(row.count) || 0));
  return SCORE_BUCKETS.map((bucket) => ({ bucket, count: counts.get(bucket) ?? 0 }));
}

export type Trend = 'IMPROVING' | 'DECLINING' | 'STABLE' | 'INSUFFICIENT_DATA';

/** The least-squares slope of `values` against their positions 0, 1, 2, …; 0 when it has no divisor. */
export function slopeOf(values: readonly number[]): number {
  const n = values.length;
  let sx = 0;
  let sy = 0;
  let sxy = 0;
  let sxx = 0;
  values.forEach((y, x) => {
    sx += x;
    sy += y;
    sxy += x * y;
    sxx += x * x;
  });
  const divisor = n * sxx - sx * sx;
  return divisor === 0 ? 0 : (n * sxy - sx * sy) / divisor;
}

/** A series of points' trend: fewer than three points are not enough; a slope past ±1 is a change. */
export function trendOf(points: readonly { avgScore: number | null }[]): Trend {
  if (points.length < 3) return 'INSUFFICIENT_DATA';
  const slope = slopeOf(points.map((p) => Number(p.avgScore) || 0));
  if (slope > 1) return 'IMPROVING';
  if (slope < -1) return 'DECLINING';
  return 'STABLE';
}

export type Direction = 'IMPROVED' | 'DECLINED' | 'SAME' | 'NO_PRIOR_DATA';

export interface Comparison {
  previousAverage: number | null;
  difference: number | null;
  direction: Direction;
}

/** The latest average against the previous one, to a tenth; a change within ±2 points is the same. */
export function compareWithPrevious(
  latest: number | null | undefined,
  previous: number | null | undefined,
): Comparison {
  if (latest === null || latest === undefined || previous === null || previous === undefined) {
    return { previousAverage: previous ?? null, difference: null, direction: 'NO_PRIOR_DATA' };
  }
  const difference = Math.round(10 * (latest - previous)) / 10;
  const direction = difference > 2 ? 'IMPROVED' : difference < -2 ? 'DECLINED' : 'SAME';
  return { previousAverage: previous, difference, direction };
}

export type Tone = 'green' | 'red' | 'blue' | 'gray' | 'amber';

export const TREND_LABELS: Record<Trend, string> = {
  IMPROVING: '▲ Improving',
  DECLINING: '▼ Declining',
  STABLE: '▬ Stable',
  INSUFFICIENT_DATA: 'Not enough data',
};

export const TREND_PDF_TEXT: Record<Trend, string> = {
  IMPROVING: 'Improving',
  DECLINING: 'Declining',
  STABLE: 'Stable',
  INSUFFICIENT_DATA: 'Not enough data',
};

export const TREND_TONES: Record<Trend, Tone> = {
  IMPROVING: 'green',
  DECLINING: 'red',
  STABLE: 'blue',
  INSUFFICIENT_DATA: 'gray',
};

/** Subjects in the order a reader should look at them: declining first. */
export const TREND_ORDER: Record<Trend, number> = { DECLINING: 0, STABLE: 1, IMPROVING: 2, INSUFFICIENT_DATA: 3 };

export type ExamStatus = 'finalized' | 'open' | 'closed';

export const EXAM_STATUS_DISPLAY: Record<ExamStatus, { text: string; tone: Tone }> = {
  finalized: { text: 'Finalized', tone: 'blue' },
  open: { text: 'Open', tone: 'green' },
  closed: { text: 'Closed', tone: 'amber' },
};

/** A pass rate's tone: none gray, 70 and up green, 40 and up amber, below red. */
export function passRateTone(rate: number | null | undefined): Tone {
  if (rate === null || rate === undefined) return 'gray';
  if (rate >= 70) return 'green';
  if (rate >= 40) return 'amber';
  return 'red';
}

/** A percentage as shown: the number and "%", or "—" without one. */
export const percentText = (value: number | null | undefined) =>
  value === null || value === undefined ? '—' : `${value}%`;

/** A ratio (time used of time allowed) as a whole percentage. */
export const ratioText = (value: number | null | undefined) =>
  value === null || value === undefined ? '—' : `${Math.round(100 * value)}%`;

export const passText = (rate: number | null | undefined) => `Pass ${percentText(rate)}`;

/** "1 exam", "3 exams". */
export const countText = (n: number, one: string, many: string) => `${n}${n === 1 ? one : many}`;

/** The line under a subject card: how it did against the term before. */
export function comparisonText(comparison: Comparison | null | undefined): string {
  if (!comparison || comparison.direction === 'NO_PRIOR_DATA' || comparison.difference === null) {
    return 'No prior term to compare';
  }
  const d = comparison.difference;
  const mark = d > 0 ? '▲' : d < 0 ? '▼' : '▬';
  return `${mark} ${Math.abs(d)} pts vs previous term`;
}

export interface StudentAverage {
  studentId: string;
  firstName: string | null;
  lastName: string | null;
  avgScore: number | null;
  sample: number;
}

export interface StudentExtremes {
  best: StudentAverage | null;
  worst: StudentAverage | null;
  sameStudent: boolean;
}

export const NO_EXTREMES: StudentExtremes = { best: null, worst: null, sameStudent: false };

/** The best and the worst of rows ordered by average, highest first. */
export function extremesOf(rows: readonly StudentAverage[]): StudentExtremes {
  if (rows.length === 0) return NO_EXTREMES;
  const best = rows[0];
  const worst = rows[rows.length - 1];
  return { best, worst, sameStudent: best.studentId === worst.studentId };
}

export const studentName = (s: Pick<StudentAverage, 'firstName' | 'lastName'>) =>
  formatPersonName({ firstName: s.firstName ?? '', lastName: s.lastName ?? '' });

export const averageLine = (s: StudentAverage) => `Average ${percentText(s.avgScore)} · ${s.sample} graded`;

export interface AnalyticsHighlight {
  label: string;
  name: string;
  score: string;
  tone: Tone;
}

/** The PDF's highlight cards of a scope's best and most challenged student. */
export function analyticsHighlights(extremes: StudentExtremes | null | undefined, label: string): AnalyticsHighlight[] {
  if (!extremes?.best || !extremes.worst) return [];
  const card = (prefix: string, s: StudentAverage, tone: Tone) => ({
    label: `${prefix} — ${label}`,
    name: studentName(s),
    score: averageLine(s),
    tone,
  });
  if (extremes.sameStudent) return [card('Only Student', extremes.best, 'green')];
  return [card('Best Performing', extremes.best, 'green'), card('Most Challenged', extremes.worst, 'red')];
}

/** A session as "2025/2026", or "" without a year. */
export const sessionYears = (year: number | null | undefined) =>
  year === null || year === undefined || !Number.isFinite(Number(year)) ? '' : `${year}/${Number(year) + 1}`;

/** The filter as the PDF's subtitle names it. */
export function filterLabel(sessionYear: number | null | undefined, termName?: string | null): string {
  const years = sessionYears(sessionYear);
  if (!years) return 'All sessions';
  return termName ? `${years} — ${termName}` : years;
}

/** The present parts of a school's address, joined with ", ". */
export function addressLine(address: unknown): string {
  if (!address || typeof address !== 'object') return typeof address === 'string' ? address : '';
  const a = address as Record<string, unknown>;
  return ['street', 'city', 'state', 'zip', 'country']
    .map((key) => a[key])
    .filter((part) => typeof part === 'string' || typeof part === 'number')
    .map((part) => String(part).trim())
    .filter(Boolean)
    .join(', ');
}

/** Plain mean of the present values, to a tenth; null when none is present. */
export function meanOf(values: readonly (number | null | undefined)[]): number | null {
  const present = values.filter((v): v is number => v !== null && v !== undefined && Number.isFinite(v));
  if (present.length === 0) return null;
  return Math.round((present.reduce((sum, v) => sum + v, 0) / present.length) * 10) / 10;
}

/** Difficulty labels of the chart: the three known ones in words, anything else as stored. */
export function difficultyLabel(difficulty: string | null | undefined): string {
  const known: Record<string, string> = { EASY: 'Easy', MEDIUM: 'Medium', HARD: 'Hard' };
  if (!difficulty) return 'Unknown';
  return known[difficulty] ?? difficulty;
}
