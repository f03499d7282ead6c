/**
 * One week row of the month grid: which events become bars, in which lane and columns, and how many
 * are left over on each day. At most three lanes are drawn, so a row keeps its height however many
 * events meet the week.
 */
import type { SchoolEvent } from '@/features/events';
import { eventSpan, overlapping } from './calendarDays';

export const SHOWN_LANES = 3;

export interface WeekBar {
  event: SchoolEvent;
  /** 0 to 2; the grid row is lane + 2, row 1 holding the day numbers. */
  lane: number;
  /** 0 (Monday) to 6 (Sunday), both inclusive. */
  firstColumn: number;
  lastColumn: number;
  /** The event began before this week. */
  continuing: boolean;
  /** The event ends after this week. */
  goingOn: boolean;
  /** The start time shown before the title: only where the event starts, and only when it has one. */
  time: string;
}

export interface WeekLayout {
  bars: WeekBar[];
  /** Per column, the events of that day in lanes that are not drawn. */
  hidden: number[];
}

/**
 * Lays a week (seven day keys, Monday first) out: the events that meet it by start day and then
 * longest first, each in the first lane whose slots over its columns are free. `timeOf` gives the
 * start time a bar shows where its event starts (`barTime`).
 */
export function layoutWeek(
  events: readonly SchoolEvent[],
  week: readonly string[],
  timeOf: (event: SchoolEvent) => string,
): WeekLayout {
  const monday = week[0];
  const sunday = week[6];
  const placed = overlapping(events, monday, sunday)
    .map((event) => ({ event, span: eventSpan(event)! }))
    .sort((a, b) => (a.span.start < b.span.start ? -1 : a.span.start > b.span.start ? 1 : b.span.days - a.span.days));
  const lanes: boolean[][] = [];
  const bars: WeekBar[] = [];
  const hidden = [0, 0, 0, 0, 0, 0, 0];
  for (const { event, span } of placed) {
    const firstColumn = span.start < monday ? 0 : week.indexOf(span.start);
    const lastColumn = span.end > sunday ? 6 : week.indexOf(span.end);
    let lane = lanes.findIndex((slots) => slots.slice(firstColumn, lastColumn + 1).every((taken) => !taken));
    if (lane === -1) {
      lanes.push([false, false, false, false, false, false, false]);
      lane = lanes.length - 1;
    }
    for (let column = firstColumn; column <= lastColumn; column += 1) lanes[lane][column] = true;
    if (lane >= SHOWN_LANES) {
      for (let column = firstColumn; column <= lastColumn; column += 1) hidden[column] += 1;
      continue;
    }
    const startsHere = span.start >= monday;
    bars.push({
      event,
      lane,
      firstColumn,
      lastColumn,
      continuing: !startsHere,
      goingOn: span.end > sunday,
      time: startsHere ? timeOf(event) : '',
    });
  }
  return { bars, hidden };
}
