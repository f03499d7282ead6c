/** The words and numbers every sports screen shows the same way. */

/** A value's label from one of the tables below; a value the table lacks is shown as itself. */
export const labelOf = (table: Readonly<Record<string, string>>, value: string | null | undefined): string =>
  value ? (table[value] ?? value) : '';

export const MEET_STATUSES: Readonly<Record<string, string>> = {
  UPCOMING: 'Upcoming',
  LIVE: 'Live',
  COMPLETED: 'Completed',
  CANCELLED: 'Cancelled',
};
export const EVENT_CATEGORIES: Readonly<Record<string, string>> = {
  TRACK: 'Track',
  FIELD: 'Field',
  NOVELTY: 'Novelty',
  INDOOR: 'Indoor',
  GRAND: 'Grand finale',
};
export const EVENT_GENDERS: Readonly<Record<string, string>> = {
  MALE: 'Boys',
  FEMALE: 'Girls',
  MIXED: 'Mixed',
  OPEN: 'Open',
};
export const RESULT_UNITS: Readonly<Record<string, string>> = {
  TIME: 'Time (seconds)',
  DISTANCE: 'Distance (metres)',
  POINTS: 'Points',
};
export const EVENT_STATUSES: Readonly<Record<string, string>> = {
  UPCOMING: 'Upcoming',
  IN_PROGRESS: 'In progress',
  COMPLETED: 'Completed',
  CANCELLED: 'Cancelled',
};
export const HEAT_STATUSES: Readonly<Record<string, string>> = {
  UPCOMING: 'Upcoming',
  IN_PROGRESS: 'In progress',
  COMPLETED: 'Completed',
};
export const ATHLETE_GENDERS: Readonly<Record<string, string>> = { MALE: 'Boy', FEMALE: 'Girl' };
export const MEDAL_SIGNS: Readonly<Record<string, string>> = {
  GOLD: '\u{1F947}',
  SILVER: '\u{1F948}',
  BRONZE: '\u{1F949}',
};

/** 1st, 2nd, 3rd, 4th … with 11th to 13th (and 111th …) the exceptions. */
export function ordinal(n: number): string {
  const tens = n % 100;
  if (tens >= 11 && tens <= 13) return `${n}th`;
  const suffix = ({ 1: 'st', 2: 'nd', 3: 'rd' } as Record<number, string>)[n % 10] ?? 'th';
  return `${n}${suffix}`;
}

/** A result as read out: seconds (minutes from 60 on), metres or points; empty for none. */
export function formatResultValue(value: number | null | undefined, unit: string | null | undefined): string {
  if (value == null || !Number.isFinite(value)) return '';
  if (unit === 'DISTANCE') return `${value.toFixed(2)}m`;
  if (unit === 'POINTS') return `${value} pts`;
  // The choice between seconds and minutes is made on the value as recorded, so 59.999 reads 60.00s.
  if (value < 60) return `${value.toFixed(2)}s`;
  // Split whole hundredths, so a time just short of the next minute reads 2:00.00, never 1:60.00.
  const hundredths = Math.round(value * 100);
  const minutes = Math.floor(hundredths / 6000);
  const seconds = ((hundredths - minutes * 6000) / 100).toFixed(2).padStart(5, '0');
  return `${minutes}:${seconds}`;
}

/** The day (and with `withTime` the hour and minutes) of a time in the user's locale; empty for none. */
export function formatSportsDate(value: string | null | undefined, withTime = false): string {
  if (!value) return '';
  const date = new Date(value);
  if (Number.isNaN(date.getTime())) return '';
  return date.toLocaleString(undefined, {
    day: 'numeric',
    month: 'short',
    year: 'numeric',
    ...(withTime ? { hour: 'numeric', minute: '2-digit' } : {}),
  });
}

/** An event's name, who runs it and its division, as one line. */
export function eventTitle(event: { name?: string | null; gender?: string | null; division?: string | null }): string {
  return [event.name, labelOf(EVENT_GENDERS, event.gender), event.division].filter((part) => !!part).join(' · ');
}

const pad = (n: number) => String(n).padStart(2, '0');

/** The local day of a time as a date field takes it (year-month-day); empty for none. */
export function toDateInput(value: string | null | undefined): string {
  const date = value ? new Date(value) : null;
  if (!date || Number.isNaN(date.getTime())) return '';
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** The local time of a time as a date-and-time field takes it (year-month-dayThh:mm); empty for none. */
export function toDateTimeInput(value: string | null | undefined): string {
  const day = toDateInput(value);
  if (!day) return '';
  const date = new Date(value!);
  return `${day}T${pad(date.getHours())}:${pad(date.getMinutes())}`;
}

/** A day chosen in a form as it is sent: midnight UTC of that day; null for none. */
export const dayToTime = (day: string): string | null => (day ? `${day}T00:00:00.000Z` : null);
