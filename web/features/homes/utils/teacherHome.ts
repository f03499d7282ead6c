/**
 * The figures and texts of the teacher's and the non-teaching staff member's homes, worked out from
 * the records as read: no clock is read here, callers pass `now`.
 */
import { teacherLinks } from '@/core/app/routes/roleLinks';
import { formatPersonName } from '@/core/format/personName';
import { schoolMoment } from '@/core/format/schoolClock';
import { titleCase } from '@/core/format/textCase';
import { parseClockTime, type ScheduledSlot } from '@/features/timetable';

type AnyRecord = Record<string, unknown>;

export interface AttendanceFigures {
  marked: number;
  present: number;
  late: number;
  absent: number;
  /** Whole percent of the marked days present; null when nothing is marked. */
  rate: number | null;
}

const isSet = (value: unknown) => value === true || value === 1 || value === '1' || value === 'true';

/** A late arrival counts as late, not as present, unless its status says PRESENT too. */
export function attendanceFigures(records: readonly AnyRecord[]): AttendanceFigures {
  let marked = 0;
  let present = 0;
  let late = 0;
  let absent = 0;
  for (const record of records) {
    const status = record.status;
    if (status !== 'NOT_MARKED') marked += 1;
    if (status === 'PRESENT') present += 1;
    if (status === 'ABSENT') absent += 1;
    if (isSet(record.late) || status === 'LATE') late += 1;
  }
  return { marked, present, late, absent, rate: marked > 0 ? Math.round((present / marked) * 100) : null };
}

/** The ISO date (UTC) of a stored date, or null when it does not read. */
function utcDateOf(value: unknown): string | null {
  if (value == null || value === '') return null;
  const date = new Date(value as string | number);
  return Number.isNaN(date.getTime()) ? null : date.toISOString().slice(0, 10);
}

/** Today's record of the list, matching the dates by the UTC calendar. */
export function todaysAttendance<R extends AnyRecord>(records: readonly R[], now: Date): R | null {
  const today = now.toISOString().slice(0, 10);
  return records.find((record) => utcDateOf(record.date) === today) ?? null;
}

/** A clock text ("08:30 AM") as minutes after midnight; 0 when it does not read, so it sorts first. */
export function minutesOf(text: unknown): number {
  return parseClockTime(text) ?? 0;
}

export type LessonState = 'now' | 'done' | null;

/**
 * Whether a lesson is on at `nowMinutes` (from its start up to, not including, its end) or over (its
 * end has come). A lesson whose start or end does not read is never "now".
 */
export function lessonState(slot: Pick<ScheduledSlot, 'timeStart' | 'timeEnd'>, nowMinutes: number): LessonState {
  const start = parseClockTime(slot.timeStart);
  const end = parseClockTime(slot.timeEnd);
  if (end === null) return null;
  if (start !== null && nowMinutes >= start && nowMinutes < end) return 'now';
  return end <= nowMinutes ? 'done' : null;
}

const WEEKDAYS = ['SUNDAY', 'MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY', 'SATURDAY'];

export interface TodaysLesson {
  slot: ScheduledSlot;
  state: LessonState;
}

/**
 * Today's lessons of the week by the school's clock (its weekday and time, as the check-in rules
 * read them), in start order: none at a weekend or when the day is closed (a holiday, outside the term).
 */
export function todaysLessons(
  days: ReadonlyArray<{ day: string; periods: readonly ScheduledSlot[] }> | null | undefined,
  now: Date,
  dayClosed: boolean,
  zone: string | null | undefined,
): TodaysLesson[] {
  const { weekday, minutes: nowMinutes } = schoolMoment(now, zone);
  if (dayClosed || weekday === 0 || weekday === 6 || !days) return [];
  const periods = days.find((d) => d.day === WEEKDAYS[weekday])?.periods ?? [];
  return [...periods]
    .sort((a, b) => minutesOf(a.timeStart) - minutesOf(b.timeStart))
    .map((slot) => ({ slot, state: lessonState(slot, nowMinutes) }));
}

/** The name of the active class of a class number, else "Class <n>". */
export function classNameOf(classNum: unknown, classes: readonly AnyRecord[]): string {
  const match = classes.find((c) => {
    const number = c.classNum ?? c.class;
    return number != null && classNum != null && String(number) === String(classNum);
  });
  return typeof match?.name === 'string' && match.name ? match.name : `Class ${String(classNum ?? '')}`;
}

export interface ActivityEntry {
  kind: 'assignment' | 'question';
  id: string;
  label: string;
  detail: string;
  time: string;
}

export const ACTIVITY_WINDOW_MS = 2_592_000_000;
const ACTIVITY_SHOWN = 8;

