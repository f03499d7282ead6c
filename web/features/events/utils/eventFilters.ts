/** The event list's filter bar (the calendar uses it too) and the list's grouping by month. */
import type { SchoolEvent } from '../types';

export interface EventFilters {
  search: string;
  category: string;
  type: string;
}

export const NO_FILTERS: EventFilters = { search: '', category: '', type: '' };

export const filtersOn = (filters: EventFilters) => Boolean(filters.search || filters.category || filters.type);

/** Whether the event matches: the lower-cased search inside title, description or location, and the selects. */
export function matchesFilters(event: SchoolEvent, filters: EventFilters): boolean {
  if (filters.category && event.category !== filters.category) return false;
  if (filters.type && event.type !== filters.type) return false;
  const needle = filters.search.trim().toLowerCase();
  if (!needle) return true;
  return [event.title, event.description, event.location].some((text) => (text ?? '').toLowerCase().includes(needle));
}

const MONTH = new Intl.DateTimeFormat('en-GB', { month: 'long', year: 'numeric', timeZone: 'UTC' });

/** The events latest first, under the month of their start (en-GB long month and year, UTC). */
export function byMonth(events: readonly SchoolEvent[]): Array<{ month: string; events: SchoolEvent[] }> {
  const sorted = [...events].sort((a, b) => Date.parse(b.startDate) - Date.parse(a.startDate));
  const groups: Array<{ month: string; events: SchoolEvent[] }> = [];
  for (const event of sorted) {
    const month = MONTH.format(new Date(event.startDate));
    const last = groups[groups.length - 1];
    if (last?.month === month) last.events.push(event);
    else groups.push({ month, events: [event] });
  }
  return groups;
}

export const countText = (n: number) => `${n} ${n === 1 ? 'event' : 'events'}`;
