/**
 * The rules behind a class timetable's grid: what is known against a teacher or facility in one
 * period, the teachers' commitments on other classes' timetables, editing and sending the week, and
 * the texts about how fresh the checks are. Plain functions; `useClassTimetable` feeds them.
 */
import { formatRelativeTime } from '@/core/app/notifications/formatRelativeTime';
import { parseClockTime, periodRange, type PeriodRange } from './clockTime';
import { idOf, teacherIdOf } from './availability';
import { parseJsonList, type PeriodEvent, type TimetableDay, type TimetablePeriod } from './week';
import { windowStatus, type AvailabilityWindow } from './windows';

export interface TeacherOption {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  restricted?: boolean | null;
  windows?: AvailabilityWindow[] | null;
}

export interface SubjectOption {
  id: string;
  name?: string | null;
  category?: string | null;
  teachers: TeacherOption[];
}

export interface FacilityBooking {
  day: string;
  period?: number | null;
  start?: number | string | null;
  end?: number | string | null;
  classLabel?: string | null;
}

export interface FacilityOption {
  id: string;
  name?: string | null;
  location?: string | null;
  capacity?: number | null;
  restricted?: boolean | null;
  windows?: AvailabilityWindow[] | null;
  bookings?: FacilityBooking[] | null;
}

export interface Commitment {
  classSection: string | null;
  subject: string | null;
  stale?: boolean;
}

export type Known = { unavailable: true } | Commitment | { closed: boolean; classSection: string | null };

/** null: nothing known against it; known: why it cannot or should not be taken; unverified: not checked. */
export type Warning = null | { known: Known } | { unverified: true };

export const commitmentKey = (teacherId: string, day: string, period: number | string) =>
  `${teacherId}:${day}:${period}`;

/** The period of that number on that day of a week, if the week has it. */
export function periodAt(grid: readonly TimetableDay[], day: string, number: number): TimetablePeriod | null {
  const periods = grid.find((d) => d.day === day)?.periods ?? [];
  return periods.find((p, index) => (p.number ?? index) === number) ?? null;
}

/** The teachers of the subject options by id, for their available times. */
export function optionTeachers(subjects: readonly SubjectOption[]): Map<string, TeacherOption> {
  const byId = new Map<string, TeacherOption>();
  for (const subject of subjects) for (const teacher of subject.teachers ?? []) byId.set(String(teacher.id), teacher);
  return byId;
}

/**
 * Whether a teacher may be given this period: always unless the subject options know them as
 * restricted, and then only when the period lies wholly inside one of their windows.
 */
export function teacherAvailable(
  teachers: ReadonlyMap<string, TeacherOption>,
  grid: readonly TimetableDay[],
  teacherId: string | null | undefined,
  day: string,
  number: number,
): boolean {
  const teacher = teacherId ? teachers.get(String(teacherId)) : undefined;
  if (!teacher?.restricted) return true;
  return windowStatus(teacher.windows ?? [], day, periodRange(periodAt(grid, day, number))) === 'OPEN';
}

export interface Commitments {
  map: ReadonlyMap<string, Commitment>;
  verified: boolean;
  /** When the commitments were known: now for the server's, the newest local record otherwise. */
  asOf: string | null;
}

export function teacherWarning(
  teachers: ReadonlyMap<string, TeacherOption>,
  grid: readonly TimetableDay[],
  commitments: Commitments,
  teacherId: string | null | undefined,
  day: string,
  number: number,
): Warning {
  if (!teacherId) return null;
  if (!teacherAvailable(teachers, grid, teacherId, day, number)) return { known: { unavailable: true } };
  const commitment = commitments.map.get(commitmentKey(String(teacherId), day, number));
  if (commitment) return { known: commitment };
  return commitments.verified ? null : { unverified: true };
}

/** A booking's time in minutes: a number as sent, or a clock text. */
const minutesOf = (value: unknown): number | null => (typeof value === 'number' ? value : parseClockTime(value));

function bookingMeets(booking: FacilityBooking, day: string, number: number, range: PeriodRange | null): boolean {
  if (booking.day !== day) return false;
  const start = minutesOf(booking.start);
  const end = minutesOf(booking.end);
  if (range && start !== null && end !== null) return start < range.end && range.start < end;
  return booking.period === number;
}

/**
 * What is known against a facility in one period: closed for lessons, booked by another class, or,
 * when the options are not this moment's answer, unverified even when free.
 */
export function facilityWarning(
  facilities: readonly FacilityOption[],
  fresh: boolean,
  grid: readonly TimetableDay[],
  facilityId: string | null | undefined,
  day: string,
  number: number,
): Warning {
  if (!facilityId) return null;
  const facility = facilities.find((f) => String(f.id) === String(facilityId));
  if (!facility) return { unverified: true };
  const range = periodRange(periodAt(grid, day, number));
  if (facility.restricted && windowStatus(facility.windows ?? [], day, range) !== 'OPEN') {
    return { known: { closed: true, classSection: null } };
  }
  const booking = (facility.bookings ?? []).find((b) => bookingMeets(b, day, number, range));
  if (booking) return { known: { closed: false, classSection: booking.classLabel ?? null } };
  return fresh ? null : { unverified: true };
}

export const isKnown = (warning: Warning): warning is { known: Known } => !!warning && 'known' in warning;
export const isUnverified = (warning: Warning): boolean => !!warning && 'unverified' in warning;

/** One of the server's commitments as the query answers it. */
export interface CommitmentAnswer {
  teacher: string;
  day: string;
  period: number;
  classSection?: { id?: string; section?: string | null } | null;
  subject?: { id?: string; name?: string | null } | null;
}