/** The assignments' latest changes and the question-bank log of the last 30 days, newest first, at most 8. */
export function recentActivity(
  assignments: readonly AnyRecord[],
  log: ReadonlyArray<{ id: string; description?: string | null; createdAt?: string | null }>,
  now: Date,
): ActivityEntry[] {
  const entries: ActivityEntry[] = [
    ...assignments.map((a) => ({
      kind: 'assignment' as const,
      id: `assignment-${String(a.id)}`,
      label: String(a.title ?? ''),
      detail: String(a.status ?? ''),
      time: String(a.updatedAt ?? ''),
    })),
    ...log.map((entry) => ({
      kind: 'question' as const,
      id: `question-${entry.id}`,
      label: entry.description || 'Question set',
      detail: 'Question bank',
      time: String(entry.createdAt ?? ''),
    })),
  ];
  const since = now.getTime() - ACTIVITY_WINDOW_MS;
  return entries
    .map((entry) => ({ entry, at: Date.parse(entry.time) }))
    .filter(({ at }) => !Number.isNaN(at) && at >= since)
    .sort((a, b) => b.at - a.at)
    .slice(0, ACTIVITY_SHOWN)
    .map(({ entry }) => entry);
}

/** "just now", "5m ago", "3h ago", "2d ago": whole units, rounded down. */
export function relativeTime(time: string, now: Date): string {
  const elapsed = Math.max(0, now.getTime() - Date.parse(time));
  const minutes = Math.floor(elapsed / 60_000);
  if (minutes < 1) return 'just now';
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  return `${Math.floor(hours / 24)}d ago`;
}

export function greeting(now: Date): string {
  const hour = now.getHours();
  if (hour < 12) return 'Good morning';
  if (hour < 17) return 'Good afternoon';
  return 'Good evening';
}

/** A subject entry of the teacher record: its subject's name, else its own, else "Subject". */
export function subjectNameOf(entry: AnyRecord): string {
  const subject = entry.subject as { name?: unknown } | null | undefined;
  const name = (typeof subject?.name === 'string' && subject.name) || (typeof entry.name === 'string' && entry.name);
  return subjectTitle(name || 'Subject');
}

/** A subject's name for display: title case, short names ("ict", "crs") in capitals. */
export function subjectTitle(name: string): string {
  return titleCase(name, true);
}

const PILLS: Readonly<Record<string, string>> = {
  PRESENT: 'Present',
  ABSENT: 'Absent',
  LATE: 'Late',
  EXCUSED: 'Excused',
  ON_LEAVE: 'Leave',
  NOT_MARKED: '—',
};

/** The pill of an attendance status; a status the pills do not know is shown as it is. */
export function attendancePill(status: unknown): string {
  const text = String(status ?? '');
  return PILLS[text] ?? text;
}

/** A name by `formatPersonName`, or the fallback when the record names no one. */
export function displayName(person: AnyRecord | null | undefined, fallback: string): string {
  const name = person ? formatPersonName(person).trim() : '';
  return name && name !== 'Null' ? name : fallback;
}

/** A non-teaching role as written, its underscores as blanks (LAB_TECHNICIAN reads LAB TECHNICIAN). */
export function roleText(role: unknown): string {
  return typeof role === 'string' ? role.replace(/_/g, ' ') : '';
}

/** "08:05 AM" of a stored time, or null when there is none or it does not read. */
export function clockText(value: unknown): string | null {
  if (value == null || value === '') return null;
  const date = new Date(value as string);
  return Number.isNaN(date.getTime()) ? null : date.toLocaleTimeString('en-US', { hour: '2-digit', minute: '2-digit' });
}

export interface Counter {
  label: string;
  value: string;
  detail?: string;
  /** Where the counter leads; none for a counter that only tells. */
  to?: string;
}

export interface CounterSources {
  /** The teacher's class section; empty for a teacher without a class. */
  classSectionId: string;
  /** The class's students as read (at most a page) and the store's total. */
  students: { read: number; total: number };
  questions: number;
  counts: { approved: number; pending: number };
  assignments: readonly AnyRecord[];
  lessonNotes: number;
  figures: AttendanceFigures;
  subjects: number;
}

/** The six counters at the top of the teacher's home. */
export function teacherCounters(s: CounterSources): Counter[] {
  const active = s.assignments.filter((a) => a.status === 'PUBLISHED').length;
  const overdue = s.assignments.filter((a) => isSet(a.isOverdue)).length;
  return [
    {
      label: 'Students',
      value: String(s.students.read || s.students.total),
      detail: 'in your class',
      to: s.classSectionId ? teacherLinks.classStudents(s.classSectionId) : undefined,
    },
    {
      label: 'Questions',
      value: String(s.questions),
      detail: `${s.counts.approved} approved · ${s.counts.pending} pending`,
      to: teacherLinks.questions(),
    },
    {
      label: 'Assignments',
      value: String(s.assignments.length),
      detail: `${active} active · ${overdue} overdue`,
      to: teacherLinks.assignments(),
    },
    { label: 'Lesson Notes', value: String(s.lessonNotes || 0), to: teacherLinks.lessonNotes() },
    {
      label: 'Attendance rate',
      value: s.figures.rate === null ? '—' : `${s.figures.rate}%`,
      detail: `${s.figures.present} present · ${s.figures.late} late`,
      to: teacherLinks.attendance(),
    },
    { label: 'Subjects', value: String(s.subjects) },
  ];
}
