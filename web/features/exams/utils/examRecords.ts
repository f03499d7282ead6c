/**
 * The small functions every exam screen shares: the name and CASS checks before a save, reading
 * server failures, and the shapes settings and events take on their way to and from the server.
 */
import { isNotFoundFailure } from '@/core/app/save/saveOutcome';
import { DB } from '@/core/data/DB';
import { ERROR_CODES, errorCode, hasErrorCode } from '@/core/data/errors';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { toClockHHMM } from '@/core/format/utcDay';
import { newLocalId } from '@/core/sync/hooks/localId';

/** The exams of a term and those linked to a CASS component, as the conflict check reads them. */
export interface ExamConflictReader {
  byTerm(termId: string): Promise<DataRecord[]>;
  byCass(cassId: string): Promise<DataRecord[]>;
}

// No term has anywhere near this many exams; the CASS read wants every one.
const CASS_READ_LIMIT = 10_000;

const localReader: ExamConflictReader = {
  byTerm: (termId) => DB.getByField('exams', 'term_id', termId),
  byCass: async (cassId) =>
    (await DB.getPage('exams', CASS_READ_LIMIT, 0, { clause: 'cass_id = ?', params: [cassId] })).items,
};

/** A failed read counts as no exams: the server still refuses a real clash. */
async function readOrNone(read: () => Promise<DataRecord[]>): Promise<DataRecord[]> {
  try {
    return await read();
  } catch {
    return [];
  }
}

const comparableName = (name: unknown) => (typeof name === 'string' ? name.trim().toLowerCase() : '');

export interface ExamConflictInput {
  name?: string | null;
  termId?: string | null;
  cassId?: string | null;
}

/** Why an exam may not be saved under this name and CASS component, or null. */
export async function checkExamConflicts(
  { name, termId, cassId }: ExamConflictInput,
  excludeId: string | null = null,
  reader: ExamConflictReader = localReader,
): Promise<string | null> {
  const wanted = comparableName(name);
  if (wanted && termId) {
    const inTerm = await readOrNone(() => reader.byTerm(termId));
    if (inTerm.some((exam) => exam.id !== excludeId && comparableName(exam.name) === wanted)) {
      return `An assessment named "${String(name).trim()}" already exists in this term.`;
    }
  }
  if (cassId) {
    const linked = await readOrNone(() => reader.byCass(cassId));
    const other = linked.find((exam) => exam.id !== excludeId);
    if (other) {
      return `This CASS component is already linked to "${String(other.name ?? '')}". Each CASS component can only be assigned to one assessment.`;
    }
  }
  return null;
}

/** A request that got no answer from the server, so a local save may stand in for it. */
export function isNetworkError(error: unknown): boolean {
  return hasErrorCode(error, ERROR_CODES.offline);
}

/**
 * A deletion the server refused because the record is no longer there: another computer removed it
 * first, so the local copy goes too and the deletion counts as done. Servers say so by the code or
 * only in words ("Exam not found", "No question set found").
 */
export function isGoneOnServer(error: unknown): boolean {
  return errorCode(error) === 'NOT_FOUND' || isNotFoundFailure({ error, errors: [] });
}

type MessageList = Array<{ message?: unknown }> | undefined;

function firstMessage(list: MessageList): string | null {
  const message = Array.isArray(list) ? list[0]?.message : undefined;
  return typeof message === 'string' && message ? message : null;
}

/** The server's own words for a failure where it sent any, else the error's message. */
export function graphQLErrorMessage(error: unknown): string {
  const e = (error ?? {}) as {
    message?: unknown;
    graphQLErrors?: MessageList;
    networkError?: { result?: { errors?: MessageList } } | null;
  };
  return (
    firstMessage(e.networkError?.result?.errors) ??
    firstMessage(e.graphQLErrors) ??
    (typeof e.message === 'string' ? e.message : '')
  );
}

/** Ids of a list whose entries may be ids or records the server expanded. */
export function toIdList(list: unknown): string[] {
  if (!Array.isArray(list)) return [];
  return list
    .map((entry) =>
      typeof entry === 'string' ? entry : entry && typeof entry === 'object' ? (entry as { id?: unknown }).id : null,
    )
    .filter((id): id is string => typeof id === 'string' && id !== '');
}

function withoutTypename(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(withoutTypename);
  if (value && typeof value === 'object') {
    return Object.fromEntries(
      Object.entries(value)
        .filter(([key]) => key !== '__typename')
        .map(([key, inner]) => [key, withoutTypename(inner)]),
    );
  }
  return value;
}

const ACCESS_LISTS = ['allowedClasses', 'allowedStudents', 'excludedStudents'] as const;

/** Settings as the server's input takes them: no "__typename", access lists as ids. */
export function cleanExamSettings<T>(settings: T): T | undefined {
  if (settings === null || settings === undefined) return undefined;
  const copy = withoutTypename(settings) as Record<string, unknown>;
  const access = copy.access;
  if (access && typeof access === 'object') {
    const lists = access as Record<string, unknown>;
    for (const key of ACCESS_LISTS) if (key in lists) lists[key] = toIdList(lists[key]);
  }
  return copy as T;
}

export function secondsToMinutes(value: number | null | undefined): number | null {
  return value === null || value === undefined ? null : value / 60;
}

const CLOCK_TEXT = /^\d{2}:\d{2}$/;

/** "HH:MM" of an event time stored as a clock text or as a date-time; null for none. */
export function normaliseEventTime(value: unknown): string | null {
  if (value === null || value === undefined || value === '') return null;
  if (typeof value === 'string' && CLOCK_TEXT.test(value)) return value;
  return toClockHHMM(value as string | number | Date) || null;
}

export interface ExamEventTimes {
  id: string | undefined;
  startDate: string | null;
  endDate: string | null;
  startTime: string | null;
  endTime: string | null;
}

export function normaliseExamEvent(event: Record<string, unknown> | null | undefined): ExamEventTimes | null {
  if (!event) return null;
  const text = (value: unknown) => (value === null || value === undefined || value === '' ? null : String(value));
  return {
    id: (event.id ?? event._id) as string | undefined,
    startDate: text(event.startDate),
    endDate: text(event.endDate),
    startTime: normaliseEventTime(event.startTime),
    endTime: normaliseEventTime(event.endTime),
  };
}

/** "local_" + the time in milliseconds, with a random part so two made together never clash. */
export const newExamLocalId = (now: number = Date.now()): string => newLocalId(now);

/** The same for an exam's calendar event: "local_event_" + the time in milliseconds. */
export const newExamEventLocalId = (now: number = Date.now()): string =>
  newLocalId(now).replace(/^local_/, 'local_event_');
