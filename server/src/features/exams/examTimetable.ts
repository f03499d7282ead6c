/**
 * An exam's timetable as the school works it out: its papers (exam types) placed on their event's
 * day and time, the subjects and classes of each paper from its question sets, and what still
 * stops it from being published.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { liveRecords, refOf } from './examRules.js';

export interface TimetableSubject {
  id: string;
  name: string;
}

export interface TimetablePaper {
  id: string;
  name: string;
  start: string | null;
  end: string | null;
  startLabel: string | null;
  endLabel: string | null;
  timeAllowed: number | null;
  subjects: TimetableSubject[];
  classes: string[];
}

export interface TimetableDay {
  date: string;
  label: string;
  subjects: TimetableSubject[];
  papers: TimetablePaper[];
}

export interface Timetable {
  days: TimetableDay[];
  problems: string[];
  /** The first paper's start, for the announcement; null without a dated paper. */
  firstStart: string | null;
}

/** Sets that are past their author's hands: submitted for review, reviewed or approved. */
const READY_STATUSES = new Set(['SUBMITTED', 'PENDING', 'APPROVED']);

const DAY_KEY = /^(\d{4}-\d{2}-\d{2})/;
const CLOCK = /^(\d{1,2}):(\d{2})(?::\d{2})?\s*(am|pm)?$/i;

/** "YYYY-MM-DD" of an event's day, given as a day or as a date-time; null when unreadable. */
export function dayOf(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const match = DAY_KEY.exec(value.trim());
  return match && !Number.isNaN(Date.parse(`${match[1]}T00:00:00.000Z`)) ? match[1] : null;
}

/**
 * "HH:MM" of an event time, which pages store as "HH:MM", "9:00 am" or a full ISO date-time (read
 * in UTC, the server's clock); null for none or an unreadable one.
 */
export function clockOf(value: unknown): string | null {
  if (typeof value !== 'string' || value.trim() === '') return null;
  const text = value.trim();
  const clock = CLOCK.exec(text);
  if (clock) {
    let hour = Number(clock[1]);
    const minute = Number(clock[2]);
    const half = clock[3]?.toLowerCase();
    if (half === 'pm' && hour < 12) hour += 12;
    if (half === 'am' && hour === 12) hour = 0;
    if (hour > 23 || minute > 59) return null;
    return `${String(hour).padStart(2, '0')}:${String(minute).padStart(2, '0')}`;
  }
  if (!text.includes('T')) return null;
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date.toISOString().slice(11, 16);
}

const DAY_LABEL = new Intl.DateTimeFormat('en-GB', {
  weekday: 'long',
  day: 'numeric',
  month: 'long',
  year: 'numeric',
  timeZone: 'UTC',
});

const dayLabel = (day: string) => DAY_LABEL.format(new Date(`${day}T00:00:00.000Z`));

function live(storage: Storage, collection: string, schoolId: string, id: string | null): StoredRecord | null {
  if (!id) return null;
  const record = storage.getRecord(collection, id);
  return record && !record.deleted && record.schoolId === schoolId ? record : null;
}

/** A paper's event: the one it names, else one that names the paper. */
function eventOf(storage: Storage, schoolId: string, type: StoredRecord): Record<string, unknown> | null {
  const named = live(storage, 'events', schoolId, refOf(type.data, 'event'));
  if (named) return named.data;
  const pointing = liveRecords(storage, 'events', schoolId, 'ref', type.id);
  return pointing[0]?.data ?? null;
}

function classNames(storage: Storage, schoolId: string): string[] {
  const school = storage.getRecord('schools', schoolId);
  const classes = (school?.data.educationSystem as { classes?: unknown } | undefined)?.classes;
  return Array.isArray(classes) ? classes.map((name) => String(name)) : [];
}

function uniqueById(subjects: TimetableSubject[]): TimetableSubject[] {
  return subjects.filter((subject, index) => subjects.findIndex((s) => s.id === subject.id) === index);
}

/** The exam's papers, newest last, as the timetable lists them. */
export function examPapers(storage: Storage, schoolId: string, exam: StoredRecord): StoredRecord[] {
  return liveRecords(storage, 'exam_types', schoolId, 'exam', exam.id).sort(
    (a, b) => String(a.data.createdAt ?? '').localeCompare(String(b.data.createdAt ?? '')) || a.id.localeCompare(b.id),
  );
}

export function examTimetable(storage: Storage, schoolId: string, exam: StoredRecord): Timetable {
  const levels = classNames(storage, schoolId);
  const problems: string[] = [];
  const dated: Array<{ day: string; paper: TimetablePaper }> = [];
  const papers = examPapers(storage, schoolId, exam);
  if (papers.length === 0) problems.push('The exam has no papers yet.');

  for (const type of papers) {
    const name = String(type.data.type ?? 'Paper');
    const sets = liveRecords(storage, 'questions', schoolId, 'examType', type.id);
    const subjects = uniqueById(
      sets.flatMap((set) => {
        const subject = live(storage, 'subjects', schoolId, refOf(set.data, 'subject'));
        return subject ? [{ id: subject.id, name: String(subject.data.name ?? '') }] : [];
      }),
    );
    const classes = [
      ...new Set(
        sets
          .map((set) => set.data.classNum)
          .filter((n): n is number => Number.isInteger(n))
          .map((n) => levels[n] ?? `Class ${n + 1}`),
      ),
    ];
    for (const set of sets) {
      const status = String(set.data.status ?? 'DRAFT');
      if (READY_STATUSES.has(status)) continue;
      const subject = subjects.find((s) => s.id === refOf(set.data, 'subject'))?.name ?? 'A question set';
      problems.push(`${subject} for ${name} is not submitted yet (${status.toLowerCase()}).`);
    }

    const event = eventOf(storage, schoolId, type);
    const day = dayOf(event?.startDate);
    const startClock = clockOf(event?.startTime);
    const endClock = clockOf(event?.endTime);
    if (!day) problems.push(`${name} has no date yet.`);
    else if (!startClock) problems.push(`${name} has no start time yet.`);
    if (!day) continue;
    const seconds = typeof type.data.timeAllowed === 'number' ? type.data.timeAllowed : null;
    dated.push({
      day,
      paper: {
        id: type.id,
        name,
        start: startClock ? `${day}T${startClock}:00.000Z` : null,
        end: endClock ? `${day}T${endClock}:00.000Z` : null,
        startLabel: startClock,
        endLabel: endClock,
        timeAllowed: seconds === null ? null : Math.round(seconds / 60),
        subjects,
        classes,
      },
    });
  }

  dated.sort(
    (a, b) => a.day.localeCompare(b.day) || (a.paper.startLabel ?? '99').localeCompare(b.paper.startLabel ?? '99'),
  );
  const days: TimetableDay[] = [];
  for (const { day, paper } of dated) {
    let entry = days[days.length - 1];
    if (!entry || entry.date !== day) {
      entry = { date: day, label: dayLabel(day), subjects: [], papers: [] };
      days.push(entry);
    }
    entry.papers.push(paper);
    entry.subjects = uniqueById([...entry.subjects, ...paper.subjects]);
  }
  const first = dated[0];
  return {
    days,
    problems,
    firstStart: first ? (first.paper.start ?? `${first.day}T00:00:00.000Z`) : null,
  };
}
