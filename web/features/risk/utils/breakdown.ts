/**
 * One student's risk breakdown, worked out from what the local database holds about them: where to
 * focus and the text under each part's bar. Pure, so the texts can be checked without a database.
 */
import type { Weights } from './riskWeights';

export const DAY_MS = 86_400_000;
/** Incidents this many whole days old or newer count. */
export const INCIDENT_WINDOW_DAYS = 90;
/** A subject falling by this many points or more is named. */
export const FALLING_AT = -5;
export const LOW_BELOW = 50;
/** App inactivity longer than this is worth a line under "Where to focus". */
export const INACTIVE_AFTER_DAYS = 7;

export interface AttendanceCounts {
  present: number;
  absent: number;
  late: number;
  /** Only when at least one mark exists. */
  percentage: number | null;
}

export interface TermAverage {
  termIndex: number;
  average: number | null;
}

export interface SubjectTrend {
  subject?: { id?: string | null; name?: string | null } | null;
  trends?: TermAverage[] | null;
}

export interface SubjectChange {
  name: string;
  current: number;
  previous: number | null;
  change: number | null;
}

export interface Incident {
  id?: string;
  date?: string | null;
  title?: string | null;
  category?: string | null;
  type?: string | null;
  severity?: string | null;
  actionTaken?: string | null;
  _deleted?: unknown;
}

export interface BreakdownFacts {
  attendance: AttendanceCounts;
  /** The current term's average, and its change against the previous term's. */
  average: number | null;
  averageChange: number | null;
  falling: SubjectChange[];
  low: SubjectChange[];
  incidents: Incident[];
  /** Null when there is no engagement row; `days` null when the student never used the app. */
  engagement: { days: number | null } | null;
}

export const round1 = (value: number) => Math.round(value * 10) / 10;
const oneDecimal = (value: number) => value.toFixed(1);
const signed = (value: number) => (value > 0 ? `+${value}` : String(value));
const plural = (count: number, word: string, many = `${word}s`) => (count === 1 ? word : many);
const num = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** Whole days from `day` to `now` (the floor of the elapsed time). */
export function daysSince(day: string, now: number): number | null {
  const at = Date.parse(day);
  return Number.isNaN(at) ? null : Math.floor((now - at) / DAY_MS);
}

export function attendanceOf(stats: Record<string, unknown> | null | undefined): AttendanceCounts {
  const present = num(stats?.attendancePresent);
  const absent = num(stats?.attendanceAbsent);
  const late = num(stats?.attendanceLate);
  return {
    present,
    absent,
    late,
    percentage: present + absent + late > 0 ? num(stats?.attendancePercentage) : null,
  };
}

/**
 * Each subject's current and previous average: current is the school's current term's (or, without
 * one, the latest term with an average), previous the latest earlier term with an average.
 */
export function subjectChanges(trends: SubjectTrend[] | null | undefined, currentTermIndex: number | null) {
  const changes: SubjectChange[] = [];
  for (const entry of Array.isArray(trends) ? trends : []) {
    const averaged = (Array.isArray(entry?.trends) ? entry.trends : [])
      .filter((t): t is { termIndex: number; average: number } => typeof t?.average === 'number')
      .sort((a, b) => a.termIndex - b.termIndex);
    const current =
      currentTermIndex === null ? averaged.at(-1) : averaged.find((t) => t.termIndex === currentTermIndex);
    if (!current) continue;
    const previous = averaged.filter((t) => t.termIndex < current.termIndex).at(-1);
    const name = entry.subject?.name?.trim() || 'Unknown subject';
    changes.push({
      name,
      current: round1(current.average),
      previous: previous ? round1(previous.average) : null,
      change: previous ? round1(current.average - previous.average) : null,
    });
  }
  const falling = changes
    .filter((s) => s.change !== null && s.change <= FALLING_AT)
    .sort((a, b) => (a.change ?? 0) - (b.change ?? 0));
  const low = changes.filter((s) => s.current < LOW_BELOW).sort((a, b) => a.current - b.current);
  return { falling, low };
}

/** Live incidents no more than 90 whole days old, newest first. */
export function recentIncidents(records: Incident[] | null | undefined, now: number): Incident[] {
  return (Array.isArray(records) ? records : [])
    .filter((r) => !r._deleted && typeof r.date === 'string')
    .filter((r) => {
      const days = daysSince(r.date as string, now);
      return days !== null && days <= INCIDENT_WINDOW_DAYS;
    })
    .sort((a, b) => Date.parse(b.date as string) - Date.parse(a.date as string));
}

const subjectList = (subjects: SubjectChange[], part: (s: SubjectChange) => string) =>
  subjects
    .slice(0, 3)
    .map((s) => `${s.name} (${part(s)})`)
    .join(', ');

