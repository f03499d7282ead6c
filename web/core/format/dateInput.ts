/**
 * Dates as a date box holds them ("YYYY-MM-DD"). A day the user picks names a calendar day, so it is
 * sent as noon UTC of that day: it reads as the same day in every time zone.
 */
import { readDateMs } from './serverTime';

/**
 * The UTC day of a server time (ISO text or millisecond digits) as a date box holds it; empty when
 * there is no time or it does not read.
 */
export function toDateInputValue(value: string | null | undefined): string {
  const ms = readDateMs(value);
  return ms === null ? '' : new Date(ms).toISOString().slice(0, 10);
}

/** A date box's day at noon UTC ("2025-03-05T12:00:00.000Z"); null when the box is empty. */
export function toNoonUtc(day: string | null | undefined): string | null {
  return day ? `${day}T12:00:00.000Z` : null;
}

/** Today's UTC day as a date box holds it. */
export function todayDateValue(now: Date = new Date()): string {
  return now.toISOString().slice(0, 10);
}
