// The calendar's labels and display rules, for the calendar, club activities and the analytics.
export {
  ALL_AUDIENCES,
  EVENT_AUDIENCES,
  EVENT_CATEGORIES,
  EVENT_IMPORTANCE,
  EVENT_TYPES,
  FORM_CATEGORIES,
  eventColor,
  eventDateText,
  eventTimeText,
  eventTypeOf,
  formatEventDate,
  formatEventTime,
  isExamEntry,
  type CategoryLabel,
} from './utils/eventLabels';
// The filter bar, the form, the detail and the hook the calendar shares with the list.
export { matchesFilters, filtersOn, NO_FILTERS, type EventFilters } from './utils/eventFilters';
export { EventFilterBar } from './components/EventFilterBar';
export { EventForm } from './components/EventForm';
export { EventDetail } from './components/EventDetail';
export { useEvents } from './hooks/useEvents';
export type { SchoolEvent, EventRef } from './types';
