/**
 * What the availability editors and pages decide, apart from drawing it: which periods a click
 * includes or leaves out, which periods the shared times only partly cover, and the lists, summaries
 * and counts of the availability pages. Saving, with its offline fallback, is `availabilitySave`'s.
 */
import { titleCase } from '@/core/format/textCase';
import { formatClockTime, periodRange, SCHOOL_DAYS, type PeriodRange } from './clockTime';
import {
  addWindow,
  daysWithWindows,
  isAllowedAt,
  mergeWindows,
  subtractWindow,
  windowStatus,
  type AvailabilityTimes,
  type AvailabilityWindow,
} from './windows';
import { fixedSchedulesOf, idOf, type ClassSubjectLabels, type LessonOutsideWindows } from './availability';
import { periodLabel, type TimetableDay, type TimetablePeriod } from './week';

/** One timetable's week, as the editors receive it. */
export interface EditorTimetable {
  id: string;
  category: string;
  days: TimetableDay[];
}

export interface AvailabilityWords {
  open: string;
  partly: string;
  closed: string;
  times: string;
  timesTitle: string;
  partlyNote: string;
  emptyNote: string;
  include: string;
  leaveOut: string;
}

export const TEACHER_AVAILABILITY_WORDS: AvailabilityWords = {
  open: 'Available',
  partly: 'Partly',
  closed: 'Not available',
  times: 'available times',
  timesTitle: 'Available times',
  partlyNote:
    "Your timetables' periods fall at different times, so these periods are cut by the times above. A class teacher can't give a teacher a period that is only partly inside them. Include the whole period, or leave it out.",
  emptyNote: 'None yet — as it stands, no lesson can be given at all.',
  include: 'Include whole period',
  leaveOut: 'Leave it out',
};

export const FACILITY_AVAILABILITY_WORDS: AvailabilityWords = {
  open: 'Open',
  partly: 'Partly open',
  closed: 'Closed',
  times: 'open times',
  timesTitle: 'Open times',
  partlyNote:
    "Your timetables' periods fall at different times, so these periods are cut by an open time. Classes can't book a partly open period. Open the whole period, or close it.",
  emptyNote: "None yet — as it stands, this facility can't be put on any timetable.",
  include: 'Open whole period',
  leaveOut: 'Close it',
};

export const sameTimes = (a: AvailabilityTimes, b: AvailabilityTimes): boolean =>
  a.restricted === b.restricted && JSON.stringify(mergeWindows(a.windows)) === JSON.stringify(mergeWindows(b.windows));

export const timetableName = (timetable: { category?: string }) =>
  timetable.category ? titleCase(timetable.category) : 'Timetable';

/** A click on a period: an open one is left out, a partly open or closed one is included whole. */
export function clickPeriod(
  windows: readonly AvailabilityWindow[],
  day: string,
  range: PeriodRange | null,
): AvailabilityWindow[] {
  if (!range) return [...windows];
  return windowStatus(windows, day, range) === 'OPEN'
    ? subtractWindow(windows, day, range)
    : addWindow(windows, day, range);
}

/** A click on a day heading: a day whose timed periods are all open is cleared, else all of them are included. */
export function clickDay(windows: readonly AvailabilityWindow[], day: TimetableDay): AvailabilityWindow[] {
  const ranges = (day.periods ?? []).map(periodRange).filter((range): range is PeriodRange => range !== null);
  if (ranges.length === 0) return [...windows];
  const allOpen = ranges.every((range) => windowStatus(windows, day.day, range) === 'OPEN');
  return ranges.reduce<AvailabilityWindow[]>(
    (list, range) => (allOpen ? subtractWindow(list, day.day, range) : addWindow(list, day.day, range)),
    [...windows],
  );
}

/** Every timed period of every timetable, fixed ones included. */
export function everyPeriodWindows(timetables: readonly EditorTimetable[]): AvailabilityWindow[] {
  return mergeWindows(
    timetables.flatMap((timetable) =>
      timetable.days.flatMap((day) =>
        (day.periods ?? []).flatMap((period) => {
          const range = periodRange(period);
          return range ? [{ day: day.day, ...range }] : [];
        }),
      ),
    ),
  );
}

