import { describe, expect, it } from 'vitest';
import { dayDistance, itemDateText } from './upcomingText';

// The server answers instants; the calendar's clock times are the school's, so the home reads them
// in the school's zone, as the class pages show them, whatever zone this computer is in.
describe("the calendar's times on the school's clock", () => {
  it.each([
    ['a 14:00 meeting in Lagos', { start: '2026-03-04T13:00:00.000Z', allDay: false }, 'Africa/Lagos', /4.*2:00\s?PM/],
    [
      'the same instant in a school on UTC',
      { start: '2026-03-04T13:00:00.000Z', allDay: false },
      'UTC',
      /4.*1:00\s?PM/,
    ],
    // Midnight in Lagos is still the day before in UTC.
    ['an all-day event in Lagos', { start: '2026-03-03T23:00:00.000Z', allDay: true }, 'Africa/Lagos', /^\D*4\D*$/],
  ])('%s', (_, item, zone, expected) => {
    expect(itemDateText(item, zone)).toMatch(expected);
  });

  it('counts days by the school calendar', () => {
    const now = new Date('2026-03-04T22:30:00.000Z'); // 23:30 on the 4th in Lagos
    expect(dayDistance('2026-03-04T23:00:00.000Z', now, 'Africa/Lagos')).toBe('tomorrow');
    expect(dayDistance('2026-03-04T23:00:00.000Z', now, 'UTC')).toBe('today');
  });
});
