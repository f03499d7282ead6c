/**
 * What makes the demo school's month calendar worth opening: a five-day holiday (Monday to Friday)
 * and one day with six events, both in the current month, so a new user sees shaded days, a bar
 * across several days and a busy day's "more". Both keep away from this week and the next, where
 * the homes, attendance and lesson check-in count on ordinary school days.
 */
import { DAY_MS, utcDayKey } from '@qen/contract';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

const WEEK_MS = 7 * DAY_MS;
const ALL = ['STUDENT', 'TEACHER', 'ADMIN'];

export interface DemoCalendarPlace {
  schoolId: string;
  today: Date;
  /** The term the current month lies in, when there is one. */
  termId: string | null;
}

export interface DemoCalendarDays {
  /** The holiday's Monday, 00:00 UTC. */
  holiday: number;
  /** The busy day, 00:00 UTC. */
  busyDay: number;
}

const utcDay = (date: Date) => Date.UTC(date.getUTCFullYear(), date.getUTCMonth(), date.getUTCDate());
const mondayOf = (day: number) => day - ((new Date(day).getUTCDay() + 6) % 7) * DAY_MS;

/**
 * The days of the month of `today` for the holiday and the busy day: the holiday takes the whole
 * Monday-to-Friday week of the month furthest from today's week (a later one when two are as far);
 * the busy day is the Thursday of the next-furthest such week, or the holiday week's Saturday when
 * the month has no other week far enough from today's.
 */
export function demoCalendarDays(today: Date): DemoCalendarDays {
  const todayMs = utcDay(today);
  const thisWeek = mondayOf(todayMs);
  const first = Date.UTC(today.getUTCFullYear(), today.getUTCMonth(), 1);
  const last = Date.UTC(today.getUTCFullYear(), today.getUTCMonth() + 1, 0);
  const weeks: Array<{ monday: number; distance: number }> = [];
  for (let monday = mondayOf(first); monday <= last; monday += WEEK_MS) {
    if (monday < first || monday + 4 * DAY_MS > last) continue;
    const distance = Math.round((monday - thisWeek) / WEEK_MS);
    if (distance !== 0 && distance !== 1) weeks.push({ monday, distance });
  }
  weeks.sort((a, b) => Math.abs(b.distance) - Math.abs(a.distance) || b.distance - a.distance);
  // Every month holds at least three whole weeks, so one is always two or more weeks from this one
  // or before it; the fallback only guards the arithmetic.
  const holiday = weeks[0]?.monday ?? mondayOf(first) + 3 * WEEK_MS;
  const busyDay = weeks[1] ? weeks[1].monday + 3 * DAY_MS : holiday + 5 * DAY_MS;
  return { holiday, busyDay };
}

/** "HH:MM" at the school's clock (West Africa, UTC+1) on the day, as ISO text. */
const at = (dayMs: number, time: string) => {
  const [h, m] = time.split(':').map(Number);
  return new Date(dayMs + (h - 1) * 3_600_000 + m * 60_000).toISOString();
};

const BUSY_DAY: ReadonlyArray<{
  title: string;
  category: string;
  type: string;
  times: [string, string];
  location: string;
  importance?: string;
}> = [
  {
    title: 'Staff briefing',
    category: 'ADMINISTRATIVE',
    type: 'MEETING',
    times: ['07:30', '08:00'],
    location: 'Staff room',
  },
  {
    title: 'JSS 1 reading hour',
    category: 'ACADEMIC',
    type: 'ACTIVITY',
    times: ['09:00', '10:00'],
    location: 'Library',
  },
  {
    title: 'Visiting careers speaker',
    category: 'ACADEMIC',
    type: 'OTHER',
    times: ['10:30', '11:30'],
    location: 'School Hall',
    importance: 'HIGH',
  },
  {
    title: 'Debate club practice',
    category: 'EXTRACURRICULAR',
    type: 'ACTIVITY',
    times: ['13:00', '14:00'],
    location: 'Room 12',
  },
  {
    title: 'Football friendly',
    category: 'EXTRACURRICULAR',
    type: 'ACTIVITY',
    times: ['15:00', '16:30'],
    location: 'Main sports field',
  },
  {
    title: 'Board of governors',
    category: 'ADMINISTRATIVE',
    type: 'MEETING',
    times: ['16:00', '18:00'],
    location: 'Principal’s office',
    importance: 'CRITICAL',
  },
];

/** Seeds the holiday and the busy day; answers their event ids, the holiday first. */
export function seedDemoCalendar(put: Put, { schoolId, today, termId }: DemoCalendarPlace): string[] {
  const { holiday, busyDay } = demoCalendarDays(today);
  const createdBy = { id: schoolId, model: 'School' };
  const common = { color: null, image: null, isRecurring: false, termId, createdBy };
  const holidayId = put('events', {
    ...common,
    title: 'Founders’ week holiday',
    description: 'The school is closed for the founders’ week; lessons resume the Monday after.',
    category: 'ADMINISTRATIVE',
    type: 'HOLIDAY',
    startDate: `${utcDayKey(holiday)}T00:00:00.000Z`,
    endDate: `${utcDayKey(holiday + 4 * DAY_MS)}T00:00:00.000Z`,
    startTime: null,
    endTime: null,
    location: null,
    importance: 'NORMAL',
    audience: ALL,
  });
  const busyIds = BUSY_DAY.map((event) =>
    put('events', {
      ...common,
      title: event.title,
      description: event.title,
      category: event.category,
      type: event.type,
      startDate: `${utcDayKey(busyDay)}T00:00:00.000Z`,
      endDate: `${utcDayKey(busyDay)}T00:00:00.000Z`,
      startTime: at(busyDay, event.times[0]),
      endTime: at(busyDay, event.times[1]),
      location: event.location,
      importance: event.importance ?? 'NORMAL',
      audience: event.type === 'MEETING' ? ['TEACHER', 'ADMIN'] : ALL,
    }),
  );
  return [holidayId, ...busyIds];
}
