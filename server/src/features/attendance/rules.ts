/** The rules every attendance write of the stand-in follows: days, statuses, sources and locks. */
import { badInput } from '../../graphql/errors.js';

export const STATUSES = ['PRESENT', 'LATE', 'ABSENT', 'EXCUSED'] as const;
export type Status = (typeof STATUSES)[number];

const DAY_TEXT = /^(\d{4})-(\d{2})-(\d{2})$/;

/**
 * The attendance day of a value as its 00:00 UTC ISO text: a "YYYY-MM-DD" text is that calendar day,
 * any other date text is the UTC day of its instant. Throws BAD_USER_INPUT for what is not a date.
 */
export function attendanceDay(value: unknown): string {
  if (typeof value !== 'string' || value.length > 40) throw badInput('A date is a text such as 2025-03-14.');
  const plain = DAY_TEXT.exec(value);
  const ms = plain ? Date.UTC(Number(plain[1]), Number(plain[2]) - 1, Number(plain[3])) : Date.parse(value);
  if (Number.isNaN(ms)) throw badInput(`"${value}" is not a date.`);
  const day = new Date(ms);
  if (plain && day.getUTCDate() !== Number(plain[3])) throw badInput(`"${value}" is not a date.`);
  return new Date(Date.UTC(day.getUTCFullYear(), day.getUTCMonth(), day.getUTCDate())).toISOString();
}

export function checkStatus(status: unknown): Status {
  if (!STATUSES.includes(status as Status)) throw badInput(`A status is one of ${STATUSES.join(', ')}.`);
  return status as Status;
}

/** An instant sent as a time in or out: its ISO text, null for none; BAD_USER_INPUT for what is not a time. */
export function clockInstant(value: unknown, field: string): string | null {
  if (value === null || value === undefined || value === '') return null;
  const ms = typeof value === 'string' && value.length <= 40 ? Date.parse(value) : NaN;
  if (Number.isNaN(ms)) throw badInput(`${field} must be a date and time.`);
  return new Date(ms).toISOString();
}

/** A gate scan or kiosk check-in that says the student came: only the administrator changes it. */
export function isLockedRecord(data: Record<string, unknown>): boolean {
  return (
    (data.source === 'GATE_QR' || data.source === 'DEVICE') && (data.status === 'PRESENT' || data.status === 'LATE')
  );
}

/** Who marked a record, as the caller's role allows: a teacher always marks as TEACHER. */
export function markedByFor(role: string, asked: unknown): 'TEACHER' | 'ADMIN' {
  if (role !== 'admin') return 'TEACHER';
  return asked === 'TEACHER' ? 'TEACHER' : 'ADMIN';
}

export const sourceOf = (markedBy: 'TEACHER' | 'ADMIN') => (markedBy === 'ADMIN' ? 'ADMIN_OVERRIDE' : 'TEACHER');
