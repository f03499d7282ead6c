/**
 * The pieces every analytics section of the stand-in is made of: the record shapes the page reads,
 * a period as a range of days, and the ways figures are written (the page shows them as given).
 */
import { badInput } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { live, liveRecord } from '../../shared/schoolDay.js';

export interface Tile {
  label: string;
  value: string;
  hint?: string | null;
  tone?: 'green' | 'amber' | 'red' | null;
  detail?: string | null;
}
export interface Best {
  label: string;
  name: string;
  value: string;
  tone: 'best' | 'worst';
  studentId?: string | null;
  teacherId?: string | null;
  staffId?: string | null;
}
export interface Chart {
  type: 'bar' | 'line' | 'doughnut';
  title: string;
  labels: string[];
  series: Array<{ label: string; data: number[] }>;
}
export interface Column {
  key: string;
  label: string;
  align?: 'right' | null;
}
export interface Detail {
  key: string;
  title: string;
  columns: Column[];
  rows: Array<Record<string, unknown>>;
}
export interface Section {
  key: string;
  title: string;
  note?: string | null;
  tiles: Tile[];
  bests: Best[];
  charts: Chart[];
  details: Detail[];
}

/** Days from `from` to `to` inclusive, as year-month-day texts; null counts every record. */
export type DayRange = { from: string; to: string } | null;

const COUNT = new Intl.NumberFormat('en-NG');
export const count = (n: number) => COUNT.format(n);
/** One decimal and "%", "—" for no figure. */
export const percent = (n: number | null) => (n === null ? '—' : `${Math.round(n * 10) / 10}%`);
export const percentOf = (part: number, whole: number) => (whole > 0 ? Math.round((1000 * part) / whole) / 10 : null);
/** Green from 90, amber from 75, red below; none without a figure. */
export const rateTone = (rate: number | null) =>
  rate === null ? null : rate >= 90 ? 'green' : rate >= 75 ? 'amber' : 'red';

export const text = (value: unknown) => (typeof value === 'string' ? value : '');
export const dayOf = (value: unknown) => text(value).slice(0, 10);
export const inRange = (value: unknown, range: DayRange) => {
  if (!range) return true;
  const day = dayOf(value);
  return day !== '' && day >= range.from && day <= range.to;
};
/** A range's days overlap another span of days (an assignment running from start to end). */
export const overlaps = (start: unknown, end: unknown, range: DayRange) =>
  !range || ((dayOf(start) || '0000') <= range.to && (dayOf(end) || '9999') >= range.from);

/** "Partially paid" from PARTIALLY_PAID; "Not set" for nothing. */
export function enumLabel(value: unknown): string {
  const words = text(value).replace(/_/g, ' ').toLowerCase().trim();
  return words ? words.charAt(0).toUpperCase() + words.slice(1) : 'Not set';
}

export const personName = (data: Record<string, unknown> | undefined) =>
  [text(data?.firstName), text(data?.lastName)].join(' ').trim() || text(data?.name) || 'Unknown';

/** How many of each label, largest first; labels as many apart in the order they first come. */
export function tallyCounts(pairs: Iterable<[string, number]>): Array<[string, number]> {
  const counts = new Map<string, number>();
  for (const [label, n] of pairs) counts.set(label, (counts.get(label) ?? 0) + n);
  return [...counts].sort((a, b) => b[1] - a[1]);
}

/** How many of each label, largest first. */
export function tally(values: Iterable<string>): Array<[string, number]> {
  return tallyCounts(Array.from(values, (value): [string, number] => [value, 1]));
}

export const countChart = (type: Chart['type'], title: string, pairs: Array<[string, number]>, label = 'Count') => ({
  type,
  title,
  labels: pairs.map(([l]) => l),
  series: [{ label, data: pairs.map(([, n]) => n) }],
});

/** Each class section of a school by id, with its label ("JSS 1 A"). */
export function sectionLabels(storage: Storage, schoolId: string): Map<string, string> {
  const classes = new Map(live(storage, 'classes', schoolId).map((c) => [c.id, text(c.data.name)]));
  return new Map(
    live(storage, 'class_sections', schoolId).map((s) => [
      s.id,
      `${classes.get(refId(s.data.classId) ?? '') ?? ''} ${text(s.data.section)}`.trim(),
    ]),
  );
}

/** Sections of a school with names: each student's name and class label. */
export function studentDirectory(storage: Storage, schoolId: string) {
  const sections = sectionLabels(storage, schoolId);
  const students = live(storage, 'students', schoolId);
  const byId = new Map(
    students.map((s) => [
      s.id,
      { name: personName(s.data), classLabel: sections.get(refId(s.data.classId) ?? '') ?? '—' },
    ]),
  );
  const onRoll = students.filter(
    (s) =>
      s.data.isExternalCandidate !== true &&
      s.data.isActive !== false &&
      !s.data.graduatedAt &&
      !['GRADUATED', 'WITHDRAWN'].includes(text(s.data.status).toUpperCase()),
  );
  return { byId, onRoll, sections };
}

/** The school's session by id, or a clear refusal. */
function sessionOf(storage: Storage, schoolId: string, id: string): StoredRecord {
  const session = liveRecord(storage, 'sessions', schoolId, id);
  if (!session) throw badInput('That session is not in your school.');
  return session;
}

export function sessionTerms(storage: Storage, schoolId: string, session: StoredRecord): StoredRecord[] {
  const ids = Array.isArray(session.data.termIds) ? session.data.termIds.map((t) => refId(t)) : [];
  return ids.map((id) => liveRecord(storage, 'terms', schoolId, id ?? null)).filter((t): t is StoredRecord => !!t);
}

/** The days a set of terms spans; a range that matches nothing when none of them has dates. */
export function termsRange(terms: readonly StoredRecord[]): NonNullable<DayRange> {
  const starts = terms
    .map((t) => dayOf(t.data.start))
    .filter(Boolean)
    .sort();
  const ends = terms
    .map((t) => dayOf(t.data.end))
    .filter(Boolean)
    .sort();
  return starts.length && ends.length ? { from: starts[0], to: ends.at(-1)! } : { from: '9999', to: '0000' };
}

/** The days the administrator's filter covers: a term, a session's terms, or everything. */
export function filterRange(storage: Storage, schoolId: string, sessionId?: string | null, termId?: string | null) {
  if (termId) {
    const term = liveRecord(storage, 'terms', schoolId, termId);
    if (!term) throw badInput('That term is not in your school.');
    return termsRange([term]);
  }
  if (sessionId) return termsRange(sessionTerms(storage, schoolId, sessionOf(storage, schoolId, sessionId)));
  return null;
}

/** "2024/2025" from a session's year; its description when it has no year. */
export function sessionLabel(session: StoredRecord | null): string {
  const year = Number(session?.data.year);
  return Number.isFinite(year) && year > 0 ? `${year}/${year + 1}` : text(session?.data.description) || 'Session';
}

/** Where a section counts: the school and the filter's days. */
export interface Place {
  storage: Storage;
  schoolId: string;
  range: DayRange;
}

export const num = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
export const within = (place: Place, collection: string, dateField: string) =>
  live(place.storage, collection, place.schoolId).filter((r) => inRange(r.data[dateField], place.range));
/** The first item as a best (or worst), none when the list is empty. */
export const first = <T>(items: readonly T[], make: (item: T) => Best): Best[] =>
  items.length ? [make(items[0])] : [];
