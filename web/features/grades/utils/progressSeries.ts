/**
 * How a student's results move over time: average percentages by week, term or session from the
 * grade records, or, before any grade is recorded, from the generated weekly, mid-term and
 * terminal reports; the latest average of each subject with its trend; the figures above the chart.
 */
import { DAY_MS, type Trend, trendOf } from '@qen/contract';
import { refIdOf } from './midTermReport';
import { recordTime, sessionIdOfTerm } from './studentGrades';

type Rec = Record<string, unknown>;

export type ProgressPeriod = 'weeks' | 'terms' | 'sessions';

export interface ProgressPoint {
  label: string;
  shortLabel: string;
  value: number | null;
}

export interface SubjectProgress {
  subjectName: string;
  value: number | null;
  trend: string | null;
}

export interface ProgressSeries {
  points: ProgressPoint[];
  subjects: SubjectProgress[];
  gradeCount: number;
}

/** Weeks shown at most: a term and a little more. */
export const WEEKS_SHOWN = 12;

const isNumber = (value: unknown): value is number => typeof value === 'number' && !Number.isNaN(value);
const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

/** The mean rounded to one decimal; null for an empty list. */
export function averageOneDecimal(values: readonly number[]): number | null {
  if (values.length === 0) return null;
  return Math.round((values.reduce((sum, v) => sum + v, 0) / values.length) * 10) / 10;
}

/** The mean of the entries that are numbers, rounded to two decimals; null when none are. */
export function averageTwoDecimals(values: readonly unknown[]): number | null {
  const numbers = values.filter((v): v is number => isNumber(v) && Number.isFinite(v));
  if (numbers.length === 0) return null;
  return Math.round((numbers.reduce((sum, v) => sum + v, 0) / numbers.length) * 100) / 100;
}

const progressOf = (report: Rec | null | undefined): Rec[] =>
  Array.isArray(report?.academicProgress) ? (report.academicProgress as Rec[]).filter(Boolean) : [];

/** A report's average over its subjects, each taken as its cumulative average, else its average grade. */
export const reportAverage = (report: Rec | null | undefined): number | null =>
  averageTwoDecimals(progressOf(report).map((entry) => entry.cumulativeAverage ?? entry.averageGrade));

const UTC_SHORT: Intl.DateTimeFormatOptions = { month: 'short', day: 'numeric', timeZone: 'UTC' };
const shortDay = (ms: number) => new Date(ms).toLocaleDateString(undefined, UTC_SHORT);

/** The Monday (UTC) of the week a moment falls in, as YYYY-MM-DD, with its milliseconds. */
export function mondayOf(ms: number): { key: string; ms: number } {
  const date = new Date(ms);
  const midnight = Date.UTC(date.getUTCFullYear(), date.getUTCMonth(), date.getUTCDate());
  const monday = midnight - ((date.getUTCDay() + 6) % 7) * DAY_MS;
  return { key: new Date(monday).toISOString().slice(0, 10), ms: monday };
}

interface Bucket {
  /** What the bucket stands for: the week's Monday, the term's id or the session's id. */
  group: string;
  key: string | number;
  label: string;
  shortLabel: string;
  all: number[];
  bySubject: Map<string, number[]>;
}

