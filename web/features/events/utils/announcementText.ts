/** The announcement form's texts: reminder days, the text filled from an event, and what a save sends. */
import { toUtcDayKey } from '@/core/format/utcDay';
import type { SchoolEvent } from '../types';
import { formatEventTime } from './eventLabels';

const MAX_REMINDERS = 4;

/**
 * The reminder days typed as "2, 5": pieces split at commas and white space, whole numbers from 1
 * to 30 kept in the order typed, each once, at most four.
 */
export function reminderDays(text: string): number[] {
  const days: number[] = [];
  for (const piece of text.split(/[\s,]+/)) {
    if (!piece) continue;
    const day = Number(piece);
    if (!Number.isInteger(day) || day < 1 || day > 30 || days.includes(day)) continue;
    days.push(day);
    if (days.length === MAX_REMINDERS) break;
  }
  return days;
}

const SHORT_DAY = new Intl.DateTimeFormat('en-GB', {
  weekday: 'short',
  day: 'numeric',
  month: 'short',
  timeZone: 'UTC',
});

/** A day as "Thu 5 Mar", read in UTC; empty for what cannot be read. */
export function shortEventDay(value: string | null | undefined): string {
  if (!value) return '';
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? '' : SHORT_DAY.format(date).replace(',', '');
}

/** "When: Thu 5 Mar", with "to" and the end day when it ends on another day, and "at" the start time. */
export function whenLine(event: Pick<SchoolEvent, 'startDate' | 'endDate' | 'startTime'>): string {
  const parts = [shortEventDay(event.startDate)];
  const [startDay, endDay] = [(event.startDate ?? '').slice(0, 10), (event.endDate ?? '').slice(0, 10)];
  if (event.endDate && endDay !== startDay) parts.push(`to ${shortEventDay(event.endDate)}`);
  const time = formatEventTime(event.startTime);
  if (time) parts.push(`at ${time}`);
  return `When: ${parts.filter(Boolean).join(' ')}`;
}

/**
 * Rich text as plain text: a line break for each line-break tag and after each closing paragraph,
 * list item or heading; other tags dropped; "&nbsp;" and "&amp;" read; at most two breaks in a row.
 */
export function plainText(html: string | null | undefined): string {
  return (html ?? '')
    .replace(/<br\s*\/?>/gi, '\n')
    .replace(/<\/(p|li|h[1-6])\s*>/gi, '\n')
    .replace(/<[^>]*>/g, '')
    .replace(/&nbsp;/g, ' ')
    .replace(/&amp;/g, '&')
    .replace(/\n{3,}/g, '\n\n')
    .trim();
}

/** The title and message an announcement about the event starts with. */
export function filledFromEvent(event: SchoolEvent): { title: string; message: string } {
  const lines = [
    whenLine(event),
    event.location ? `Where: ${event.location}` : '',
    plainText(event.description),
  ].filter(Boolean);
  return { title: event.title, message: lines.join('\n') };
}

/** What the form's confirmation fields hold. */
export interface ConfirmationFields {
  asked: boolean;
  /** "YYYY-MM-DD" or empty */
  confirmBy: string;
  reminders: string;
  /** Whether any of the three was touched since the form opened. */
  touched: boolean;
}

export interface AnnouncementExtras {
  requiresAcknowledgement?: boolean;
  acknowledgeBy?: string | null;
  reminderDays?: number[];
  event?: string;
}

/**
 * The server-only part of a save, or null when nothing applies: the confirmation only when it is
 * offered and, while editing, touched (so the server's setting otherwise stays); the event when one
 * was chosen.
 */
export function announcementExtras(options: {
  editing: boolean;
  ackAvailable: boolean;
  confirmation: ConfirmationFields;
  eventId: string | null;
}): AnnouncementExtras | null {
  const { editing, ackAvailable, confirmation, eventId } = options;
  const extras: AnnouncementExtras = {};
  if (ackAvailable && (!editing || confirmation.touched)) {
    extras.requiresAcknowledgement = confirmation.asked;
    extras.acknowledgeBy = confirmation.asked && confirmation.confirmBy ? confirmation.confirmBy : null;
    if (confirmation.asked) extras.reminderDays = reminderDays(confirmation.reminders);
  }
  if (eventId) extras.event = eventId;
  return Object.keys(extras).length > 0 ? extras : null;
}

/** The parent reach row's line: "Parents: 3 of 10 opened", with ", 1 confirmed" when confirmation is asked. */
export function reachLine(row: {
  parents: number;
  opened: number;
  acknowledged: number;
  requiresAcknowledgement: boolean;
}) {
  const confirmed = row.requiresAcknowledgement ? `, ${row.acknowledged} confirmed` : '';
  return `Parents: ${row.opened} of ${row.parents} opened${confirmed}`;
}

/** Today's UTC day, the first day an upcoming event may start on. */
export const todayKey = (now: Date = new Date()) => toUtcDayKey(now);

/** Newest first by creation; an announcement without a creation time is the oldest. */
export function newestFirst<T extends { createdAt?: string | null; _deleted?: boolean | number }>(items: readonly T[]) {
  const at = (a: T) => (a.createdAt ? Date.parse(a.createdAt) || 0 : Number.NEGATIVE_INFINITY);
  return items.filter((a) => !a._deleted).sort((a, b) => (at(a) === at(b) ? 0 : at(b) > at(a) ? 1 : -1));
}
