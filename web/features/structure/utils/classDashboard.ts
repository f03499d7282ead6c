/** The figures of a class dashboard and its side panel, worked out from local records. */
import { DAY_MS } from '@qen/contract';
import type { ChartItem } from '@/core/ui/widgets/DoughnutChart';

const HOUR_MS = 3_600_000;

type Rec = Record<string, unknown>;

export type BirthdayPerson = {
  id: string;
  firstName: string;
  lastName: string;
  /** This year's birthday as weekday, month and day ("Sat Dec 12"). */
  dob: string;
  /** The birthday as two-digit day and short month ("12 Dec"). */
  dayMonth: string;
};

export interface BirthdayGroups {
  today: BirthdayPerson[];
  upcoming: BirthdayPerson[];
  recent: BirthdayPerson[];
}

/** Local midnight of the day `at` falls on. */
export function localMidnight(at: Date): Date {
  return new Date(at.getFullYear(), at.getMonth(), at.getDate());
}

/** Whole calendar days from `from` to `to` (local days; a daylight-saving shift does not count). */
export function calendarDaysBetween(from: Date, to: Date): number {
  return Math.round((localMidnight(to).getTime() - localMidnight(from).getTime()) / DAY_MS);
}

/**
 * The month and day of a date of birth, read from its year-month-day digits so that a stored
 * UTC midnight stays on its own day in every time zone. Null for anything else.
 */
export function birthMonthDay(dob: unknown): { month: number; day: number } | null {
  if (typeof dob !== 'string') return null;
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(dob.trim());
  if (!match) return null;
  const month = Number(match[2]);
  const day = Number(match[3]);
  if (month < 1 || month > 12 || day < 1 || day > 31) return null;
  return { month, day };
}

const WEEKDAYS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

/** "Sat Dec 12": the weekday, month and day of a date. */
export function weekdayMonthDay(date: Date): string {
  return `${WEEKDAYS[date.getDay()]} ${MONTHS[date.getMonth()]} ${String(date.getDate()).padStart(2, '0')}`;
}

/**
 * Students whose birthday this year is today (0 days away), within the next fortnight (1 to 14)
 * or within the past week (−1 to −7). The year is always the current one: a 29 February birthday
 * falls on 1 March in a year without it, and early-January birthdays are not upcoming in December.
 */
export function birthdayGroups(students: readonly Rec[], now: Date = new Date()): BirthdayGroups {
  const groups: BirthdayGroups = { today: [], upcoming: [], recent: [] };
  for (const student of students) {
    const birth = birthMonthDay(student.dob);
    if (!birth) continue;
    const date = new Date(now.getFullYear(), birth.month - 1, birth.day);
    const days = calendarDaysBetween(now, date);
    const person: BirthdayPerson = {
      id: String(student.id ?? ''),
      firstName: String(student.firstName ?? ''),
      lastName: String(student.lastName ?? ''),
      dob: weekdayMonthDay(date),
      dayMonth: date.toLocaleDateString('en-GB', { day: '2-digit', month: 'short' }),
    };
    if (days === 0) groups.today.push(person);
    else if (days >= 1 && days <= 14) groups.upcoming.push(person);
    else if (days >= -7 && days <= -1) groups.recent.push(person);
  }
  return groups;
}

/** Local midnight of the Monday of the week `now` falls in. */
export function mondayOf(now: Date): Date {
  const midnight = localMidnight(now);
  const sinceMonday = (midnight.getDay() + 6) % 7;
  return new Date(midnight.getFullYear(), midnight.getMonth(), midnight.getDate() - sinceMonday);
}

/** A stored time as milliseconds: a number of milliseconds, or a readable date text; null otherwise. */
export function timeOf(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value === 'string' && value.trim() !== '') {
    const asNumber = Number(value);
    if (Number.isFinite(asNumber) && /^\d+$/.test(value.trim())) return asNumber;
    const parsed = Date.parse(value);
    return Number.isNaN(parsed) ? null : parsed;
  }
  return null;
}

/**
 * Whether a weekly report belongs to this week: its week start lies from 12 hours before this
 * Monday up to 7 days after it. The slack takes in reports whose Monday was stored as the UTC
 * midnight of a zone ahead of this computer's.
 */
export function inThisReportWeek(weekStart: unknown, monday: Date): boolean {
  const at = timeOf(weekStart);
  if (at === null) return false;
  const start = monday.getTime() - 12 * HOUR_MS;
  const end = monday.getTime() + 7 * DAY_MS;
  return at >= start && at < end;
}

const WRITTEN = new Set(['SUBMITTED', 'REVIEWED', 'ACKNOWLEDGED']);

const refOf = (value: unknown): string | null => {
  if (typeof value === 'string' && value) return value;
  if (value && typeof value === 'object') {
    const id = (value as { id?: unknown }).id;
    return typeof id === 'string' && id ? id : null;
  }
  return null;
};

export interface WeeklyReportCounts {
  /** Students of the class with a report this week. */
  withReport: number;
  /** Of those, the ones whose report is written (submitted, reviewed or acknowledged). */
  submitted: number;
  total: number;
}