/** Where a grade goes for the period, or null when it cannot be placed. */
function bucketOf(
  grade: Rec,
  period: ProgressPeriod,
  termsById: ReadonlyMap<string, Rec>,
  sessionsById: ReadonlyMap<string, Rec>,
): Omit<Bucket, 'all' | 'bySubject'> | null {
  if (period === 'weeks') {
    const time = recordTime(grade);
    if (!time) return null;
    const monday = mondayOf(time);
    const day = shortDay(monday.ms);
    return { group: monday.key, key: monday.key, label: `Week of ${day}`, shortLabel: day };
  }
  const termId = refIdOf(grade.termId) ?? refIdOf(grade.term);
  const term = termId ? termsById.get(termId) : undefined;
  if (!termId || !term) return null;
  const sessionId = sessionIdOfTerm(term);
  const session = sessionId ? sessionsById.get(sessionId) : undefined;
  const year = text(session?.year);
  if (period === 'terms') {
    const name = text(term.name) || 'Unknown term';
    const key = text(term.start) || text(grade.createdAt) || text(grade.updatedAt);
    return {
      group: termId,
      key: `${key}|${termId}`,
      label: year ? `${name} ${year}` : name,
      shortLabel: name.split(/\s+/)[0],
    };
  }
  // A term whose session has not reached this computer still places its grades, under "Unknown session".
  if (!sessionId) return null;
  return {
    group: sessionId,
    key: Number(session?.year) || 0,
    label: year || 'Unknown session',
    shortLabel: year ? year.slice(-2) : '—',
  };
}

/** The chart's points and the subjects' latest averages over the grades of one period. */
export function gradeProgressSeries(
  grades: readonly Rec[],
  period: ProgressPeriod,
  termsById: ReadonlyMap<string, Rec>,
  sessionsById: ReadonlyMap<string, Rec>,
): ProgressSeries {
  const scored = grades.filter((g) => isNumber(g?.percentage));
  const buckets = new Map<string, Bucket>();
  for (const grade of scored) {
    const place = bucketOf(grade, period, termsById, sessionsById);
    if (!place) continue;
    let bucket = buckets.get(place.group);
    if (!bucket) {
      bucket = { ...place, all: [], bySubject: new Map() };
      buckets.set(place.group, bucket);
    }
    const percentage = grade.percentage as number;
    bucket.all.push(percentage);
    const subject = text((grade.subject as Rec | null)?.name) || 'Unknown subject';
    bucket.bySubject.set(subject, [...(bucket.bySubject.get(subject) ?? []), percentage]);
  }
  let ordered = [...buckets.values()].sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : 0));
  if (period === 'weeks') ordered = ordered.slice(-WEEKS_SHOWN);

  const series = new Map<string, number[]>();
  for (const bucket of ordered) {
    for (const [subject, values] of bucket.bySubject) {
      series.set(subject, [...(series.get(subject) ?? []), averageOneDecimal(values)!]);
    }
  }
  const subjects = [...series.entries()]
    .map(([subjectName, values]) => {
      const last = values[values.length - 1];
      const before = values.length > 1 ? values[values.length - 2] : null;
      return { subjectName, value: last, trend: trendOf(last, before) as string };
    })
    .sort((a, b) => a.subjectName.localeCompare(b.subjectName));
  return {
    points: ordered.map((b) => ({ label: b.label, shortLabel: b.shortLabel, value: averageOneDecimal(b.all) })),
    subjects,
    gradeCount: scored.length,
  };
}

export interface ProgressReports {
  weekly: readonly Rec[];
  midTerm: readonly Rec[];
  terminal: readonly Rec[];
}

const dateMs = (value: unknown): number => {
  if (value === null || value === undefined || value === '') return 0;
  const ms = typeof value === 'number' ? value : Date.parse(String(value));
  return Number.isFinite(ms) ? ms : 0;
};

const entrySubjects = (report: Rec | undefined, value: 'averageGrade' | 'cumulativeAverage', withTrend: boolean) =>
  progressOf(report).map((entry) => ({
    subjectName: text(entry.subjectName) || text((entry.subject as Rec | null)?.name) || 'Unknown subject',
    value: isNumber(entry[value]) ? (entry[value] as number) : null,
    trend: withTrend ? text(entry.trend) || null : null,
  }));

const terminalValue = (report: Rec) =>
  isNumber(report.overallAverage) ? (report.overallAverage as number) : reportAverage(report);

const yearOf = (report: Rec) => text((report.session as Rec | null)?.year);

