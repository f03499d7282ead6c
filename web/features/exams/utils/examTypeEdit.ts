/** The exam type's edit: the working copy, its checks, and what goes to the server or stays here. */
import { atClockTime } from '@/core/format/utcDay';
import type { UpdateExamTypeInput } from '../api/examMonitorOperations';
import { cleanExamSettings, normaliseExamEvent, secondsToMinutes, toIdList } from './examRecords';

export interface EditableEvent {
  id?: string;
  /** A day ("YYYY-MM-DD") or a date-time. */
  startDate: string | null;
  endDate: string | null;
  /** "HH:MM", local. */
  startTime: string | null;
  endTime: string | null;
}

/** The dialog's working copy of a paper. */
export interface ExamTypeDraft {
  id: string;
  examId: string | null;
  type: string;
  /** Seconds, as stored; null when cleared. */
  timeAllowed: number | null;
  isActive: boolean;
  settings: unknown;
  invigilators: string[];
  eventId: string | null;
  event: EditableEvent | null;
}

/** A copy of the stored paper to edit: times as local "HH:MM", the active flag as a boolean. */
export function draftOfExamType(record: Record<string, unknown>): ExamTypeDraft {
  const event = normaliseExamEvent(record.event as Record<string, unknown> | null | undefined);
  const timeAllowed = Number(record.timeAllowed);
  return {
    id: String(record.id),
    examId: typeof record.examId === 'string' ? record.examId : null,
    type: String(record.type ?? ''),
    timeAllowed:
      record.timeAllowed === null || record.timeAllowed === undefined || !Number.isFinite(timeAllowed)
        ? null
        : timeAllowed,
    isActive: Boolean(Number(record.isActive ?? 0)) || record.isActive === true,
    settings: record.settings ?? null,
    invigilators: toIdList(record.invigilatorIds ?? record.invigilators),
    eventId: typeof record.eventId === 'string' ? record.eventId : null,
    event,
  };
}

/** The typed minutes kept as seconds; an empty box clears the time. */
export function withMinutes(draft: ExamTypeDraft, typed: string): ExamTypeDraft {
  const minutes = typed.trim() === '' ? null : Number(typed);
  return { ...draft, timeAllowed: minutes === null ? null : minutes * 60 };
}

/** The exam date sets the event's day; clearing it removes the event. */
export function withExamDate(draft: ExamTypeDraft, day: string): ExamTypeDraft {
  if (!day) return { ...draft, event: null };
  const event = draft.event ?? { startDate: null, endDate: null, startTime: null, endTime: null };
  return { ...draft, event: { ...event, startDate: day, endDate: day } };
}

/** The first reason the dialog refuses to save, or null. */
export function examTypeDraftProblem(draft: ExamTypeDraft): string | null {
  if (!draft.type.trim()) return 'Type name cannot be empty';
  const seconds = draft.timeAllowed;
  if (seconds === null || !Number.isFinite(seconds) || seconds <= 0) return 'Time allowed must be a positive number';
  if (!draft.event?.startDate) return 'Assessment date is required';
  if (!draft.event.startTime) return 'Assessment start time is required';
  if (!draft.event.endTime) return 'Assessment end time is required';
  return null;
}

export interface PlacedEvent {
  id?: string;
  startDate: string;
  endDate: string;
  startTime: string;
  endTime: string;
}

/** The event as the server takes it: the day as a date-time and the clock times placed on it. */
export function placedEvent(draft: ExamTypeDraft): PlacedEvent {
  const event = draft.event!;
  const day = event.startDate!;
  const start = atClockTime(event.startTime, day);
  const end = atClockTime(event.endTime, day);
  const dayAt = new Date(/^\d{4}-\d{2}-\d{2}$/.test(day) ? `${day}T00:00:00` : day);
  const id = event.id ?? draft.eventId ?? undefined;
  return {
    ...(id ? { id } : {}),
    startDate: dayAt.toISOString(),
    endDate: dayAt.toISOString(),
    startTime: (start ?? dayAt).toISOString(),
    endTime: (end ?? dayAt).toISOString(),
  };
}

/** What `updateExamType` is sent: the time allowed in minutes, settings without "__typename". */
export function updateExamTypeInput(draft: ExamTypeDraft): UpdateExamTypeInput {
  return {
    id: draft.id,
    type: draft.type.trim(),
    timeAllowed: secondsToMinutes(draft.timeAllowed),
    isActive: draft.isActive,
    settings: cleanExamSettings(draft.settings) ?? null,
    invigilators: draft.invigilators,
    event: placedEvent(draft),
  };
}

/** The paper as kept on this computer until it syncs: seconds, as the pull gives them. */
export function offlineExamTypeRecord(draft: ExamTypeDraft, now: number): Record<string, unknown> {
  return {
    id: draft.id,
    examId: draft.examId,
    type: draft.type.trim(),
    isActive: draft.isActive,
    timeAllowed: draft.timeAllowed,
    settings: draft.settings,
    invigilators: draft.invigilators,
    eventId: draft.event?.id ?? draft.eventId,
    updatedAt: new Date(now).toISOString(),
  };
}

/** The stored event moved to the edited day and times, kept until it syncs. */
export function offlineEventRecord(
  stored: Record<string, unknown>,
  draft: ExamTypeDraft,
  now: number,
): Record<string, unknown> {
  const placed = placedEvent(draft);
  return {
    ...stored,
    startDate: placed.startDate,
    endDate: placed.endDate || placed.startDate,
    startTime: placed.startTime,
    endTime: placed.endTime,
    updatedAt: new Date(now).toISOString(),
  };
}
