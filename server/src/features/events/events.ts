import type { Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { PushRule } from '../../sync/pushRules.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { requirePermission } from '../permissions/index.js';
import {
  dayOf,
  eventAnswer,
  eventValues,
  isExamEntry,
  ownLive,
  ownSchool,
  text,
  EVENT_AUDIENCES,
  EVENT_IMPORTANCE,
  type EventInput,
} from './eventRecords.js';

export const eventTypeDefs = `
input CreateEventInput {
  title: String!, description: String, category: String!, type: String!, startDate: String!, endDate: String,
  startTime: String, endTime: String, location: String, color: String, importance: String, image: String,
  isRecurring: Boolean, audience: [String!], school: ID, term: ID
}
input UpdateEventInput {
  id: ID!, title: String!, description: String, category: String!, type: String!, startDate: String!, endDate: String,
  startTime: String, endTime: String, location: String, color: String, importance: String, image: String,
  isRecurring: Boolean, audience: [String!], term: ID
}
type EventDeleteResult { success: Boolean!, message: String, id: ID }
extend type Mutation {
  createEvent(input: CreateEventInput!): Event!
  updateEvent(input: UpdateEventInput!): Event!
  "Removes a calendar event; an exam's own entry goes only with its exam."
  deleteEvent(id: ID!): EventDeleteResult!
}
`;

export const EXAM_ENTRY_DELETE_TEXT = 'This event belongs to an exam. Delete the exam instead.';

/** What the administrator sets of an event through the form, online or pushed from the change log. */
export const EVENT_WRITABLE = [
  'title',
  'description',
  'category',
  'type',
  'startDate',
  'endDate',
  'startTime',
  'endTime',
  'location',
  'color',
  'importance',
  'image',
  'isRecurring',
  'audience',
  'term',
  'termId',
];

// No staff key opens the school calendar: the administrator alone passes.
export const administrator = (ctx: Context) => requirePermission(ctx, []);

function createEvent(_: unknown, { input }: { input: EventInput }, ctx: Context) {
  const identity = administrator(ctx);
  ownSchool(identity, input.school);
  const values = eventValues(ctx.services.storage, identity.schoolId, input, null);
  const saved = saveDocument(ctx.services, {
    collection: 'events',
    schoolId: identity.schoolId,
    data: {
      ...values,
      schoolId: identity.schoolId,
      createdBy: { id: identity.userId, model: 'School' },
      updatedBy: { id: identity.userId, model: 'School' },
    },
  });
  return eventAnswer(ctx, saved);
}

function updateEvent(_: unknown, { input }: { input: EventInput & { id: string } }, ctx: Context) {
  const identity = administrator(ctx);
  const { storage } = ctx.services;
  const stored = ownLive(storage, 'events', identity.schoolId, input.id, 'Event');
  const values = eventValues(storage, identity.schoolId, input, stored);
  const saved = saveDocument(ctx.services, {
    collection: 'events',
    schoolId: identity.schoolId,
    id: stored.id,
    // The owner (`ref`), the author and any columns other areas keep (club, facility) stay.
    data: { ...stored.data, ...values, updatedBy: { id: identity.userId, model: 'School' } },
  });
  return eventAnswer(ctx, saved);
}

function deleteEvent(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { storage, bus } = ctx.services;
  storage.transaction(() => {
    const event = ownLive(storage, 'events', schoolId, id, 'Event');
    if (isExamEntry(event.data)) throw badInput(EXAM_ENTRY_DELETE_TEXT);
    markDeleted(storage, event);
  });
  bus.publish({ schoolId, collections: ['events'] });
  return { success: true, message: 'Event deleted', id };
}

const sameJson = (a: unknown, b: unknown) => JSON.stringify(a ?? null) === JSON.stringify(b ?? null);

/**
 * Why a pushed event may not be stored, or null. Teachers pull the calendar and write none of it.
 * The administrator's form fields get the form's checks where they are sent; `ref` names the
 * record that owns an event and is the server's, except that the exams area's offline calendar
 * entry arrives naming its own exam or paper; the author is the server's and is stamped here.
 */
function eventPushProblem({
  identity,
  operation,
  data,
  stored,
  record,
  storage,
}: Parameters<NonNullable<PushRule['validate']>>[0]): string | null {
  if (identity.role !== 'admin') return 'Only the administrator changes the school calendar.';
  if (operation === 'delete') return null;
  if ('ref' in data && !sameJson(data.ref, stored?.data.ref)) {
    const owner = data.ref as { id?: unknown; model?: unknown } | null;
    const collection = owner?.model === 'Exam' ? 'exams' : owner?.model === 'ExamType' ? 'exam_types' : null;
    const ownerRecord = collection && typeof owner?.id === 'string' ? storage.getRecord(collection, owner.id) : null;
    if (stored || !ownerRecord || ownerRecord.deleted || ownerRecord.schoolId !== identity.schoolId)
      return 'Only the server sets ref of this record.';
  }
  record.createdBy = stored?.data.createdBy ?? { id: identity.userId, model: 'School' };
  record.updatedBy = { id: identity.userId, model: 'School' };
  if (!text(record.title)) return 'Title is required';
  const [start, end] = [dayOf(record.startDate), record.endDate ? dayOf(record.endDate) : dayOf(record.startDate)];
  if (!start || !end) return 'Start and end dates are required';
  if (end < start) return 'The end date is before the start date';
  const audience = record.audience;
  if (audience != null && (!Array.isArray(audience) || audience.length === 0)) return 'Choose at least one audience';
  if (Array.isArray(audience) && audience.some((a) => !EVENT_AUDIENCES.includes(String(a))))
    return 'An audience is Student, Teacher or Admin.';
  if (record.importance != null && !EVENT_IMPORTANCE.includes(String(record.importance))) return 'Unknown importance.';
  return null;
}

export const eventPushRule: PushRule = {
  fields: {
    admin: { writable: [...EVENT_WRITABLE, 'ref', 'createdBy', 'updatedBy', 'isAllDay'] },
    teacher: { writable: [] },
    'non-teaching-staff': { writable: [] },
  },
  // Teachers are refused outright (the calendar is the administrator's), so no teacher owns an event.
  owner: null,
  validate: eventPushProblem,
};

export const eventResolvers = { createEvent, updateEvent, deleteEvent };