const categoryWords = (category: string) => category.toLowerCase().replace(/_/g, ' ');

export const NOTHING_STANDS_OUT = 'No single area stands out — the score comes from several small factors below.';

/** The "Where to focus" lines, in order. */
export function focusLines(facts: BreakdownFacts, weights: Weights): string[] {
  const lines: string[] = [];
  const { attendance } = facts;
  if (attendance.percentage !== null && attendance.percentage < 90) {
    const late = attendance.late > 0 ? `, ${attendance.late} late` : '';
    lines.push(
      `Attendance is ${oneDecimal(attendance.percentage)}% this term (${attendance.absent} ${plural(attendance.absent, 'absence', 'absences')}${late}). Follow up with the student and parents on why they're missing school.`,
    );
  } else if (attendance.late >= 3) {
    lines.push(`Late ${attendance.late} times this term — punctuality needs attention.`);
  }
  if (facts.falling.length > 0) {
    lines.push(
      `Falling grades in ${subjectList(facts.falling, (s) => `${signed(s.change ?? 0)} pts`)}. Check in with those subject teachers.`,
    );
  }
  if (facts.low.length > 0) {
    lines.push(
      `Below 50% in ${subjectList(facts.low, (s) => `${s.current}%`)}. Consider extra lessons or revision support.`,
    );
  }
  if (facts.incidents.length > 0) {
    const count = facts.incidents.length;
    const category = facts.incidents[0].category;
    const newest = category ? ` (most recent: ${categoryWords(category)})` : '';
    lines.push(
      `${count} disciplinary ${plural(count, 'incident')} in the last 90 days${newest}. A counselling or pastoral check-in may help.`,
    );
  }
  const app = facts.engagement;
  if (weights.engagementWeight > 0 && app) {
    if (app.days === null) lines.push('Has never used the student app — help them get signed in.');
    else if (app.days > INACTIVE_AFTER_DAYS)
      lines.push(`Hasn't used the student app in ${app.days} days — encourage them to keep up with revision.`);
  }
  return lines.length > 0 ? lines : [NOTHING_STANDS_OUT];
}

export type BarTone = 'high' | 'medium' | 'low';

/** How full a part's bar is (0 to 1) and its colour: high from 66 %, medium from 33 %. */
export function barOf(points: number, weight: number): { fill: number; tone: BarTone } {
  const fill = weight > 0 ? Math.min(1, Math.max(0, points / weight)) : 0;
  // Compared as a rounded percentage: 13.2 of 40 is 33 %, though 13.2 / 40 is 0.32999… in floating point.
  const percent = Math.round(fill * 1e6) / 1e4;
  return { fill, tone: percent >= 66 ? 'high' : percent >= 33 ? 'medium' : 'low' };
}

/** "12.0 / 40.0 pts" */
export const pointsOfWeight = (points: number, weight: number) => `${oneDecimal(points)} / ${oneDecimal(weight)} pts`;

export function attendanceText({ present, absent, late, percentage }: AttendanceCounts): string {
  if (percentage === null) return 'No attendance recorded this term yet.';
  return `${oneDecimal(percentage)}% this term — ${present} present, ${absent} absent, ${late} late.`;
}

export function gradesText(average: number | null, change: number | null): string {
  if (average === null) return 'No grades recorded this term yet.';
  const shown = round1(average);
  if (change === null) return `Average ${shown}% this term (no previous term to compare).`;
  const direction = change >= 0 ? 'up' : 'down';
  return `Average ${shown}% this term, ${direction} ${round1(Math.abs(change))} pts from last term.`;
}

/** Falling subjects first, then low ones not already listed. */
export function subjectRows(falling: SubjectChange[], low: SubjectChange[]): SubjectChange[] {
  const rows = [...falling];
  for (const subject of low) if (!rows.includes(subject)) rows.push(subject);
  return rows;
}

/** One incident's line after its date: title (else category, else "Incident"), severity and action. */
export function incidentText(incident: Incident): string {
  const title = incident.title?.trim() || incident.category?.trim() || 'Incident';
  const severity = incident.severity ? ` · ${incident.severity.toLowerCase()}` : '';
  const action = incident.actionTaken ? ` — ${incident.actionTaken}` : '';
  return `${title}${severity}${action}`;
}

export const INCIDENTS_SHOWN = 5;

export function engagementText(engagement: BreakdownFacts['engagement']): string {
  if (!engagement) return 'No app activity data synced yet.';
  if (engagement.days === null) return 'Has never used the student app.';
  return `Last used the student app ${engagement.days} ${plural(engagement.days, 'day')} ago.`;
}
