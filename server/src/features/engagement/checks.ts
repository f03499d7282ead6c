/**
 * What the engagement operations share: the caller's school, and the checks of form values, each
 * refusing with a message the administrator can act on.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { liveRecord } from '../../shared/schoolDay.js';

/** The caller's identity when `schoolId` is their own school. */
export function ofSchool(ctx: Context, schoolId: string, roles?: Identity['role'][]): Identity {
  const identity = requireIdentity(ctx, roles);
  if (schoolId !== identity.schoolId) throw forbidden('You may use only your own school\u2019s records.');
  return identity;
}

/** The administrator of `schoolId`, or FORBIDDEN. */
export const adminOf = (ctx: Context, schoolId: string) => ofSchool(ctx, schoolId, ['admin']);

/** A live record of the school, or NOT_FOUND (another school's record is not told apart). */
export function ownRecord(storage: Storage, collection: string, schoolId: string, id: string, what: string) {
  const record = liveRecord(storage, collection, schoolId, id);
  if (!record) throw notFound(`${what} not found.`);
  return record;
}

/** The trimmed text, refused when longer than `max` or, when `required`, empty. */
export function checkedText(value: unknown, max: number, what: string, required = true): string {
  const text = typeof value === 'string' ? value.trim() : '';
  if (required && !text) throw badInput(`${what} is needed.`);
  if (text.length > max) throw badInput(`${what} can be at most ${max} characters.`);
  return text;
}

/** A whole number from `low` to `high`. */
export function wholeIn(value: unknown, low: number, high: number, what: string): number {
  if (typeof value !== 'number' || !Number.isInteger(value) || value < low || value > high) {
    throw badInput(
      `${what} must be a whole number from ${low.toLocaleString('en-GB')} to ${high.toLocaleString('en-GB')}.`,
    );
  }
  return value;
}

const DAY = /^(\d{4})-(\d{2})-(\d{2})$/;

/** A real calendar day as year-month-day text. */
export function dayText(value: unknown, what: string): string {
  const match = typeof value === 'string' ? DAY.exec(value) : null;
  const ms = match ? Date.UTC(+match[1], +match[2] - 1, +match[3]) : NaN;
  if (!match || new Date(ms).toISOString().slice(0, 10) !== value) throw badInput(`${what} must be a date.`);
  return value as string;
}

/** The start and end days, the end not before the start; with their length in days, both counted. */
export function checkedDays(startDay: unknown, endDay: unknown): { startDay: string; endDay: string; days: number } {
  const start = dayText(startDay, 'The start');
  const end = dayText(endDay, 'The end');
  if (end < start) throw badInput('The end can\u2019t be before the start.');
  return { startDay: start, endDay: end, days: (Date.parse(end) - Date.parse(start)) / 86_400_000 + 1 };
}

/** One of the allowed values. */
export function oneOf<T>(value: unknown, allowed: readonly T[], what: string): T {
  if (!allowed.includes(value as T)) throw badInput(`${what} must be one of ${allowed.join(', ')}.`);
  return value as T;
}

/** The school's active award for students with this id, or BAD_USER_INPUT. */
export function studentAward(storage: Storage, schoolId: string, awardId: unknown): StoredRecord {
  const award = typeof awardId === 'string' ? liveRecord(storage, 'awards', schoolId, awardId) : null;
  const forStudents = Array.isArray(award?.data.applicableTo) && award.data.applicableTo.includes('STUDENT');
  if (!award || award.data.isActive === false || !forStudents) {
    throw badInput('Choose one of your school\u2019s active student awards.');
  }
  return award;
}

/** The stored record as an answer: its data with the id. */
export const answerOf = (record: StoredRecord) => ({ ...record.data, id: record.id });

/** Records of a collection, newest first. */
export const newestFirst = (a: StoredRecord, b: StoredRecord) =>
  String(b.data.createdAt ?? '').localeCompare(String(a.data.createdAt ?? ''));
