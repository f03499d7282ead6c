/**
 * The event form's values, their checks, what a save sends and what is kept on this computer.
 * Days are UTC days (an event's day is 00:00 UTC of it); clock times are the computer's own.
 */
import { toClockHHMM, toUtcDayKey } from '@/core/format/utcDay';
import type { SchoolEvent } from '../types';
import { ALL_AUDIENCES } from './eventLabels';

export interface EventFormValues {
  title: string;
  description: string;
  category: string;
  type: string;
  /** "YYYY-MM-DD" */
  startDate: string;
  endDate: string;
  /** "HH:MM" or empty */
  startTime: string;
  endTime: string;
  importance: string;
  location: string;
  color: string;
  image: string;
  termId: string;
  isRecurring: boolean;
  audience: string[];
}

export const NEW_EVENT_VALUES: EventFormValues = {
  title: '',
  description: '',
  category: 'ACADEMIC',
  type: 'OTHER',
  startDate: '',
  endDate: '',
  startTime: '',
  endTime: '',
  importance: 'NORMAL',
  location: '',
  color: '#3b82f6',
  image: '',
  termId: '',
  isRecurring: false,
  audience: [...ALL_AUDIENCES],
};

export const END_BEFORE_START = 'The end date is before the start date';
export const NO_AUDIENCE = 'Choose at least one audience';

/** The first rule the values break, in the form's order, or null. */
export function eventFormProblem(values: EventFormValues): string | null {
  if (!values.title.trim()) return 'Title is required';
  if (!values.startDate || !values.endDate) return 'Start and end dates are required';
  if (values.endDate < values.startDate) return END_BEFORE_START;
  if (values.audience.length === 0) return NO_AUDIENCE;
  return null;
}

const termIdOf = (event: Pick<SchoolEvent, 'termId' | 'term'>): string => {
  if (event.termId) return event.termId;
  if (typeof event.term === 'string') return event.term;
  return event.term?.id ?? '';
};

/** The form's values for an event being edited, or a new one prefilled with its days. */
export function eventFormValues(initial: Partial<SchoolEvent> | null): EventFormValues {
  if (!initial) return { ...NEW_EVENT_VALUES, audience: [...ALL_AUDIENCES] };
  if (!initial.id) {
    const startDate = toUtcDayKey(initial.startDate);
    return {
      ...NEW_EVENT_VALUES,
      audience: [...ALL_AUDIENCES],
      startDate,
      endDate: toUtcDayKey(initial.endDate) || startDate,
    };
  }
  const startDate = toUtcDayKey(initial.startDate);
  return {
    title: initial.title ?? '',
    description: initial.description ?? '',
    category: initial.category || 'ACADEMIC',
    type: initial.type || 'OTHER',
    startDate,
    endDate: toUtcDayKey(initial.endDate) || startDate,
    startTime: toClockHHMM(initial.startTime),
    endTime: toClockHHMM(initial.endTime),
    importance: initial.importance || 'NORMAL',
    location: initial.location ?? '',
    color: initial.color || NEW_EVENT_VALUES.color,
    image: initial.image ?? '',
    termId: termIdOf(initial),
    isRecurring: Boolean(initial.isRecurring),
    audience: initial.audience && initial.audience.length > 0 ? [...initial.audience] : [...ALL_AUDIENCES],
  };
}

/** The day "YYYY-MM-DD" at 00:00 UTC, as ISO text. */
const utcDay = (day: string) => `${day}T00:00:00.000Z`;

/**
 * "HH:MM" placed on a "YYYY-MM-DD" day in the computer's own time zone, as ISO text; null for an
 * empty time or one that is not two numbers separated by ":".
 */
export function placeTime(day: string, time: string): string | null {
  const match = /^(\d{1,2}):(\d{1,2})$/.exec(time.trim());
  const dayMatch = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  if (!match || !dayMatch) return null;
  const [, y, m, d] = dayMatch.map(Number);
  const placed = new Date(y, m - 1, d, Number(match[1]), Number(match[2]));
  return Number.isNaN(placed.getTime()) ? null : placed.toISOString();
}

/** What a save sends of the form's values (the term and the school go beside it). */
export interface EventInput {
  title: string;
  description: string;
  category: string;
  type: string;
  startDate: string;
  endDate: string | null;
  startTime: string | null;
  endTime: string | null;
  location: string | null;
  color: string | null;
  importance: string;
  image: string | null;
  isRecurring: boolean;
  audience: string[];
}

export function toEventInput(values: EventFormValues): EventInput {
  const title = values.title.trim();
  const endDay = values.endDate || values.startDate;
  return {
    title,
    description: values.description.trim() || title,
    category: values.category,
    type: values.type,
    startDate: utcDay(values.startDate),
    endDate: values.endDate ? utcDay(values.endDate) : null,
    startTime: placeTime(values.startDate, values.startTime),
    endTime: placeTime(endDay, values.endTime),
    location: values.location.trim() || null,
    color: values.color || null,
    importance: values.importance || 'NORMAL',
    image: values.image || null,
    isRecurring: Boolean(values.isRecurring),
    audience: values.audience,
  };
}

const isoOrNull = (value: unknown): string | null => {
  if (typeof value !== 'string' || !value) return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date.toISOString();
};

/**
 * A server event or a save's input as the local `SchoolEvent`: times as ISO text, missing values
 * null, importance NORMAL and all three audiences when absent; `ref` only when the source has one.
 */
export function toSchoolEvent(
  source: Record<string, unknown>,
  schoolId: string,
  extra: { id?: string; termId?: string | null } = {},
): SchoolEvent {
  const term = source.term as { id?: string } | string | null | undefined;
  const termId = (typeof term === 'string' ? term : term?.id) ?? extra.termId ?? null;
  const audience = source.audience;
  const event: SchoolEvent = {
    id: String(extra.id ?? source.id ?? ''),
    schoolId,
    title: String(source.title ?? ''),
    description: String(source.description ?? ''),
    category: String(source.category ?? ''),
    type: String(source.type ?? ''),
    startDate: isoOrNull(source.startDate) ?? '',
    endDate: isoOrNull(source.endDate),
    startTime: isoOrNull(source.startTime),
    endTime: isoOrNull(source.endTime),
    location: (source.location as string | null | undefined) || null,
    color: (source.color as string | null | undefined) || null,
    image: (source.image as string | null | undefined) || null,
    importance: (source.importance as string | null | undefined) || 'NORMAL',
    isRecurring: Boolean(source.isRecurring),
    audience: Array.isArray(audience) && audience.length > 0 ? (audience as string[]) : [...ALL_AUDIENCES],
    termId: termId || null,
  };
  if (source.ref) event.ref = source.ref as SchoolEvent['ref'];
  return event;
}

/** The events the screens show: neither deleted nor without a readable start date. */
export function shownEvents<T extends Pick<SchoolEvent, 'startDate' | '_deleted'>>(events: readonly T[]): T[] {
  return events.filter((e) => !e._deleted && e.startDate && !Number.isNaN(new Date(e.startDate).getTime()));
}
