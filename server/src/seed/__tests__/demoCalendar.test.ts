import { describe, expect, it } from 'vitest';
import { demoCalendarDays, seedDemoCalendar } from '../demoCalendar.js';

const DAY_MS = 86_400_000;
const key = (ms: number) => new Date(ms).toISOString().slice(0, 10);
const weekday = (ms: number) => new Date(ms).getUTCDay();
const mondayOf = (ms: number) => ms - ((weekday(ms) + 6) % 7) * DAY_MS;

describe('the demo month calendar', () => {
  // Every day of two years, so each weekday falls on each day of the month somewhere.
  const days = Array.from({ length: 731 }, (_, i) => new Date(Date.UTC(2026, 0, 1, 10) + i * DAY_MS));

  it('puts a Monday-to-Friday holiday and a busy day inside the month, clear of this week and the next', () => {
    for (const today of days) {
      const { holiday, busyDay } = demoCalendarDays(today);
      const month = key(today.getTime()).slice(0, 7);
      const thisWeek = mondayOf(Date.UTC(today.getUTCFullYear(), today.getUTCMonth(), today.getUTCDate()));
      const label = key(today.getTime());
      expect(weekday(holiday), label).toBe(1);
      for (const day of [holiday, holiday + 4 * DAY_MS, busyDay]) expect(key(day).slice(0, 7), label).toBe(month);
      for (const monday of [holiday, mondayOf(busyDay)]) {
        expect([thisWeek, thisWeek + 7 * DAY_MS], label).not.toContain(monday);
      }
      expect(busyDay < holiday || busyDay > holiday + 4 * DAY_MS, label).toBe(true);
    }
  });

  it('seeds the holiday and six events on the busy day', () => {
    const puts: Array<Record<string, unknown>> = [];
    const ids = seedDemoCalendar((_c, data) => String(puts.push(data)), {
      schoolId: 's',
      today: new Date('2026-12-16T10:00:00Z'),
      termId: 't',
    });
    expect(ids).toHaveLength(7);
    const [holiday, ...busy] = puts;
    // December 2026 from the 16th: the only whole week clear of this one and the next is the 7th's.
    expect(holiday).toMatchObject({
      type: 'HOLIDAY',
      startDate: '2026-12-07T00:00:00.000Z',
      endDate: '2026-12-11T00:00:00.000Z',
    });
    expect(busy.map((e) => e.startDate)).toEqual(Array(6).fill('2026-12-12T00:00:00.000Z'));
  });
});
