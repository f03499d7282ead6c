/**
 * Times the month calendar's layout over the page size of the events hook: 5,000 events spread over
 * two years (one to six days long, some with times), and for every month of those years the grid, the
 * shaded days, the month's count and each week row's lanes, as the screen works them out on a render.
 * Prints the milliseconds per month.
 *
 *   npx tsx --tsconfig web/tsconfig.json bench/calendar-month.ts [--rounds 5]
 */
import { performance } from 'node:perf_hooks';
import { monthBounds, monthGrid, offDays, overlapping } from '../web/features/calendar/utils/calendarDays';
import { layoutWeek } from '../web/features/calendar/utils/weekLanes';
import type { SchoolEvent } from '../web/features/events/types';
import { numberArg } from './args';

const EVENTS = 5_000;
const ROUNDS = numberArg('--rounds') ?? 5;
const DAY_MS = 86_400_000;
const TYPES = ['HOLIDAY', 'EXAM', 'BREAK', 'MEETING', 'ACTIVITY', 'OTHER'];

/** The same school every run: a small linear congruential generator, not Math.random. */
function generator(seed: number) {
  let state = seed;
  return () => {
    state = (state * 1_103_515_245 + 12_345) % 2 ** 31;
    return state / 2 ** 31;
  };
}

function events(): SchoolEvent[] {
  const next = generator(7);
  const from = Date.UTC(2026, 0, 1);
  return Array.from({ length: EVENTS }, (_, i) => {
    const start = from + Math.floor(next() * 730) * DAY_MS;
    const days = next() < 0.8 ? 1 : 2 + Math.floor(next() * 5);
    const timed = next() < 0.5;
    return {
      id: `event-${i}`,
      title: `Event ${i}`,
      category: 'ACADEMIC',
      type: TYPES[i % TYPES.length],
      startDate: new Date(start).toISOString(),
      endDate: new Date(start + (days - 1) * DAY_MS).toISOString(),
      startTime: timed ? new Date(start + 9 * 3_600_000).toISOString() : null,
      endTime: null,
    };
  });
}

/** The bar's start time, as the screen's `barTime` gives it for an event with a start time. */
const barTime = (event: SchoolEvent) => (event.startTime ? event.startTime.slice(11, 16) : '');

/** What the screen works out for one month on a render. */
function layMonth(all: readonly SchoolEvent[], year: number, month: number): number {
  const weeks = monthGrid(year, month);
  const { first, last } = monthBounds(year, month);
  const shaded = offDays(all, weeks[0][0], weeks[weeks.length - 1][6]);
  const count = overlapping(all, first, last).length;
  let bars = 0;
  for (const week of weeks) bars += layoutWeek(all, week, barTime).bars.length;
  return shaded.size + count + bars;
}

function main(): void {
  const all = events();
  const months = Array.from({ length: 24 }, (_, i) => ({ year: 2026 + Math.floor(i / 12), month: i % 12 }));
  // The first pass reads every event's dates once, as the screen's first render does.
  const firstStart = performance.now();
  layMonth(all, 2026, 0);
  console.log(`first month (dates read): ${(performance.now() - firstStart).toFixed(2)} ms`);
  for (let round = 1; round <= ROUNDS; round += 1) {
    const start = performance.now();
    let sink = 0;
    for (const { year, month } of months) sink += layMonth(all, year, month);
    const perMonth = (performance.now() - start) / months.length;
    console.log(`round ${round}: ${perMonth.toFixed(2)} ms per month over ${EVENTS} events (${sink} marks)`);
  }
}

main();