/** This week's reports of the class's students, counted per student. */
export function weeklyReportCounts(
  reports: readonly Rec[],
  studentIds: readonly string[],
  now: Date,
): WeeklyReportCounts {
  const monday = mondayOf(now);
  const ids = new Set(studentIds);
  const withReport = new Set<string>();
  const submitted = new Set<string>();
  for (const report of reports) {
    if (report._deleted === true || report._deleted === 1) continue;
    if (!inThisReportWeek(report.weekStart, monday)) continue;
    const student = refOf(report.studentId) ?? refOf(report.student);
    if (!student || !ids.has(student)) continue;
    withReport.add(student);
    if (WRITTEN.has(String(report.status ?? ''))) submitted.add(student);
  }
  return { withReport: withReport.size, submitted: submitted.size, total: ids.size };
}

/** The line under the weekly-reports card. */
export function weeklyReportText({ withReport, submitted, total }: WeeklyReportCounts): string {
  if (total === 0) return 'No students in this class yet.';
  if (withReport === 0) return 'No reports for this week yet.';
  return `${withReport} of ${total} students have a report this week · ${submitted} submitted.`;
}

export interface DueText {
  text: string;
  /** Due within 24 hours. */
  soon: boolean;
}

/** When an assignment is due, said by calendar day, and whether it is due within a day. */
export function dueText(due: number, now: Date): DueText {
  const date = new Date(due);
  const days = calendarDaysBetween(now, date);
  const soon = due - now.getTime() < 24 * HOUR_MS;
  let text: string;
  if (days <= 0) {
    text = `Today ${date.toLocaleTimeString('en-US', { hour: 'numeric', minute: '2-digit', hour12: true })}`;
  } else if (days === 1) text = 'Tomorrow';
  else if (days < 7) text = `In ${days} days`;
  else text = date.toLocaleDateString('en-GB', { day: '2-digit', month: 'short' });
  return { text, soon };
}

export interface UpcomingAssignment {
  id: string;
  title: string;
  subjectName: string | null;
  due: number;
}

/** Published assignments not yet due, earliest first; unreadable due dates are dropped. */
export function upcomingAssignments(assignments: readonly Rec[], now: Date): UpcomingAssignment[] {
  const list: UpcomingAssignment[] = [];
  for (const assignment of assignments) {
    if (assignment.status !== 'PUBLISHED') continue;
    const due = timeOf(assignment.dueDate);
    if (due === null || due < now.getTime()) continue;
    const subject = assignment.subject as { name?: unknown } | null | undefined;
    list.push({
      id: String(assignment.id ?? ''),
      title: String(assignment.title ?? ''),
      subjectName: typeof subject?.name === 'string' && subject.name ? subject.name : null,
      due,
    });
  }
  return list.sort((a, b) => a.due - b.due);
}

/**
 * Today's register as a doughnut: records whose status is set (and not NOT_MARKED) by status,
 * a PRESENT record flagged late counting as Late, and the class's students without such a record
 * as "Not marked".
 */
export function attendanceChart(records: readonly Rec[], studentCount: number): ChartItem[] {
  const counts = { Present: 0, Late: 0, Absent: 0, Excused: 0, Suspended: 0 };
  const marked = new Set<string>();
  let anonymous = 0;
  for (const record of records) {
    const status = typeof record.status === 'string' ? record.status : '';
    if (!status || status === 'NOT_MARKED') continue;
    const late = record.late === true || record.late === 1;
    if (status === 'PRESENT') counts[late ? 'Late' : 'Present'] += 1;
    else if (status === 'LATE') counts.Late += 1;
    else if (status === 'ABSENT') counts.Absent += 1;
    else if (status === 'EXCUSED') counts.Excused += 1;
    else if (status === 'SUSPENDED') counts.Suspended += 1;
    else continue;
    const student = refOf(record.student) ?? refOf(record.studentId);
    if (student) marked.add(student);
    else anonymous += 1;
  }
  const notMarked = Math.max(0, studentCount - marked.size - anonymous);
  return [
    ...Object.entries(counts).map(([name, value]) => ({ name, value })),
    { name: 'Not marked', value: notMarked },
  ];
}

/** The class's students by sex. */
export function sexChart(students: readonly Rec[]): ChartItem[] {
  return [
    { name: 'Male', value: students.filter((s) => s.sex === 'MALE').length },
    { name: 'Female', value: students.filter((s) => s.sex === 'FEMALE').length },
  ];
}

/** A day as year-month-day text on this computer's calendar. */
export function localDayKey(at: Date): string {
  return `${at.getFullYear()}-${String(at.getMonth() + 1).padStart(2, '0')}-${String(at.getDate()).padStart(2, '0')}`;
}

/** An event's start date as "05 Jan 2027"; "—" when missing, the stored text when unreadable. */
export function eventDateText(value: unknown): string {
  if (value === null || value === undefined || value === '') return '—';
  const at = timeOf(value);
  if (at === null) return String(value);
  return new Date(at).toLocaleDateString('en-GB', { day: '2-digit', month: 'short', year: 'numeric' });
}

/** An event's start time: a text with am or pm unchanged, otherwise the en-GB hour and minute. */
export function eventTimeText(value: unknown): string {
  if (value === null || value === undefined || value === '') return '';
  const text = String(value);
  if (/am|pm/i.test(text)) return text;
  const at = timeOf(text);
  if (at === null) return text;
  return new Date(at).toLocaleTimeString('en-GB', { hour: '2-digit', minute: '2-digit' });
}

/**
 * Where a "See all" button leads: the current path without trailing slashes and without a
 * trailing "/dashboard", then the tab.
 */
export function classTabPath(pathname: string, tab: string): string {
  const base = pathname.replace(/\/+$/, '').replace(/\/dashboard$/, '');
  return `${base}/${tab}`;
}
