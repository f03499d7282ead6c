import type { SchoolEvent } from '@/features/events';

let next = 0;

/** A one-day event on the given day key (00:00 UTC), with overrides. */
export function calendarEvent(day: string, overrides: Partial<SchoolEvent> = {}): SchoolEvent {
  next += 1;
  return {
    id: `event-${next}`,
    title: `Event ${next}`,
    category: 'ACADEMIC',
    type: 'OTHER',
    startDate: `${day}T00:00:00.000Z`,
    endDate: `${day}T00:00:00.000Z`,
    audience: ['STUDENT', 'TEACHER', 'ADMIN'],
    ...overrides,
  };
}

/** A local clock time on a day, as the form stores it. */
export const localTime = (day: string, clock: string) => {
  const [y, m, d] = day.split('-').map(Number);
  const [h, min] = clock.split(':').map(Number);
  return new Date(y, m - 1, d, h, min).toISOString();
};