/** The series from the generated reports, for a student who has no grade in the period yet. */
export function reportProgressSeries(period: ProgressPeriod, reports: ProgressReports): ProgressSeries {
  if (period === 'weeks') {
    const sorted = [...reports.weekly].sort((a, b) => dateMs(a.weekEnd) - dateMs(b.weekEnd));
    return {
      points: sorted.map((r) => ({
        label: text(r.weekEnd).slice(0, 10),
        shortLabel: dateMs(r.weekEnd) ? shortDay(dateMs(r.weekEnd)) : '—',
        value: reportAverage(r),
      })),
      subjects: entrySubjects(sorted[sorted.length - 1], 'averageGrade', false),
      gradeCount: 0,
    };
  }
  if (period === 'terms') {
    const all = [
      ...reports.midTerm.map((r) => ({
        report: r,
        kind: 'Midterm',
        date: dateMs(r.midtermPeriodEnd) || dateMs(r.updatedAt),
        value: reportAverage(r),
      })),
      ...reports.terminal.map((r) => ({
        report: r,
        kind: 'Terminal',
        date: dateMs(r.updatedAt),
        value: terminalValue(r),
      })),
    ].sort((a, b) => a.date - b.date);
    return {
      points: all.map(({ report, kind, value }) => ({
        label: `${text((report.term as Rec | null)?.name) || 'Term'} (${kind})`,
        shortLabel: kind === 'Midterm' ? 'Mid' : 'End',
        value,
      })),
      subjects: entrySubjects(all[all.length - 1]?.report, 'cumulativeAverage', true),
      gradeCount: 0,
    };
  }
  const groups = new Map<string, { year: string; values: (number | null)[] }>();
  for (const report of reports.terminal) {
    const id = refIdOf(report.session) ?? refIdOf(report.sessionId) ?? 'unknown';
    const group = groups.get(id) ?? { year: yearOf(report), values: [] };
    group.values.push(terminalValue(report));
    groups.set(id, group);
  }
  const ordered = [...groups.values()].sort((a, b) => (Number(a.year) || 0) - (Number(b.year) || 0));
  const latestYear = ordered[ordered.length - 1]?.year;
  const latest = [...reports.terminal].reverse().find((r) => yearOf(r) === latestYear);
  return {
    points: ordered.map((g) => ({
      label: g.year || '—',
      shortLabel: g.year ? g.year.slice(-2) : '—',
      value: averageTwoDecimals(g.values),
    })),
    subjects: ordered.length ? entrySubjects(latest, 'cumulativeAverage', true) : [],
    gradeCount: 0,
  };
}

export interface ProgressFigures {
  current: string;
  change: string;
  changeTone: 'up' | 'down' | 'flat';
  dataPoints: number;
}

/** The figures over the shown points: the last value, the change from first to last, the count. */
export function progressFigures(points: readonly ProgressPoint[]): ProgressFigures {
  const values = points.map((p) => p.value);
  const last = values[values.length - 1];
  const first = values[0];
  const current = isNumber(last) ? `${last}%` : '—';
  if (values.length < 2 || !isNumber(first) || !isNumber(last)) {
    return { current, change: '—', changeTone: 'flat', dataPoints: points.length };
  }
  const change = Math.round((last - first) * 100) / 100;
  return {
    current,
    change: change > 0 ? `+${change}` : String(change),
    changeTone: change > 0 ? 'up' : change < 0 ? 'down' : 'flat',
    dataPoints: points.length,
  };
}

/** The chip's text of a trend; none for no trend or too little data. */
export function trendChipText(trend: string | null | undefined): string | null {
  if (!trend || trend === ('INSUFFICIENT_DATA' satisfies Trend)) return null;
  return trend.charAt(0).toUpperCase() + trend.slice(1).toLowerCase().replace(/_/g, ' ');
}

export const gradeNote = (count: number) => `Based on ${count} recorded grade${count === 1 ? '' : 's'}`;
