import { SCHOOL_DAYS, parseClockTime, type SchoolDay } from './clockTime';
import { fixedSchedulesOf, idOf, teacherIdOf } from './availability';
import { parseJsonList, type TimetableDay } from './week';
import { schoolMoment } from '@/core/format/schoolClock';

type AnyRecord = Record<string, unknown>;

export type ClosedReason = 'WEEKEND' | 'HOLIDAY' | 'OUTSIDE_TERM';

export interface ClosedDay {
  reason: ClosedReason | string;
  label: string | null;
}

export interface ScheduledSlot {
  timetable: string | null;
  className: string | null;
  day: string;
  period: number;
  event: string | null;
  timeStart: string | null;
  timeEnd: string | null;
  durationHours?: number | null;
  classSection: { id: string; section?: string | null } | null;
  subject: { id: string; name?: string | null } | null;
  facility: { id: string; name?: string | null } | null;
  currentWeekTopic?: {
    id: string;
    weekNumber?: number | null;
    objective?: string | null;
    topic?: { id: string; title?: string | null } | null;
  } | null;
}

export interface TeacherSchedule {
  totalPeriods: number;
  teacher: { id: string; firstName?: string | null; lastName?: string | null } | null;
  term: { id: string; name?: string | null } | null;
  days: Array<{ day: string; periods: ScheduledSlot[] }>;
  fromThisComputer?: boolean;
}

const two = (n: number) => String(n).padStart(2, '0');

/** Year-month-day of the computer's own calendar. */
export function localDateKey(date: Date): string {
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}

const isDeleted = (record: AnyRecord) => record._deleted === true || record._deleted === 1 || record.deleted === true;

/** A stored date as a local day key; null when it cannot be read. */
function localKeyOf(value: unknown): string | null {
  if (value == null || value === '') return null;
  const date = new Date(value as string | number);
  return Number.isNaN(date.getTime()) ? null : localDateKey(date);
}

/**
 * Whether today has no classes by what this computer knows: a local weekend, else the first holiday
 * event that covers today (one without an end date covers only its start day).
 */
export function localClosedDay(now: Date, holidays: readonly AnyRecord[]): ClosedDay | null {
  const weekday = now.getDay();
  if (weekday === 0 || weekday === 6) return { reason: 'WEEKEND', label: null };
  const today = localDateKey(now);
  for (const event of holidays) {
    if (!event || isDeleted(event)) continue;
    const start = localKeyOf(event.startDate);
    if (!start) continue;
    const end = localKeyOf(event.endDate) ?? start;
    if (start <= today && today <= end) {
      return { reason: 'HOLIDAY', label: typeof event.title === 'string' ? event.title : null };
    }
  }
  return null;
}

/** What the schedule says instead of today's classes. */
export function noClassesText(reason: string | null | undefined, label?: string | null): string {
  if (reason === 'HOLIDAY') return label ? `No classes today: ${label}` : "No classes today: it's a holiday";
  if (reason === 'OUTSIDE_TERM') return "No classes today: the term isn't running";
  return 'No classes on weekends';
}

/**
 * Today's school day by the school's clock, and that day's midnight as the lesson records carry
 * their date (the school's date at 00:00 UTC).
 */
export function schoolToday(now: Date, zone: string | null | undefined): { day: SchoolDay | null; date: string } {
  const { dateKey, weekday } = schoolMoment(now, zone);
  const day = weekday >= 1 && weekday <= 5 ? SCHOOL_DAYS[weekday - 1] : null;
  return { day, date: `${dateKey}T00:00:00.000Z` };
}

const idOrRef = (record: AnyRecord, idField: string, refField: string) =>
  idOf(record[idField]) ?? idOf(record[refField]);

function weekOfTimetable(timetable: AnyRecord): TimetableDay[] {
  const schedule = parseJsonList(timetable.schedule, null);
  const week = Array.isArray(schedule) ? schedule : parseJsonList(timetable.constraints);
  return Array.isArray(week) ? (week as TimetableDay[]) : [];
}

export interface LocalWeekSources {
  timetables: readonly AnyRecord[];
  classSections: readonly AnyRecord[];
  classes: readonly AnyRecord[];
  subjects: readonly AnyRecord[];
  teacherId: string;
}