export interface PartlyPeriod {
  key: string;
  timetable: EditorTimetable;
  day: string;
  label: string;
  range: PeriodRange;
}

/** The periods of every timetable that the windows cut. */
export function partlyPeriods(
  timetables: readonly EditorTimetable[],
  windows: readonly AvailabilityWindow[],
): PartlyPeriod[] {
  return timetables.flatMap((timetable) =>
    timetable.days.flatMap((day) =>
      (day.periods ?? []).flatMap((period, index) => {
        const range = periodRange(period);
        if (!range || windowStatus(windows, day.day, range) !== 'PARTLY') return [];
        return [
          {
            key: `${timetable.id}:${day.day}:${index}`,
            timetable,
            day: day.day,
            label: periodLabel(period as TimetablePeriod, index),
            range,
          },
        ];
      }),
    ),
  );
}

export const rangeText = (range: { start: number; end: number } | null) =>
  range ? `${formatClockTime(range.start)} – ${formatClockTime(range.end)}` : 'No time set';

/** The windows day by day, days in the order they first appear. */
export function windowSummaryLines(windows: readonly AvailabilityWindow[]): Array<{ day: string; text: string }> {
  const days: string[] = [];
  for (const window of windows) if (!days.includes(window.day)) days.push(window.day);
  return days.map((day) => ({
    day: titleCase(day),
    text: windows
      .filter((window) => window.day === day)
      .map(rangeText)
      .join(', '),
  }));
}

// ——— the teacher editor ———

export interface EditorRow {
  teacherId: string;
  name: string;
  record: Record<string, unknown> | null;
}

/** Where the editor starts: the rows' shared times, or restricted with no windows when they differ. */
export function editorStart(rowTimes: readonly AvailabilityTimes[]): { agree: boolean; start: AvailabilityTimes } {
  const [first] = rowTimes;
  const agree = !!first && rowTimes.every((times) => sameTimes(times, first));
  return { agree, start: agree ? first : { restricted: true, windows: [] } };
}

export const editorChanged = (rowTimes: readonly AvailabilityTimes[], working: AvailabilityTimes) =>
  !editorStart(rowTimes).agree || rowTimes.some((times) => !sameTimes(times, working));

export const saveButtonText = (saving: boolean, rows: number) =>
  saving ? 'Saving…' : rows > 1 ? `Save for ${rows} teachers` : 'Save availability';

export interface OutsideGroup {
  teacherId: string;
  name: string;
  lessons: LessonOutsideWindows[];
}

/** The heading of the lessons-outside notice. */
export function outsideHeading(total: number, saved: boolean): string {
  return `${total} lesson${total === 1 ? '' : 's'} already on a timetable outside ${saved ? 'these' : 'the new'} times`;
}

export function outsideLessonText(lesson: LessonOutsideWindows): string {
  const range =
    lesson.start !== null && lesson.end !== null ? ` (${rangeText({ start: lesson.start, end: lesson.end })})` : '';
  const subject = lesson.subjectName ? ` · ${lesson.subjectName}` : '';
  return ` · ${titleCase(lesson.day)} · Period ${lesson.period ?? ''}${range}${subject}`;
}

// ——— the teacher availability page ———

export interface TeacherRow {
  id: string;
  teacher: Record<string, unknown>;
  name: string;
  record: Record<string, unknown> | null;
  times: AvailabilityTimes;
  outside: LessonOutsideWindows[];
}

export type TeacherChip = 'all' | 'limited' | 'any' | 'outside';

export const TEACHER_CHIPS: ReadonlyArray<{ key: TeacherChip; label: string; keeps: (row: TeacherRow) => boolean }> = [
  { key: 'all', label: 'All', keeps: () => true },
  { key: 'limited', label: 'Set times', keeps: (row) => row.times.restricted },
  { key: 'any', label: 'Any time', keeps: (row) => !row.times.restricted },
  { key: 'outside', label: 'Lessons outside', keeps: (row) => row.outside.length > 0 },
];

export const CONTRACTS: ReadonlyArray<{ value: string; label: string }> = [
  { value: '', label: 'Every contract' },
  { value: 'FULL_TIME', label: 'Full time' },
  { value: 'PART_TIME', label: 'Part time' },
  { value: 'CONTRACT', label: 'Contract' },
];

