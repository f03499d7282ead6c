import type { Context, Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';

/** The categories an event may have; ASSESSMENT is the exams' own, never offered by the form. */
export const EVENT_CATEGORIES = ['ACADEMIC', 'EXTRACURRICULAR', 'ADMINISTRATIVE', 'OTHER', 'ASSESSMENT'];
export const EVENT_TYPES = ['HOLIDAY', 'EXAM', 'BREAK', 'MEETING', 'ACTIVITY', 'OTHER'];
export const EVENT_AUDIENCES = ['STUDENT', 'TEACHER', 'ADMIN'];
export const EVENT_IMPORTANCE = ['LOW', 'NORMAL', 'HIGH', 'CRITICAL'];

/** The models whose calendar entries belong to the exams: only deleting the exam removes them. */
const EXAM_OWNERS = new Set(['Exam', 'ExamType']);

/** Whether an event is an exam's calendar entry (its `ref` names an exam or an exam paper). */
export function isExamEntry(event: Record<string, unknown> | null | undefined): boolean {
  const model = (event?.ref as { model?: unknown } | null | undefined)?.model;
  return typeof model === 'string' && EXAM_OWNERS.has(model);
}

export const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

/** The UTC day of a date text, or null when it cannot be read. */
export function dayOf(value: unknown): string | null {
  if (typeof value !== 'string' || !value.trim()) return null;
  const ms = Date.parse(value);
  return Number.isNaN(ms) ? null : new Date(ms).toISOString().slice(0, 10);
}

const readableTime = (value: unknown) => typeof value === 'string' && !Number.isNaN(Date.parse(value));

/** Refuses a `school` naming another school than the caller's. */
export function ownSchool(identity: Identity, school: unknown): void {
  const named = refId(school);
  if (named && named !== identity.schoolId) throw forbidden('This record belongs to another school.');
}

/** A live record of the caller's school, or NOT_FOUND (another school's record is not told apart). */
export function ownLive(storage: Storage, collection: string, schoolId: string, id: unknown, what: string) {
  const record = typeof id === 'string' ? storage.getRecord(collection, id) : null;
  if (!record || record.deleted || record.schoolId !== schoolId) throw notFound(`${what} not found.`);
  return record;
}

// An image is a picture's address; anything with another scheme (javascript:, data:) is refused.
const SAFE_IMAGE = /^(https?:\/\/|\/)[^\s]*$/i;
const HEX_COLOUR = /^#(?:[0-9a-f]{3}|[0-9a-f]{6}|[0-9a-f]{8})$/i;

export interface EventInput {
  id?: string;
  title?: string | null;
  description?: string | null;
  category?: string | null;
  type?: string | null;
  startDate?: string | null;
  endDate?: string | null;
  startTime?: string | null;
  endTime?: string | null;
  location?: string | null;
  color?: string | null;
  importance?: string | null;
  image?: string | null;
  isRecurring?: boolean | null;
  audience?: string[] | null;
  school?: string | null;
  term?: string | null;
}

/**
 * The stored fields of an event from a create or update input, checked. `stored` is the event
 * being changed: a category outside the form's list (an exam's ASSESSMENT) may be kept, not chosen.
 * Throws BAD_USER_INPUT naming the first problem, NOT_FOUND for a term of another school.
 */
export function eventValues(
  storage: Storage,
  schoolId: string,
  input: EventInput,
  stored: StoredRecord | null,
): Record<string, unknown> {
  const title = text(input.title);
  if (!title) throw badInput('Title is required');
  const category = text(input.category);
  const keptCategory = stored && category === stored.data.category;
  if (!EVENT_CATEGORIES.includes(category) && !keptCategory) throw badInput(`Unknown category "${category}".`);
  if (category === 'ASSESSMENT' && !keptCategory) throw badInput('Assessment entries are made by the exams.');
  const type = text(input.type);
  if (!EVENT_TYPES.includes(type)) throw badInput(`Unknown type "${type}".`);
  const startDay = dayOf(input.startDate);
  if (!startDay) throw badInput('Start and end dates are required');
  const endDay = input.endDate == null || input.endDate === '' ? startDay : dayOf(input.endDate);
  if (!endDay) throw badInput('Start and end dates are required');
  if (endDay < startDay) throw badInput('The end date is before the start date');
  for (const time of [input.startTime, input.endTime]) {
    if (time != null && !readableTime(time)) throw badInput('A time is not a valid date-time.');
  }
  const audience = input.audience == null ? [...EVENT_AUDIENCES] : [...new Set(input.audience.map(text))];
  if (audience.length === 0) throw badInput('Choose at least one audience');
  if (audience.some((a) => !EVENT_AUDIENCES.includes(a))) throw badInput('An audience is Student, Teacher or Admin.');
  const importance = text(input.importance) || 'NORMAL';
  if (!EVENT_IMPORTANCE.includes(importance)) throw badInput(`Unknown importance "${importance}".`);
  const color = text(input.color) || null;
  if (color && !HEX_COLOUR.test(color)) throw badInput('A colour is a hex text such as #3b82f6.');
  const image = text(input.image) || null;
  if (image && !SAFE_IMAGE.test(image)) throw badInput('The image must be a web address.');
  const termId = input.term ? ownLive(storage, 'terms', schoolId, input.term, 'Term').id : null;
  return {
    title,
    description: text(input.description) || title,
    category,
    type,
    startDate: `${startDay}T00:00:00.000Z`,
    endDate: `${endDay}T00:00:00.000Z`,
    startTime: input.startTime ? new Date(input.startTime).toISOString() : null,
    endTime: input.endTime ? new Date(input.endTime).toISOString() : null,
    location: text(input.location) || null,
    color,
    importance,
    image,
    isRecurring: input.isRecurring === true,
    audience,
    termId,
  };
}

/** An event as the mutations answer it: its term with the term's name, its school as {id}. */
export function eventAnswer(ctx: Context, record: StoredRecord): Record<string, unknown> {
  const termId = refId(record.data.termId) ?? refId(record.data.term);
  const term = termId ? ctx.services.storage.getRecord('terms', termId) : null;
  return {
    ...record.data,
    id: record.id,
    school: { id: record.schoolId },
    term: term && !term.deleted ? { id: term.id, name: term.data.name ?? null } : null,
  };
}
