import type { Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { isServerId, newId } from '../../storage/ids.js';
import type { PushRule } from '../../sync/pushRules.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { dayOf, ownLive, ownSchool, text } from './eventRecords.js';
import { administrator } from './events.js';

export const announcementTypeDefs = `
input CreateAnnouncementInput {
  title: String, message: String!, priority: String, expiresAt: String, isActive: Boolean, school: ID
  requiresAcknowledgement: Boolean, acknowledgeBy: String, reminderDays: [Int!], event: ID
}
input UpdateAnnouncementInput {
  id: ID!, title: String, message: String!, priority: String, expiresAt: String, isActive: Boolean
  requiresAcknowledgement: Boolean, acknowledgeBy: String, reminderDays: [Int!], event: ID
}
type AnnouncementDeleteResult { success: Boolean!, message: String, id: ID }
extend type Mutation {
  createAnnouncement(input: CreateAnnouncementInput!): Announcement!
  "Changes an announcement; one made offline and not yet pushed (a temporary id) is created."
  updateAnnouncement(input: UpdateAnnouncementInput!): Announcement!
  deleteAnnouncement(id: ID!): AnnouncementDeleteResult!
}
`;

export const ANNOUNCEMENT_PRIORITIES = ['LOW', 'MEDIUM', 'HIGH', 'URGENT'];
export const MAX_TITLE = 200;
const MAX_REMINDERS = 4;

/**
 * What the server alone keeps of an announcement, by its id: whether parents are asked to confirm,
 * by when, the reminder days and the event it is about. Never in the announcement record, so no
 * pull or answer can carry it.
 */
export const ANNOUNCEMENT_DELIVERY = 'announcement_delivery';

/** What the administrator sets of an announcement, online or pushed from the change log. */
export const ANNOUNCEMENT_WRITABLE = ['title', 'message', 'priority', 'expiresAt', 'isActive'];

interface AnnouncementInput {
  id?: string;
  title?: string | null;
  message?: string | null;
  priority?: string | null;
  expiresAt?: string | null;
  isActive?: boolean | null;
  school?: string | null;
  requiresAcknowledgement?: boolean | null;
  acknowledgeBy?: string | null;
  reminderDays?: number[] | null;
  event?: string | null;
}

/** Why an announcement's own fields may not be stored, or null. */
function fieldsProblem(record: Record<string, unknown>): string | null {
  if (!text(record.message)) return 'The announcement needs a message.';
  if (typeof record.title === 'string' && record.title.length > MAX_TITLE)
    return `A title may be at most ${MAX_TITLE} characters.`;
  if (record.priority != null && !ANNOUNCEMENT_PRIORITIES.includes(String(record.priority)))
    return 'The priority is Low, Medium, High or Urgent.';
  if (record.expiresAt != null && record.expiresAt !== '' && !dayOf(record.expiresAt))
    return 'The end date is not a date.';
  return null;
}

/** The stored fields of an announcement from its input, checked (BAD_USER_INPUT on the first problem). */
function announcementValues(input: AnnouncementInput): Record<string, unknown> {
  const values = {
    title: typeof input.title === 'string' ? input.title.trim() : '',
    message: text(input.message),
    priority: text(input.priority).toUpperCase() || 'MEDIUM',
    expiresAt: text(input.expiresAt) || null,
    isActive: input.isActive !== false,
  };
  const problem = fieldsProblem(values);
  if (problem) throw badInput(problem);
  return values;
}

/**
 * The server-only settings after this input: only the parts the input sends change. A confirmation
 * no longer asked clears its date and reminders. Throws BAD_USER_INPUT for reminder days outside
 * 1–30 or more than four, or a confirm-by text that is not a date; NOT_FOUND for an unknown event.
 */
function deliveryValues(
  storage: Storage,
  schoolId: string,
  input: AnnouncementInput,
  before: Record<string, unknown>,
): Record<string, unknown> {
  const next: Record<string, unknown> = {
    requiresAcknowledgement: false,
    acknowledgeBy: null,
    reminderDays: [],
    event: null,
    ...before,
  };
  if (input.reminderDays != null) {
    const days = input.reminderDays;
    if (days.some((d) => !Number.isInteger(d) || d < 1 || d > 30))
      throw badInput('Reminder days are whole days from 1 to 30.');
    if (new Set(days).size > MAX_REMINDERS) throw badInput(`At most ${MAX_REMINDERS} reminder days.`);
  }
  if (input.acknowledgeBy != null && input.acknowledgeBy !== '' && !dayOf(input.acknowledgeBy))
    throw badInput('The confirm-by date is not a date.');
  if (input.requiresAcknowledgement != null) {
    const asked = input.requiresAcknowledgement === true;
    next.requiresAcknowledgement = asked;
    next.acknowledgeBy = asked ? text(input.acknowledgeBy) || null : null;
    next.reminderDays = asked ? [...new Set(input.reminderDays ?? [])] : [];
  }
  if (input.event) next.event = ownLive(storage, 'events', schoolId, input.event, 'Event').id;
  return next;
}

/** An announcement as the mutations answer it: its own fields, never the server-only ones. */
function announcementAnswer(record: StoredRecord) {
  const { title, message, priority, expiresAt, isActive, createdAt, updatedAt } = record.data;
  return {
    id: record.id,
    school: { id: record.schoolId },
    title,
    message,
    priority,
    expiresAt,
    isActive,
    createdAt,
    updatedAt,
  };
}

/** The server-only settings of an announcement (defaults when none were kept). */
export function announcementDelivery(storage: Storage, id: string): Record<string, unknown> {
  return storage.getRecord(ANNOUNCEMENT_DELIVERY, id)?.data ?? {};
}

function saveDelivery(storage: Storage, schoolId: string, id: string, values: Record<string, unknown>) {
  storage.saveDocument(ANNOUNCEMENT_DELIVERY, id, schoolId, values);
}

function createAnnouncement(_: unknown, { input }: { input: AnnouncementInput }, ctx: Context) {
  const identity = administrator(ctx);
  ownSchool(identity, input.school);
  const { storage } = ctx.services;
  const values = announcementValues(input);
  const delivery = deliveryValues(storage, identity.schoolId, input, {});
  return storage.transaction(() => {
    const saved = saveDocument(ctx.services, {
      collection: 'announcements',
      schoolId: identity.schoolId,
      data: { ...values, schoolId: identity.schoolId, createdBy: { id: identity.userId, model: 'School' } },
    });
    saveDelivery(storage, identity.schoolId, saved.id, delivery);
    return announcementAnswer(saved);
  });
}

/**
 * The stored announcement an update is about. A temporary id names one made offline: the one an
 * earlier push or save made of it, else none yet, and the update creates it under that temporary
 * id, so the queued create that follows finds it rather than making a second.
 */
function announcementToUpdate(storage: Storage, schoolId: string, id: string): { stored: StoredRecord | null } {
  if (isServerId(id)) return { stored: ownLive(storage, 'announcements', schoolId, id, 'Announcement') };
  const mapped = storage.db
    .prepare('SELECT real_id FROM id_mappings WHERE school_id = ? AND collection = ? AND temp_id = ?')
    .get(schoolId, 'announcements', id) as { real_id: string } | undefined;
  if (mapped) return { stored: ownLive(storage, 'announcements', schoolId, mapped.real_id, 'Announcement') };
  if (!/^local_/.test(id)) throw notFound('Announcement not found.');
  return { stored: null };
}

function updateAnnouncement(_: unknown, { input }: { input: AnnouncementInput & { id: string } }, ctx: Context) {
  const identity = administrator(ctx);
  const { storage } = ctx.services;
  const { schoolId } = identity;
  const values = announcementValues(input);
  return storage.transaction(() => {
    const { stored } = announcementToUpdate(storage, schoolId, input.id);
    const realId = stored?.id ?? newId();
    const delivery = deliveryValues(storage, schoolId, input, stored ? announcementDelivery(storage, realId) : {});
    const saved = saveDocument(ctx.services, {
      collection: 'announcements',
      schoolId,
      id: realId,
      data: stored
        ? { ...stored.data, ...values }
        : { ...values, schoolId, createdBy: { id: identity.userId, model: 'School' } },
    });
    if (!stored) {
      storage.putRecord({ ...saved, tempId: input.id });
      storage.db
        .prepare('INSERT OR IGNORE INTO id_mappings (school_id, collection, temp_id, real_id) VALUES (?, ?, ?, ?)')
        .run(schoolId, 'announcements', input.id, realId);
    }
    saveDelivery(storage, schoolId, realId, delivery);
    return announcementAnswer(saved);
  });
}

function deleteAnnouncement(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { storage, bus } = ctx.services;
  storage.transaction(() => markDeleted(storage, ownLive(storage, 'announcements', schoolId, id, 'Announcement')));
  bus.publish({ schoolId, collections: ['announcements'] });
  return { success: true, message: 'Announcement removed', id };
}

export const announcementPushRule: PushRule = {
  fields: {
    admin: { writable: ANNOUNCEMENT_WRITABLE },
    teacher: { writable: [] },
    'non-teaching-staff': { writable: [] },
  },
  validate: ({ identity, operation, stored, record }) => {
    if (identity.role !== 'admin') return 'Only the administrator publishes announcements.';
    if (operation === 'delete') return null;
    // The author is the server's: an announcement made offline is the administrator's.
    record.createdBy = stored?.data.createdBy ?? { id: identity.userId, model: 'School' };
    return fieldsProblem(record);
  },
};

export const announcementResolvers = { createAnnouncement, updateAnnouncement, deleteAnnouncement };

/** An announcement as an item sent to parents: every parent linked to a student of the school. */
export interface AnnouncementParentItem {
  kind: 'ANNOUNCEMENT';
  itemId: string;
  title: string;
  sentAt: string | null;
  studentIds: string[];
  requiresAcknowledgement: boolean;
}

/** The school's live announcement of that id as an item sent to parents, or null. */
export function announcementParentItem(storage: Storage, schoolId: string, id: string): AnnouncementParentItem | null {
  const record = storage.getRecord('announcements', id);
  if (!record || record.deleted || record.schoolId !== schoolId) return null;
  const students = storage.listLive({ collection: 'students', schoolId, where: [], offset: 0, limit: 100_000 });
  const message = text(record.data.message);
  return {
    kind: 'ANNOUNCEMENT',
    itemId: record.id,
    title: text(record.data.title) || (message.length > 60 ? `${message.slice(0, 59)}…` : message),
    sentAt: typeof record.data.createdAt === 'string' ? record.data.createdAt : null,
    studentIds: students.items.map((s) => s.id),
    requiresAcknowledgement: announcementDelivery(storage, record.id).requiresAcknowledgement === true,
  };
}

/** The ids of the school's live announcements. */
export function announcementIds(storage: Storage, schoolId: string): string[] {
  return storage
    .listLive({ collection: 'announcements', schoolId, where: [], offset: 0, limit: 100_000 })
    .items.map((a) => a.id);
}
