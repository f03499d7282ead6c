/**
 * The school's clock. Lessons, registers, check-in windows and the calendar keep the time of the
 * place the school is, which the school server applies in its rules; a screen that compares them
 * with "now", or shows an instant, reads both in that zone, not in this computer's.
 */

/** The zone a school keeps time in until the server has named it: the school server's own default. */
export const DEFAULT_SCHOOL_TIME_ZONE = 'Africa/Lagos';

/** The zone when this computer knows it, else the default. */
export function knownTimeZone(zone: unknown): string {
  if (typeof zone !== 'string' || zone === '') return DEFAULT_SCHOOL_TIME_ZONE;
  try {
    new Intl.DateTimeFormat('en', { timeZone: zone });
    return zone;
  } catch {
    return DEFAULT_SCHOOL_TIME_ZONE;
  }
}

/** A moment as the school's clock reads it. */
export interface SchoolMoment {
  /** The school's date, YYYY-MM-DD. */
  dateKey: string;
  /** 0 for Sunday to 6 for Saturday. */
  weekday: number;
  /** Minutes after the school's midnight, seconds as a fraction. */
  minutes: number;
}

const WEEKDAYS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];

/** What the school's clock reads at `at`. */
export function schoolMoment(at: Date | number, zone: string | null | undefined): SchoolMoment {
  const when = typeof at === 'number' ? new Date(at) : at;
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat('en-US', {
      timeZone: knownTimeZone(zone),
      year: 'numeric',
      month: '2-digit',
      day: '2-digit',
      weekday: 'short',
      hour: '2-digit',
      minute: '2-digit',
      second: '2-digit',
      hourCycle: 'h23',
    })
      .formatToParts(when)
      .map((part) => [part.type, part.value]),
  );
  return {
    dateKey: `${parts.year}-${parts.month}-${parts.day}`,
    weekday: WEEKDAYS.indexOf(parts.weekday),
    minutes: Number(parts.hour) * 60 + Number(parts.minute) + Number(parts.second) / 60,
  };
}

/** An instant written in the school's zone, in this computer's way of writing dates and times. */
export function schoolDateTimeText(
  at: Date | number | string,
  zone: string | null | undefined,
  options: Intl.DateTimeFormatOptions,
): string {
  return new Date(at).toLocaleString(undefined, { ...options, timeZone: knownTimeZone(zone) });
}