/** The teacher's week from the approved (or status-less) class timetables kept on this computer. */
export function localTeacherWeek({
  timetables,
  classSections,
  classes,
  subjects,
  teacherId,
}: LocalWeekSources): TeacherSchedule {
  const byId = (list: readonly AnyRecord[]) => new Map(list.filter(Boolean).map((r) => [String(r.id), r]));
  const sections = byId(classSections);
  const classById = byId(classes);
  const subjectById = byId(subjects);
  const slotsByDay = new Map<string, ScheduledSlot[]>(SCHOOL_DAYS.map((d) => [d, []]));
  for (const timetable of timetables) {
    if (!timetable || isDeleted(timetable)) continue;
    const status = timetable.status;
    if (status != null && status !== '' && status !== 'APPROVED') continue;
    const sectionId = idOrRef(timetable, 'classId', 'class');
    const section = sectionId ? sections.get(sectionId) : undefined;
    const classId = section ? idOrRef(section, 'classId', 'class') : null;
    const klass = classId ? classById.get(classId) : undefined;
    const letter = (section?.section as string | undefined) ?? null;
    const className = [klass?.name, letter].filter((part) => typeof part === 'string' && part).join(' ') || null;
    for (const day of weekOfTimetable(timetable)) {
      const slots = slotsByDay.get(String(day?.day ?? '').toUpperCase());
      if (!slots) continue;
      for (const period of day.periods ?? []) {
        for (const event of period.events ?? []) {
          if (idOf(event?.teacher) !== teacherId) continue;
          const subjectId = idOf(event.subject);
          const subjectName = subjectId ? ((subjectById.get(subjectId)?.name as string | undefined) ?? null) : null;
          slots.push({
            timetable: timetable.id == null ? null : String(timetable.id),
            className,
            day: String(day.day).toUpperCase(),
            period: Number(period.number),
            event: event.event || null,
            timeStart: period.timeStart ?? null,
            timeEnd: period.timeEnd ?? null,
            classSection: sectionId ? { id: sectionId, section: letter } : null,
            subject: subjectId ? { id: subjectId, name: subjectName } : null,
            facility: null,
            currentWeekTopic: null,
          });
        }
      }
    }
  }
  const days = SCHOOL_DAYS.map((day) => ({
    day,
    periods: [...(slotsByDay.get(day) ?? [])].sort((a, b) => a.period - b.period),
  }));
  return {
    totalPeriods: days.reduce((sum, d) => sum + d.periods.length, 0),
    teacher: { id: teacherId, firstName: null, lastName: null },
    term: null,
    days,
    fromThisComputer: true,
  };
}

export interface PeriodAttendanceLike {
  id: string;
  period?: number | null;
  status?: string | null;
  classSection?: { id: string } | null;
}

export interface TodaysClass<R extends PeriodAttendanceLike> {
  slot: ScheduledSlot;
  attendance: R | null;
  checkedIn: boolean;
}

/** Today's slots, each with the day's record of the same period and class section. */
export function todaysClassesOf<R extends PeriodAttendanceLike>(
  schedule: TeacherSchedule | null,
  today: string | null,
  records: readonly R[],
): TodaysClass<R>[] {
  if (!schedule || !today) return [];
  const slots = schedule.days.find((d) => d.day === today)?.periods ?? [];
  return slots.map((slot) => {
    const attendance =
      records.find((r) => r.period === slot.period && r.classSection?.id === slot.classSection?.id) ?? null;
    return { slot, attendance, checkedIn: attendance?.status === 'PRESENT' };
  });
}

/** Hours between two clock texts, 0 unless both parse and the end is later. */
export function hoursBetween(timeStart: unknown, timeEnd: unknown): number {
  const start = parseClockTime(timeStart);
  const end = parseClockTime(timeEnd);
  return start !== null && end !== null && end > start ? (end - start) / 60 : 0;
}

const round = (value: number, places: number) => Math.round(value * 10 ** places) / 10 ** places;

export interface WorkloadRow {
  teacher: { id: string; firstName?: string | null; lastName?: string | null };
  totalPeriods: number;
  totalHours: number;
  byDay: Array<{ day: string; hours: number }>;
}

export interface WorkloadStats {
  teacherCount: number;
  avgPeriods: number;
  maxPeriods: number;
  minPeriods: number;
}