export function serverCommitments(answers: readonly CommitmentAnswer[], now: Date): Commitments {
  const map = new Map<string, Commitment>();
  for (const answer of answers) {
    map.set(commitmentKey(String(answer.teacher), answer.day, answer.period), {
      classSection: answer.classSection?.section ?? null,
      subject: answer.subject?.name ?? null,
    });
  }
  return { map, verified: true, asOf: now.toISOString() };
}

type AnyRecord = Record<string, unknown>;

const textOf = (value: unknown): string | null => (typeof value === 'string' && value ? value : null);

/**
 * The commitments the last synced availability records know: every fixed lesson of a teacher,
 * except those of this timetable, marked stale. Not verified; as of the newest record.
 */
export function localCommitments(records: readonly AnyRecord[], timetableId: string | null | undefined): Commitments {
  const map = new Map<string, Commitment>();
  let asOf: string | null = null;
  for (const record of records) {
    const updatedAt = textOf(record.updatedAt ?? record.updated_at);
    if (updatedAt && (!asOf || Date.parse(updatedAt) > Date.parse(asOf))) asOf = updatedAt;
    const teacher = teacherIdOf(record);
    if (!teacher) continue;
    const entries = parseJsonList(record.fixedSchedules ?? record.fixed_schedules);
    for (const entry of Array.isArray(entries) ? (entries as AnyRecord[]) : []) {
      if (!entry || typeof entry !== 'object' || !entry.day) continue;
      if (timetableId && idOf(entry.sourceTimetable) === String(timetableId)) continue;
      const klass = entry.class as AnyRecord | string | null | undefined;
      const subject = entry.subject as AnyRecord | string | null | undefined;
      map.set(commitmentKey(teacher, String(entry.day), String(entry.period)), {
        classSection: klass && typeof klass === 'object' ? textOf(klass.section) : null,
        subject: subject && typeof subject === 'object' ? textOf(subject.name) : null,
        stale: true,
      });
    }
  }
  return { map, verified: false, asOf };
}

/** The events of one period replaced: the event put at the index, or, for none, the one there removed. */
export function withEvent(
  grid: readonly TimetableDay[],
  day: string,
  number: number,
  event: PeriodEvent | null,
  index = 0,
): TimetableDay[] {
  return grid.map((d) =>
    d.day !== day
      ? d
      : {
          ...d,
          periods: d.periods.map((p, position) => {
            if ((p.number ?? position) !== number) return p;
            const events = [...(p.events ?? [])];
            if (event) events[index] = event;
            else events.splice(index, 1);
            return { ...p, events: events.filter(Boolean) };
          }),
        },
  );
}

const refValue = (value: unknown): string | null => {
  if (value && typeof value === 'object') return idOf(value);
  return value == null || value === '' ? null : String(value);
};

const orNull = <T>(value: T | null | undefined): T | null => (value === undefined ? null : value);

/** The week as the server and the local record take it: ids for subjects, teachers and facilities, null for anything missing. */
export function serialiseGrid(grid: readonly TimetableDay[]) {
  return grid.map((day) => ({
    day: day.day,
    periods: (day.periods ?? []).map((period) => ({
      number: orNull(period.number),
      name: orNull(period.name),
      timeStart: orNull(period.timeStart),
      timeEnd: orNull(period.timeEnd),
      fixed: orNull(period.fixed),
      locked: orNull(period.locked),
      events: (period.events ?? []).map((event) => ({
        event: orNull(event.event),
        type: orNull(event.type),
        note: orNull(event.note),
        subject: refValue(event.subject),
        teacher: refValue(event.teacher),
        facility: refValue(event.facility),
      })),
    })),
  }));
}

/** How long ago the commitments were known, for the freshness line. */
export function syncedAgo(asOf: string | null | undefined, now = Date.now()): string {
  if (!asOf || Number.isNaN(Date.parse(asOf))) return 'no synced availability data';
  const minutes = Math.round((now - Date.parse(asOf)) / 60_000);
  if (minutes < 2) return 'just synced';
  const hours = Math.round(minutes / 60);
  // Past a week the shared formatter turns to a date; the line keeps counting days.
  if (hours >= 24 * 7) return `synced ${Math.round(hours / 24)}d ago`;
  return `synced ${formatRelativeTime(asOf, now, 0)}`;
}

export function freshnessText(verified: boolean, asOf: string | null | undefined, now = Date.now()): string {
  if (verified) return 'Availability checked live — warnings are current.';
  return `Offline — warnings use last-synced availability (${syncedAgo(asOf, now)}). Facility bookings can't be verified offline. Real conflicts are caught at submission.`;
}

export interface SlotRef {
  day: string;
  period: number;
}

/** The clashing cells a refused submission names: its first GraphQL error's, or the wrapped error's. */
export function conflictsOf(error: unknown): SlotRef[] {
  const first = (error as { graphQLErrors?: Array<{ extensions?: AnyRecord }> } | null)?.graphQLErrors?.[0];
  const direct = (error as { extensions?: AnyRecord } | null)?.extensions;
  const cause = (error as { cause?: { extensions?: AnyRecord } } | null)?.cause?.extensions;
  const list = first?.extensions?.conflicts ?? direct?.conflicts ?? cause?.conflicts;
  if (!Array.isArray(list)) return [];
  return list.flatMap((c: unknown) => {
    const slot = c as Partial<SlotRef> | null;
    return slot && typeof slot.day === 'string' && typeof slot.period === 'number'
      ? [{ day: slot.day, period: slot.period }]
      : [];
  });
}
