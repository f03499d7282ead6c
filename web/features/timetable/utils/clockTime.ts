/** The five school days in week order; every week grid and merged window list follows it. */
export const SCHOOL_DAYS = ['MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY'] as const;

export type SchoolDay = (typeof SCHOOL_DAYS)[number];

// Hours, colon, two-digit minutes, optional two-digit seconds, optional AM/PM with or without a blank.
const CLOCK_TEXT = /^(\d{1,2}):(\d{2})(?::\d{2})?\s*(am|pm)?$/i;

/** Minutes after midnight of a clock text ("08:30 AM", "8:30", "13:00"), or null when it is not one. */
export function parseClockTime(text: unknown): number | null {
  if (typeof text !== 'string' || text === '') return null;
  const match = CLOCK_TEXT.exec(text.trim());
  if (!match) return null;
  let hour = Number(match[1]);
  const minute = Number(match[2]);
  const marker = match[3]?.toUpperCase();
  // "13:00 PM" must stay invalid, so the range check comes after the marker is applied.
  if (marker === 'PM' && hour !== 12) hour += 12;
  if (marker === 'AM' && hour === 12) hour = 0;
  if (hour > 23 || minute > 59) return null;
  return hour * 60 + minute;
}

/** Minutes after midnight as "8:30am"; the empty text for null. */
export function formatClockTime(minutes: number | null | undefined): string {
  if (minutes == null) return '';
  const hour = Math.floor(minutes / 60);
  const suffix = hour >= 12 ? 'pm' : 'am';
  const shown = hour % 12 === 0 ? 12 : hour % 12;
  return `${shown}:${String(minutes % 60).padStart(2, '0')}${suffix}`;
}

export interface PeriodRange {
  start: number;
  end: number;
}

/** The minutes a period covers, or null when either time is missing or the period does not move forward. */
export function periodRange(period: { timeStart?: unknown; timeEnd?: unknown } | null | undefined): PeriodRange | null {
  if (!period) return null;
  const start = parseClockTime(period.timeStart);
  const end = parseClockTime(period.timeEnd);
  if (start === null || end === null || start >= end) return null;
  return { start, end };
}
