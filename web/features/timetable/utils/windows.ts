import { SCHOOL_DAYS, periodRange, type PeriodRange } from './clockTime';

/** A stretch of one school day, in minutes after midnight, start below end. */
export interface AvailabilityWindow {
  day: string;
  start: number;
  end: number;
}

export type WindowStatus = 'OPEN' | 'PARTLY' | 'CLOSED';

/** restricted false means no limit; restricted true allows only periods wholly inside a window. */
export interface AvailabilityTimes {
  restricted: boolean;
  windows: AvailabilityWindow[];
}

const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

/**
 * The normalised window list: school days in week order, starts ascending, touching and overlapping
 * windows joined into one stretch. Windows of other days and empty or inverted ones disappear.
 */
export function mergeWindows(windows: readonly Partial<AvailabilityWindow>[] | null | undefined): AvailabilityWindow[] {
  const list = Array.isArray(windows) ? windows : [];
  const merged: AvailabilityWindow[] = [];
  for (const day of SCHOOL_DAYS) {
    const ofDay = list
      .filter((w): w is AvailabilityWindow => !!w && w.day === day && isNumber(w.start) && isNumber(w.end))
      .filter((w) => w.start < w.end)
      .sort((a, b) => a.start - b.start);
    let current: AvailabilityWindow | null = null;
    for (const window of ofDay) {
      if (current && window.start <= current.end) {
        current.end = Math.max(current.end, window.end);
      } else {
        current = { day, start: window.start, end: window.end };
        merged.push(current);
      }
    }
  }
  return merged;
}

/** The windows with one more stretch of a day added. */
export function addWindow(
  windows: readonly AvailabilityWindow[] | null | undefined,
  day: string,
  range: PeriodRange,
): AvailabilityWindow[] {
  return mergeWindows([...(windows ?? []), { day, start: range.start, end: range.end }]);
}

/** The windows with a stretch of one day cut out; a window around the stretch splits in two. */
export function subtractWindow(
  windows: readonly AvailabilityWindow[] | null | undefined,
  day: string,
  range: PeriodRange,
): AvailabilityWindow[] {
  const left: AvailabilityWindow[] = [];
  for (const window of windows ?? []) {
    if (window.day !== day || window.end <= range.start || window.start >= range.end) {
      left.push(window);
      continue;
    }
    if (window.start < range.start) left.push({ day, start: window.start, end: range.start });
    if (window.end > range.end) left.push({ day, start: range.end, end: window.end });
  }
  return mergeWindows(left);
}

/** Whether a period lies wholly inside one window of its day, partly overlaps one, or neither. */
export function windowStatus(
  windows: readonly AvailabilityWindow[] | null | undefined,
  day: string,
  range: PeriodRange | null | undefined,
): WindowStatus {
  if (!range) return 'CLOSED';
  const ofDay = (windows ?? []).filter((w) => w.day === day);
  if (ofDay.some((w) => w.start <= range.start && w.end >= range.end)) return 'OPEN';
  // A window that only touches the period does not overlap it.
  return ofDay.some((w) => w.start < range.end && range.start < w.end) ? 'PARTLY' : 'CLOSED';
}

/** The school days that have at least one window, in week order. */
export function daysWithWindows(windows: readonly AvailabilityWindow[] | null | undefined): string[] {
  const days = new Set((windows ?? []).map((w) => w.day));
  return SCHOOL_DAYS.filter((day) => days.has(day));
}

/** Whether a restricted teacher or facility may take a period; no times, or unrestricted ones, allow everything. */
export function isAllowedAt(
  times: AvailabilityTimes | null | undefined,
  day: string,
  period: { timeStart?: unknown; timeEnd?: unknown } | null | undefined,
): boolean {
  if (!times || !times.restricted) return true;
  return windowStatus(times.windows, day, periodRange(period)) === 'OPEN';
}
