/**
 * Date-times as the school server sends them: ISO-8601 text, or milliseconds since the epoch as a
 * number or as text of digits. Readers take both; local copies keep ISO text.
 */

/** A time a Date can hold: past that range `new Date` is invalid and formatting it throws. */
const readable = (ms: number) => Number.isFinite(ms) && !Number.isNaN(new Date(ms).getTime());

/**
 * A date-time the server sent, in milliseconds: a number as it is, text of digits only as
 * milliseconds, other text as a date; null for what does not read.
 */
export function readDateMs(value: unknown): number | null {
  if (typeof value === 'number') return readable(value) ? value : null;
  if (typeof value !== 'string' || !value.trim()) return null;
  const text = value.trim();
  const ms = /^\d+$/.test(text) ? Number(text) : Date.parse(text);
  return readable(ms) ? ms : null;
}

/**
 * A date-time as the local copy keeps it: a text containing "T" unchanged, anything else read as
 * milliseconds and written as ISO text when it is a positive number; otherwise null.
 */
export function toIsoDateTime(value: unknown): string | null {
  if (typeof value === 'string' && value.includes('T')) return value;
  const ms = typeof value === 'number' ? value : typeof value === 'string' && value.trim() ? Number(value) : NaN;
  return readable(ms) && ms > 0 ? new Date(ms).toISOString() : null;
}
