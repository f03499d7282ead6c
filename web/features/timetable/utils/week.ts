import { titleCase } from '@/core/format/textCase';

/** A subject, teacher or facility as the server sends it inside a period: an object, or its id when sent. */
export type PeriodRef = string | { id: string; name?: string; firstName?: string; lastName?: string };

/** What a period holds: a named or custom event, or a lesson (several lessons at once for electives). */
export interface PeriodEvent {
  event?: string | null;
  type?: 'lecture' | 'custom' | string | null;
  note?: string | null;
  subject?: PeriodRef | null;
  teacher?: PeriodRef | null;
  facility?: PeriodRef | null;
}

/** One period of a day; number is its index within the day from 0. */
export interface TimetablePeriod {
  number?: number;
  name?: string | null;
  timeStart?: string | null;
  timeEnd?: string | null;
  fixed?: boolean;
  locked?: boolean | null;
  events?: PeriodEvent[] | null;
  id?: string;
  override?: unknown;
}

export interface TimetableDay {
  day: string;
  periods: TimetablePeriod[];
}

/**
 * A list kept as JSON text or as a list: null or undefined give the fallback, a value that is not text
 * comes back as it is, and text that does not parse (or parses to null) gives the fallback.
 */
export function parseJsonList(value: unknown, fallback: unknown = []): unknown {
  if (value == null) return fallback;
  if (typeof value !== 'string') return value;
  if (value === '') return fallback;
  try {
    const parsed: unknown = JSON.parse(value);
    return parsed == null ? fallback : parsed;
  } catch {
    return fallback;
  }
}

/** Flags arrive as booleans, 1/0 from SQLite, or text; only these four mean yes. */
export function isTrueFlag(value: unknown): boolean {
  return value === true || value === 1 || value === '1' || value === 'true';
}

/** The week of a timetable constraint record: a list of days, or none when the stored value is not a list. */
export function parseConstraintDays(record: { constraints?: unknown } | null | undefined): TimetableDay[] {
  const days = parseJsonList(record?.constraints);
  return Array.isArray(days) ? (days as TimetableDay[]) : [];
}

/** A period's label in grids: a fixed period's event, else its name, else "Period N" counting from 1. */
export function periodLabel(period: TimetablePeriod | null | undefined, index: number): string {
  const firstEvent = period?.events?.[0]?.event;
  if (period?.fixed && firstEvent) return titleCase(firstEvent);
  if (period?.name) return titleCase(period.name);
  return `Period ${index + 1}`;
}