/** Teachers that can be given lessons: not removed, not turned down, not switched off. */
// The local store reads flags back as 1 and 0, so an inactive teacher may carry 0.
export const isListedTeacher = (teacher: Record<string, unknown>) =>
  !teacher._deleted && teacher.status !== 'DISAPPROVED' && teacher.isActive !== false && teacher.isActive !== 0;

export function listedRows(
  rows: readonly TeacherRow[],
  filters: { search: string; chip: TeacherChip; contract: string },
): TeacherRow[] {
  const search = filters.search.trim().toLowerCase();
  const chip = TEACHER_CHIPS.find((entry) => entry.key === filters.chip) ?? TEACHER_CHIPS[0];
  return rows.filter(
    (row) =>
      row.name.toLowerCase().includes(search) &&
      (!filters.contract || row.teacher.employmentType === filters.contract) &&
      chip.keeps(row),
  );
}

/** Ticking all adds every listed row to those ticked; unticking takes only them away. */
export function tickAll(ticked: readonly string[], listed: readonly TeacherRow[], on: boolean): string[] {
  const ids = listed.map((row) => row.id);
  return on ? [...ticked, ...ids.filter((id) => !ticked.includes(id))] : ticked.filter((id) => !ids.includes(id));
}

export const tickAllLabel = (ticked: number) => (ticked > 0 ? `${ticked} ticked` : 'Tick to change several at once');

export function initials(teacher: Record<string, unknown>): string {
  const first = typeof teacher.firstName === 'string' ? teacher.firstName.trim().charAt(0) : '';
  const last = typeof teacher.lastName === 'string' ? teacher.lastName.trim().charAt(0) : '';
  return (first + last).toUpperCase() || '?';
}

/** "Any time", "No times yet", or the days and the hours a week, as in "Mon, Wed · 3.5 h a week". */
export function timesSummary(times: AvailabilityTimes): string {
  if (!times.restricted) return 'Any time';
  if (times.windows.length === 0) return 'No times yet';
  const days = daysWithWindows(times.windows).map((day) => titleCase(day).slice(0, 3));
  const minutes = times.windows.reduce((sum, window) => sum + window.end - window.start, 0);
  return `${days.join(', ')} · ${Math.round((minutes / 60) * 10) / 10} h a week`;
}

export function facilitySummary(times: AvailabilityTimes): string {
  if (!times.restricted) return 'Any period';
  const n = daysWithWindows(times.windows).length;
  return n === 0 ? 'Set times only — none open yet' : `Set times only — open on ${n} day${n === 1 ? '' : 's'}`;
}

export interface PeriodClasses {
  free: TeacherRow[];
  teaching: Array<{ row: TeacherRow; note: string }>;
  unavailable: TeacherRow[];
}

/**
 * Who is free in a period, already teaching then (compared by clock time, so lessons on other
 * categories' timetables count), or outside their times.
 */
export function classifyPeriod(
  rows: readonly TeacherRow[],
  day: string,
  period: TimetablePeriod,
  labels: ClassSubjectLabels,
): PeriodClasses {
  const range = periodRange(period);
  const result: PeriodClasses = { free: [], teaching: [], unavailable: [] };
  for (const row of rows) {
    if (!isAllowedAt(row.times, day, period)) {
      result.unavailable.push(row);
      continue;
    }
    const lesson = range
      ? fixedSchedulesOf(row.record).find((entry) => {
          const other = entry.day === day ? periodRange(entry) : null;
          return !!other && other.start < range.end && range.start < other.end;
        })
      : undefined;
    if (lesson) result.teaching.push({ row, note: labels.section(idOf(lesson.class)) ?? 'A class' });
    else result.free.push(row);
  }
  return result;
}

export function periodCountsText(classes: PeriodClasses): string {
  const parts = [`${classes.free.length} free`];
  if (classes.teaching.length > 0) parts.push(`${classes.teaching.length} teaching`);
  if (classes.unavailable.length > 0) parts.push(`${classes.unavailable.length} not available`);
  return parts.join(' · ');
}

export const dayOrder = (day: string) => SCHOOL_DAYS.indexOf(day as (typeof SCHOOL_DAYS)[number]);
