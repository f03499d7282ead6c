/**
 * The checks and shapes of a new exam type (a paper of an exam): its name against the listed ones,
 * its optional schedule, and the records an offline save keeps until the sync sends them.
 */
import { atClockTime } from '@/core/format/utcDay';
import type { ExamTypeSettings } from './examSettings';
import { newExamEventLocalId, newExamLocalId } from './examRecords';

export interface NewExamType {
  type: string;
  /** Minutes, as typed; null when left empty. */
  timeAllowed: number | null;
  settings: ExamTypeSettings;
  examDate: string | null;
  startTime: string | null;
  endTime: string | null;
}

export const TYPE_NAME_TAKEN_TEXT = 'Type name already exists.';
export const PARTIAL_SCHEDULE_TEXT =
  'Provide an exam date, start time, and end time together — or leave all three blank to schedule later';

const comparable = (name: unknown) => (typeof name === 'string' ? name.trim().toLowerCase() : '');

/** True when a listed type has this name, whatever its letter case or surrounding blanks. */
export function isTypeNameTaken(name: string, existing: ReadonlyArray<{ type?: unknown }>): boolean {
  const wanted = comparable(name);
  return wanted !== '' && existing.some((listed) => comparable(listed.type) === wanted);
}

export type ScheduleKind = 'none' | 'partial' | 'complete';

export function scheduleKind(examDate: unknown, startTime: unknown, endTime: unknown): ScheduleKind {
  const given = [examDate, startTime, endTime].filter((part) => typeof part === 'string' && part !== '').length;
  return given === 0 ? 'none' : given === 3 ? 'complete' : 'partial';
}

export interface PlacedSchedule {
  startDate: string;
  endDate: string;
  startTime: string;
  endTime: string;
}

/**
 * The first reason the page refuses a new type, or the schedule it places on the exam date (null
 * when the type is left unscheduled).
 */
export function checkNewExamType(
  draft: NewExamType,
  examLoaded: boolean,
): { problem: string } | { schedule: PlacedSchedule | null } {
  if (!examLoaded) return { problem: 'Assessment is still loading — try again' };
  if (!draft.type.trim()) return { problem: 'Type name cannot be empty' };
  if (draft.timeAllowed !== null && !(Number.isFinite(draft.timeAllowed) && draft.timeAllowed > 0)) {
    return { problem: 'Time allowed must be a positive number' };
  }
  const kind = scheduleKind(draft.examDate, draft.startTime, draft.endTime);
  if (kind === 'partial') return { problem: PARTIAL_SCHEDULE_TEXT };
  if (kind === 'none') return { schedule: null };
  const start = atClockTime(draft.startTime, draft.examDate!);
  const end = atClockTime(draft.endTime, draft.examDate!);
  if (!start || !end) return { problem: 'Start time and end time must be valid times' };
  return {
    schedule: {
      startDate: draft.examDate!,
      endDate: draft.examDate!,
      startTime: start.toISOString(),
      endTime: end.toISOString(),
    },
  };
}

/** Minutes as the stored record keeps them (seconds), null for none. */
export const minutesToSeconds = (minutes: number | null) => (minutes === null ? null : minutes * 60);

export interface OfflineExamTypeContext {
  exam: { id: string; schoolId?: unknown; termId?: unknown };
  schoolId: string;
  now: number;
}

/**
 * What an offline save keeps: the type's event first (when scheduled), pointing at the type, then
 * the type itself with its time allowed in seconds, as the pull would give it.
 */
export function offlineExamTypeRecords(
  draft: NewExamType,
  schedule: PlacedSchedule | null,
  { exam, schoolId, now }: OfflineExamTypeContext,
): { event: Record<string, unknown> | null; examType: Record<string, unknown> } {
  const typeId = newExamLocalId(now);
  const name = draft.type.trim();
  const updatedAt = new Date(now).toISOString();
  const ownerSchool = typeof exam.schoolId === 'string' && exam.schoolId ? exam.schoolId : schoolId;
  const event = schedule
    ? {
        id: newExamEventLocalId(now),
        schoolId: ownerSchool,
        title: name,
        termId: exam.termId ?? null,
        description: `Assessment window for ${name}`,
        type: 'EXAM',
        category: 'ACADEMIC',
        ...schedule,
        ref: { id: typeId, model: 'ExamType' },
        updatedAt,
        createdBy: { id: schoolId, model: 'Admin' },
      }
    : null;
  return {
    event,
    examType: {
      id: typeId,
      examId: exam.id,
      schoolId: ownerSchool,
      type: name,
      isActive: false,
      timeAllowed: minutesToSeconds(draft.timeAllowed),
      settings: draft.settings,
      eventId: event ? event.id : null,
      updatedAt,
    },
  };
}
