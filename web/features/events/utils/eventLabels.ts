/**
 * The calendar's labels and display rules: shared by the event list, the calendar, club activities
 * and the analytics through the area's index, so an event reads the same everywhere.
 */
import { isSameUtcDay } from '@/core/format/utcDay';
import type { SchoolEvent } from '../types';

export interface CategoryLabel {
  label: string;
  color: string;
}

/** Every category an event may carry; ASSESSMENT is the exams' own, never offered by the form. */
export const EVENT_CATEGORIES: Readonly<Record<string, CategoryLabel>> = {
  ACADEMIC: { label: 'Academic', color: '#3b82f6' },
  EXTRACURRICULAR: { label: 'Extracurricular', color: '#8b5cf6' },
  ADMINISTRATIVE: { label: 'Administrative', color: '#f59e0b' },
  OTHER: { label: 'Other', color: '#6b7280' },
  ASSESSMENT: { label: 'Assessment', color: '#0d9488' },
};

/** The categories the event form offers, in order. */
export const FORM_CATEGORIES = ['ACADEMIC', 'EXTRACURRICULAR', 'ADMINISTRATIVE', 'OTHER'] as const;

export const EVENT_TYPES: Readonly<Record<string, { label: string; mark: string }>> = {
  HOLIDAY: { label: 'Holiday', mark: '◈' },
  EXAM: { label: 'Exam', mark: '✎' },
  BREAK: { label: 'Break', mark: '◷' },
  MEETING: { label: 'Meeting', mark: '◎' },
  ACTIVITY: { label: 'Activity', mark: '◆' },
  OTHER: { label: 'Other', mark: '○' },
};

export const EVENT_AUDIENCES: Readonly<Record<string, string>> = {
  STUDENT: 'Student',
  TEACHER: 'Teacher',
  ADMIN: 'Admin',
};

export const ALL_AUDIENCES = Object.keys(EVENT_AUDIENCES);

/** The form's label of each importance and, where a card marks it, its short label. */
export const EVENT_IMPORTANCE: Readonly<Record<string, { label: string; short?: string }>> = {
  LOW: { label: 'Low' },
  NORMAL: { label: 'Normal' },
  HIGH: { label: 'Important', short: 'Important' },
  CRITICAL: { label: 'Critical: must not be missed', short: 'Critical' },
};

export const FALLBACK_COLOR = '#6b7280';

/** The type's label and mark; any type the calendar does not know shows as Other. */
export const eventTypeOf = (type: string | null | undefined) => EVENT_TYPES[type ?? ''] ?? EVENT_TYPES.OTHER;

/** Its own colour, else its category's, else grey. */
export function eventColor(event: Pick<SchoolEvent, 'color' | 'category'>): string {
  return event.color || EVENT_CATEGORIES[event.category]?.color || FALLBACK_COLOR;
}

const readable = (value: string | null | undefined): Date | null => {
  if (!value) return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
};

const DATE_FORMAT = new Intl.DateTimeFormat('en-GB', {
  day: 'numeric',
  month: 'short',
  year: 'numeric',
  timeZone: 'UTC',
});

/** A day as "5 Mar 2026", read in UTC; empty for what cannot be read. */
export function formatEventDate(value: string | null | undefined): string {
  const date = readable(value);
  return date ? DATE_FORMAT.format(date) : '';
}

/** "No date", one date for a one-day event, else start and end joined by an en dash. */
export function eventDateText(event: Pick<SchoolEvent, 'startDate' | 'endDate'>): string {
  if (!readable(event.startDate)) return 'No date';
  if (!readable(event.endDate) || isSameUtcDay(event.startDate, event.endDate)) return formatEventDate(event.startDate);
  return `${formatEventDate(event.startDate)} – ${formatEventDate(event.endDate)}`;
}

/** A local clock time as "09:00"; empty for what cannot be read. */
export function formatEventTime(value: string | null | undefined): string {
  const date = readable(value);
  if (!date) return '';
  return `${String(date.getHours()).padStart(2, '0')}:${String(date.getMinutes()).padStart(2, '0')}`;
}

/** Empty without a start time; the start, or start and end joined by an en dash. */
export function eventTimeText(event: Pick<SchoolEvent, 'startTime' | 'endTime'>): string {
  const start = formatEventTime(event.startTime);
  if (!start) return '';
  const end = formatEventTime(event.endTime);
  return end ? `${start} – ${end}` : start;
}

/** Whether the event is an exam's (or exam paper's) own calendar entry, which only the exam removes. */
export function isExamEntry(event: Pick<SchoolEvent, 'ref'>): boolean {
  const model = event.ref?.model;
  return model === 'Exam' || model === 'ExamType';
}