/** Each teacher's load from the fixed schedules kept on this computer, busiest first. */
export function localWorkloadRows(teachers: readonly AnyRecord[], availability: readonly AnyRecord[]): WorkloadRow[] {
  const entriesOf = new Map<string, ReturnType<typeof fixedSchedulesOf>>();
  for (const record of availability) {
    if (!record || isDeleted(record)) continue;
    const id = teacherIdOf(record);
    if (id) entriesOf.set(id, [...(entriesOf.get(id) ?? []), ...fixedSchedulesOf(record)]);
  }
  const rows = teachers
    .filter((t) => t && t.id && !isDeleted(t))
    .map((t) => {
      const entries = entriesOf.get(String(t.id)) ?? [];
      const byDay = new Map<string, number>();
      let total = 0;
      for (const entry of entries) {
        const hours = hoursBetween(entry.timeStart, entry.timeEnd);
        total += hours;
        byDay.set(entry.day, (byDay.get(entry.day) ?? 0) + hours);
      }
      return {
        teacher: {
          id: String(t.id),
          firstName: (t.firstName as string | undefined) ?? null,
          lastName: (t.lastName as string | undefined) ?? null,
        },
        totalPeriods: entries.length,
        totalHours: round(total, 2),
        byDay: [...byDay].map(([day, hours]) => ({ day, hours: round(hours, 2) })),
      };
    });
  return rows.sort((a, b) => b.totalPeriods - a.totalPeriods);
}

export function workloadStats(rows: readonly WorkloadRow[]): WorkloadStats | null {
  if (rows.length === 0) return null;
  const periods = rows.map((r) => r.totalPeriods);
  return {
    teacherCount: rows.length,
    avgPeriods: round(periods.reduce((a, b) => a + b, 0) / rows.length, 1),
    maxPeriods: Math.max(...periods),
    minPeriods: Math.min(...periods),
  };
}

/** Over-loaded above 1.3 × the average, under-loaded below 0.7 × (only with a positive average). */
export function loadLevel(totalPeriods: number, avgPeriods: number): 'over' | 'under' | null {
  if (!(avgPeriods > 0)) return null;
  if (totalPeriods > 1.3 * avgPeriods) return 'over';
  if (totalPeriods < 0.7 * avgPeriods) return 'under';
  return null;
}

/** A teacher's week built from their fixed schedule entries (no class names), Monday to Friday. */
export function localWeekOfEntries(
  availability: readonly AnyRecord[],
  subjects: readonly AnyRecord[],
  teacherId: string,
): TeacherSchedule {
  const entries = availability
    .filter((r) => r && !isDeleted(r) && teacherIdOf(r) === teacherId)
    .flatMap((r) => fixedSchedulesOf(r));
  const subjectName = (id: string) => (subjects.find((s) => String(s?.id) === id)?.name as string | undefined) ?? null;
  const days = SCHOOL_DAYS.map((day) => ({
    day,
    periods: entries
      .filter((e) => String(e.day).toUpperCase() === day)
      .sort((a, b) => Number(a.period ?? 0) - Number(b.period ?? 0))
      .map((e): ScheduledSlot => {
        const subjectId = idOf(e.subject);
        const name = subjectId ? subjectName(subjectId) : null;
        return {
          timetable: idOf(e.sourceTimetable),
          className: null,
          day,
          period: Number(e.period ?? 0),
          event: e.event || null,
          timeStart: e.timeStart ?? null,
          timeEnd: e.timeEnd ?? null,
          classSection: null,
          subject: subjectId && name !== null ? { id: subjectId, name } : null,
          facility: null,
        };
      }),
  }));
  return {
    totalPeriods: days.reduce((sum, d) => sum + d.periods.length, 0),
    teacher: { id: teacherId },
    term: null,
    days,
    fromThisComputer: true,
  };
}

/** The title of a slot: its subject, else its event, else "Class". */
export function slotTitle(slot: { subject?: { name?: string | null } | null; event?: string | null }): string {
  return slot.subject?.name || slot.event || 'Class';
}

/** Full day names for the week's column heads. */
export const DAY_NAMES: Readonly<Record<string, string>> = {
  MONDAY: 'Monday',
  TUESDAY: 'Tuesday',
  WEDNESDAY: 'Wednesday',
  THURSDAY: 'Thursday',
  FRIDAY: 'Friday',
};
