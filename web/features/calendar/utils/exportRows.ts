/** One event as a row of the CSV file and the table PDF. */
import type { CsvColumn } from '@/core/ui/csv/csv';
import {
  EVENT_AUDIENCES,
  EVENT_CATEGORIES,
  EVENT_IMPORTANCE,
  EVENT_TYPES,
  eventTimeText,
  formatEventDate,
  type SchoolEvent,
} from '@/features/events';
import { eventSpan } from './calendarDays';

export interface ExportRow {
  date: string;
  time: string;
  title: string;
  description: string;
  type: string;
  category: string;
  importance: string;
  location: string;
  audience: string;
  term: string;
  recurring: string;
}

/** The CSV's eleven columns, in order. */
export const CSV_COLUMNS: readonly CsvColumn[] = [
  { key: 'date', label: 'Date' },
  { key: 'time', label: 'Time' },
  { key: 'title', label: 'Event' },
  { key: 'description', label: 'Description' },
  { key: 'type', label: 'Type' },
  { key: 'category', label: 'Category' },
  { key: 'importance', label: 'Importance' },
  { key: 'location', label: 'Location' },
  { key: 'audience', label: 'For' },
  { key: 'term', label: 'Term' },
  { key: 'recurring', label: 'Recurring' },
];

/** The table PDF's seven columns and their widths. */
export const TABLE_COLUMNS: ReadonlyArray<{ key: keyof ExportRow; label: string; width: string }> = [
  { key: 'date', label: 'Date', width: '17%' },
  { key: 'time', label: 'Time', width: '10%' },
  { key: 'title', label: 'Event', width: '27%' },
  { key: 'type', label: 'Type', width: '9%' },
  { key: 'category', label: 'Category', width: '11%' },
  { key: 'location', label: 'Location', width: '13%' },
  { key: 'audience', label: 'For', width: '13%' },
];

const ONE_DAY = new Intl.DateTimeFormat('en-GB', {
  weekday: 'short',
  day: 'numeric',
  month: 'short',
  year: 'numeric',
  timeZone: 'UTC',
});

/** "Thu, 5 Mar 2026" for a one-day event; "5 Mar 2026 - 7 Mar 2026" for a longer one. */
export function exportDate(event: SchoolEvent): string {
  const span = eventSpan(event);
  if (!span) return '';
  if (span.days === 1) return ONE_DAY.format(Date.parse(`${span.start}T00:00:00.000Z`));
  return `${formatEventDate(event.startDate)} - ${formatEventDate(`${span.end}T00:00:00.000Z`)}`;
}

const shortImportance = (importance: string | null | undefined) => EVENT_IMPORTANCE[importance ?? '']?.short ?? '';

/** The event's row; `termName` gives a term id's name. */
export function exportRow(event: SchoolEvent, termName: (id: string | null | undefined) => string): ExportRow {
  return {
    date: exportDate(event),
    time: eventTimeText(event),
    title: event.title ?? '',
    description: event.description ?? '',
    type: EVENT_TYPES[event.type]?.label ?? event.type ?? '',
    category: EVENT_CATEGORIES[event.category]?.label ?? event.category ?? '',
    importance: shortImportance(event.importance),
    location: event.location ?? '',
    audience: (event.audience ?? []).map((a) => EVENT_AUDIENCES[a] ?? a).join(', '),
    term: termName(event.termId),
    recurring: event.isRecurring ? 'Yes' : '',
  };
}

/** The title as the table PDF prints it: with the short importance in brackets when there is one. */
export function tableTitle(row: ExportRow): string {
  return row.importance ? `${row.title} (${row.importance})` : row.title;
}
