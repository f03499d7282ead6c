import { periodRange } from './clockTime';
import { isAllowedAt, mergeWindows, type AvailabilityTimes, type AvailabilityWindow } from './windows';
import { isTrueFlag, parseJsonList } from './week';

type AnyRecord = Record<string, unknown>;

/** An id given as an object with an id, or as the id itself. */
export function idOf(value: unknown): string | null {
  if (value && typeof value === 'object') {
    const id = (value as { id?: unknown }).id;
    return id == null || id === '' ? null : String(id);
  }
  return value == null || value === '' ? null : String(value);
}

/** The teacher an availability record belongs to, whichever of its shapes names it. */
export function teacherIdOf(record: AnyRecord | null | undefined): string | null {
  if (!record) return null;
  const teacher = record.teacher;
  if (teacher && typeof teacher === 'object' && (teacher as AnyRecord).id) return String((teacher as AnyRecord).id);
  if (record.teacherId) return String(record.teacherId);
  if (record.teacher_id) return String(record.teacher_id);
  if (typeof teacher === 'string' && teacher) return teacher;
  return null;
}

function timesFrom(restricted: unknown, windows: unknown): AvailabilityTimes {
  const list = parseJsonList(windows);
  return {
    restricted: isTrueFlag(restricted),
    windows: mergeWindows(Array.isArray(list) ? (list as AvailabilityWindow[]) : []),
  };
}

/** When a teacher may be given lessons; no record means no limit. */
export function teacherTimesOf(record: AnyRecord | null | undefined): AvailabilityTimes {
  if (!record) return { restricted: false, windows: [] };
  return timesFrom(record.timesRestricted ?? record.times_restricted, record.timesWindows ?? record.times_windows);
}

/** When a facility may be booked for lessons; no record means no limit. */
export function facilityLessonTimesOf(record: AnyRecord | null | undefined): AvailabilityTimes {
  if (!record) return { restricted: false, windows: [] };
  return timesFrom(record.lessonRestricted ?? record.lesson_restricted, record.lessonWindows ?? record.lesson_windows);
}

/** One lesson of a teacher on an approved class timetable, as the server keeps it in the availability record. */
export interface FixedScheduleEntry {
  day: string;
  period?: number;
  timeStart?: string;
  timeEnd?: string;
  event?: string;
  type?: string;
  note?: string;
  scheduledBy?: unknown;
  subject?: unknown;
  facility?: unknown;
  class?: unknown;
  sourceTimetable?: unknown;
}

/** The teacher's lessons on approved timetables; entries without a day or a source timetable are ignored. */
export function fixedSchedulesOf(record: AnyRecord | null | undefined): FixedScheduleEntry[] {
  if (!record) return [];
  const list = parseJsonList(record.fixedSchedules ?? record.fixed_schedules);
  if (!Array.isArray(list)) return [];
  return (list as AnyRecord[]).filter(
    (entry): entry is AnyRecord & FixedScheduleEntry =>
      !!entry && typeof entry === 'object' && !!entry.day && idOf(entry.sourceTimetable) !== null,
  );
}

/** Lookups of a class section's label and a subject's name; null for an unknown id. */
export interface ClassSubjectLabels {
  section: (classSectionId: string | null | undefined) => string | null;
  subject: (subjectId: string | null | undefined) => string | null;
}

export interface LessonOutsideWindows {
  key: string;
  classLabel: string | null;
  subjectName: string | null;
  day: string;
  period: number | undefined;
  start: number | null;
  end: number | null;
}

/** The teacher's fixed lessons that restricted times no longer allow, in stored order. */
export function lessonsOutsideWindows(
  record: AnyRecord | null | undefined,
  times: AvailabilityTimes | null | undefined,
  labels: ClassSubjectLabels,
): LessonOutsideWindows[] {
  if (!times || !times.restricted) return [];
  return fixedSchedulesOf(record)
    .filter((entry) => !isAllowedAt(times, entry.day, entry))
    .map((entry) => {
      const range = periodRange(entry);
      return {
        key: [idOf(entry.sourceTimetable), entry.day, entry.period].join(':'),
        classLabel: labels.section(idOf(entry.class)),
        subjectName: labels.subject(idOf(entry.subject)) ?? (entry.event || null),
        day: entry.day,
        period: entry.period,
        start: range?.start ?? null,
        end: range?.end ?? null,
      };
    });
}
