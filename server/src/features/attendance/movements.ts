/**
 * Staff movements recorded by the phone app (entries and exits at the school's geofence) and the
 * requests staff raise about them: a reason sent for approval, or permission asked before leaving.
 * A reviewer is the administrator or a holder of MONITOR_ATTENDANCE, never on their own request.
 * Statuses, reviewers and times are the server's; nothing here reaches the devices' sync.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { addNotification } from '../../shared/feed.js';
import { announce } from '../../shared/liveFeed.js';
import { heldPermissions, requirePermission } from '../permissions/index.js';
import { live, schoolNow } from '../../shared/schoolDay.js';

export const MOVEMENT_LOGS = 'staff_movement_logs';
export const MOVEMENT_REQUESTS = 'movement_requests';
const REVIEW_KEYS = ['MONITOR_ATTENDANCE'];
const MAX_TEXT = 1000;
const MAX_PAGE = 200;

const typeDefs = `
enum MovementRequest_Status_Enum { PENDING APPROVED DECLINED CANCELLED }
type MovementLocation { latitude: Float, longitude: Float }
type MovementStaff { id: ID!, firstName: String, lastName: String, staffType: String }
type MovementRequest {
  id: ID!
  kind: String!
  status: MovementRequest_Status_Enum!
  reason: String
  leaveAt: String
  returnBy: String
  staffId: ID!
  staffName: String
  staffType: String
  movementLogId: ID
  movementEvent: String
  movementAt: String
  reviewNote: String
  reviewedAt: String
  reviewedByName: String
  createdAt: String
  "Whether the caller may answer it."
  canReview: Boolean!
}
type StaffMovementLogEntry {
  id: ID!
  date: String
  eventType: String!
  timestamp: String
  location: MovementLocation
  distance: Float
  duringSchoolHours: Boolean
  action: String
  excuseReason: String
  reasonAddedAt: String
  approvalRequest: MovementRequest
  notes: String
  staff: MovementStaff
}
type StaffMovementLogPage { items: [StaffMovementLogEntry!]!, total: Int! }
type MovementRequestPage { items: [MovementRequest!]!, total: Int!, hasMore: Boolean! }
input StaffMovementLogQueryInput { school: ID, limit: Int, page: Int, sortOrder: String }
input RequestMovementPermissionInput { leaveAt: String!, returnBy: String, reason: String! }
extend type Query {
  getStaffMovementLogs(input: StaffMovementLogQueryInput!): StaffMovementLogPage!
  getSchoolMovementLogs(input: StaffMovementLogQueryInput!): StaffMovementLogPage!
  myMovementRequests(status: MovementRequest_Status_Enum, limit: Int): [MovementRequest!]!
  schoolMovementRequests(status: MovementRequest_Status_Enum, page: Int, limit: Int): MovementRequestPage!
}
extend type Mutation {
  setMovementReason(logId: ID!, reason: String!, requestApproval: Boolean): StaffMovementLogEntry!
  requestMovementPermission(input: RequestMovementPermissionInput!): MovementRequest!
  cancelMovementRequest(id: ID!): MovementRequest!
  reviewMovementRequest(id: ID!, approve: Boolean!, note: String): MovementRequest!
}
`;

const STAFF_COLLECTIONS = { teacher: 'teachers', 'non-teaching-staff': 'non_teaching_staff' } as const;
const STAFF_TYPES = { teachers: 'TEACHER', non_teaching_staff: 'NON_TEACHING_STAFF' } as const;

/** The caller's own staff record; the administrator has no movements of their own. */
function ownStaff(ctx: Context): { identity: Identity; record: StoredRecord } {
  const identity = requireIdentity(ctx, ['teacher', 'non-teaching-staff']);
  const collection = STAFF_COLLECTIONS[identity.role as keyof typeof STAFF_COLLECTIONS];
  const record = ctx.services.storage.getRecord(collection, identity.userId);
  if (!record || record.deleted || record.schoolId !== identity.schoolId) throw forbidden('Staff record not found.');
  return { identity, record };
}

function staffOf(storage: Storage, schoolId: string, staffId: string) {
  for (const collection of ['teachers', 'non_teaching_staff'] as const) {
    const record = storage.getRecord(collection, staffId);
    if (record && !record.deleted && record.schoolId === schoolId) {
      return {
        id: record.id,
        firstName: (record.data.firstName as string) ?? null,
        lastName: (record.data.lastName as string) ?? null,
        staffType: STAFF_TYPES[collection],
      };
    }
  }
  return null;
}

const fullName = (staff: { firstName: string | null; lastName: string | null } | null) =>
  staff ? [staff.firstName, staff.lastName].filter(Boolean).join(' ') : '';

/** Whether this caller may answer this request: a reviewer, and not the one who asked. */
function canReview(storage: Storage, identity: Identity, request: StoredRecord): boolean {
  if (request.data.staffId === identity.userId) return false;
  return identity.role === 'admin' || REVIEW_KEYS.some((k) => heldPermissions(storage, identity).includes(k));
}

function requestView(storage: Storage, identity: Identity, request: StoredRecord) {
  return { ...request.data, id: request.id, canReview: canReview(storage, identity, request) };
}

function entryView(storage: Storage, identity: Identity, entry: StoredRecord, withStaff: boolean) {
  const requestId = entry.data.approvalRequest as string | null | undefined;
  const request = requestId ? storage.getRecord(MOVEMENT_REQUESTS, requestId) : null;
  return {
    ...entry.data,
    id: entry.id,
    approvalRequest: request ? requestView(storage, identity, request) : null,
    staff: withStaff ? staffOf(storage, entry.schoolId!, String(entry.data.staffId)) : null,
  };
}

const byTime = (field: string, order: unknown) => (a: StoredRecord, b: StoredRecord) => {
  const diff = String(a.data[field] ?? '').localeCompare(String(b.data[field] ?? ''));
  return order === 'ASC' ? diff : -diff;
};

function paged<T>(items: T[], page: unknown, limit: unknown, fallback: number) {
  const size = Math.min(MAX_PAGE, Math.max(1, Number.isInteger(limit) ? (limit as number) : fallback));
  const start = (Math.max(1, Number.isInteger(page) ? (page as number) : 1) - 1) * size;
  return { items: items.slice(start, start + size), total: items.length, hasMore: start + size < items.length };
}

function logPage(ctx: Context, identity: Identity, input: Record<string, unknown>, staffId: string | null) {
  const { storage } = ctx.services;
  const entries = live(storage, MOVEMENT_LOGS, identity.schoolId)
    .filter((e) => !staffId || e.data.staffId === staffId)
    .sort(byTime('timestamp', input.sortOrder));
  const { items, total } = paged(entries, input.page, input.limit, 100);
  return { items: items.map((e) => entryView(storage, identity, e, !staffId)), total };
}

function getStaffMovementLogs(_: unknown, args: { input: Record<string, unknown> }, ctx: Context) {
  const { identity } = ownStaff(ctx);
  return logPage(ctx, identity, args.input, identity.userId);
}

function getSchoolMovementLogs(_: unknown, args: { input: Record<string, unknown> }, ctx: Context) {
  const identity = requirePermission(ctx, REVIEW_KEYS);
  if (args.input.school != null && args.input.school !== identity.schoolId) {
    throw forbidden('You may see only your own school.');
  }
  return logPage(ctx, identity, args.input, null);
}

const requestsOf = (storage: Storage, schoolId: string, status: unknown, staffId: string | null) =>
  live(storage, MOVEMENT_REQUESTS, schoolId)
    .filter((r) => (!staffId || r.data.staffId === staffId) && (status == null || r.data.status === status))
    .sort(byTime('createdAt', 'DESC'));

function myMovementRequests(_: unknown, args: { status?: string | null; limit?: number | null }, ctx: Context) {
  const { identity } = ownStaff(ctx);
  const { storage } = ctx.services;
  return paged(requestsOf(storage, identity.schoolId, args.status, identity.userId), 1, args.limit, 100).items.map(
    (r) => requestView(storage, identity, r),
  );
}

function schoolMovementRequests(
  _: unknown,
  args: { status?: string | null; page?: number | null; limit?: number | null },
  ctx: Context,
) {
  const identity = requirePermission(ctx, REVIEW_KEYS);
  const { storage } = ctx.services;
  const page = paged(requestsOf(storage, identity.schoolId, args.status, null), args.page, args.limit, 50);
  return { ...page, items: page.items.map((r) => requestView(storage, identity, r)) };
}

function cleanText(value: unknown, what: string): string {
  const text = typeof value === 'string' ? value.trim() : '';
  if (!text) throw badInput(`${what} is required.`);
  if (text.length > MAX_TEXT) throw badInput(`${what} must be at most 1,000 characters.`);
  return text;
}

function saveRequest(storage: Storage, schoolId: string, id: string, data: Record<string, unknown>) {
  return storage.saveDocument(MOVEMENT_REQUESTS, id, schoolId, data);
}

function newRequest(ctx: Context, staff: StoredRecord, fields: Record<string, unknown>): StoredRecord {
  const schoolId = staff.schoolId!;
  const who = staffOf(ctx.services.storage, schoolId, staff.id);
  return saveRequest(ctx.services.storage, schoolId, newId(), {
    status: 'PENDING',
    staffId: staff.id,
    staffName: fullName(who),
    staffType: who?.staffType ?? null,
    leaveAt: null,
    returnBy: null,
    movementLogId: null,
    movementEvent: null,
    movementAt: null,
    reviewNote: null,
    reviewedAt: null,
    reviewedByName: null,
    ...fields,
  });
}

function setMovementReason(
  _: unknown,
  args: { logId: string; reason: string; requestApproval?: boolean | null },
  ctx: Context,
) {
  const { identity, record } = ownStaff(ctx);
  const { storage } = ctx.services;
  const reason = cleanText(args.reason, 'A reason');
  const entry = storage.getRecord(MOVEMENT_LOGS, args.logId);
  if (!entry || entry.deleted || entry.schoolId !== identity.schoolId) throw notFound('Movement not found.');
  if (entry.data.staffId !== identity.userId) throw forbidden('You can give a reason only for your own movements.');
  const now = new Date(schoolNow(ctx.services)).toISOString();
  const linkedId = entry.data.approvalRequest as string | null | undefined;
  const linked = linkedId ? storage.getRecord(MOVEMENT_REQUESTS, linkedId) : null;
  let requestId = linkedId ?? null;
  if (linked?.data.status === 'PENDING') {
    saveRequest(storage, identity.schoolId, linked.id, { ...linked.data, reason });
  } else if (args.requestApproval) {
    requestId = newRequest(ctx, record, {
      kind: 'RECORDED',
      reason,
      movementLogId: entry.id,
      movementEvent: entry.data.eventType ?? null,
      movementAt: entry.data.timestamp ?? null,
    }).id;
  }
  const saved = storage.saveDocument(MOVEMENT_LOGS, entry.id, identity.schoolId, {
    ...entry.data,
    excuseReason: reason,
    reasonAddedAt: now,
    approvalRequest: requestId,
  });
  return entryView(storage, identity, saved, false);
}

function isoTime(value: unknown, what: string): string {
  const ms = typeof value === 'string' ? Date.parse(value) : NaN;
  if (Number.isNaN(ms)) throw badInput(`${what} must be a date and time.`);
  return new Date(ms).toISOString();
}

function requestMovementPermission(_: unknown, args: { input: Record<string, unknown> }, ctx: Context) {
  const { identity, record } = ownStaff(ctx);
  const leaveAt = isoTime(args.input.leaveAt, 'Leaving at');
  const returnBy =
    args.input.returnBy == null || args.input.returnBy === '' ? null : isoTime(args.input.returnBy, 'Back by');
  if (returnBy && returnBy <= leaveAt) throw badInput("The time you'll be back must be after the time you leave.");
  const reason = cleanText(args.input.reason, 'A reason');
  const created = newRequest(ctx, record, { kind: 'PLANNED', reason, leaveAt, returnBy });
  return requestView(ctx.services.storage, identity, created);
}

function schoolRequest(storage: Storage, identity: Identity, id: string): StoredRecord {
  const request = storage.getRecord(MOVEMENT_REQUESTS, id);
  if (!request || request.deleted || request.schoolId !== identity.schoolId) throw notFound('Request not found.');
  return request;
}

function cancelMovementRequest(_: unknown, args: { id: string }, ctx: Context) {
  const { identity } = ownStaff(ctx);
  const { storage } = ctx.services;
  const request = schoolRequest(storage, identity, args.id);
  if (request.data.staffId !== identity.userId) throw forbidden('You can withdraw only your own requests.');
  if (request.data.status !== 'PENDING') throw badInput('Only a request that is waiting can be withdrawn.');
  const saved = saveRequest(storage, identity.schoolId, request.id, { ...request.data, status: 'CANCELLED' });
  return requestView(storage, identity, saved);
}

function reviewerName(storage: Storage, identity: Identity): string {
  if (identity.role === 'admin') return 'Admin';
  return fullName(staffOf(storage, identity.schoolId, identity.userId)) || 'Admin';
}

function reviewMovementRequest(_: unknown, args: { id: string; approve: boolean; note?: string | null }, ctx: Context) {
  const identity = requirePermission(ctx, REVIEW_KEYS);
  const { storage } = ctx.services;
  const request = schoolRequest(storage, identity, args.id);
  if (!canReview(storage, identity, request)) throw forbidden('You cannot answer your own request.');
  if (request.data.status !== 'PENDING') throw badInput('This request has already been answered or withdrawn.');
  const note = typeof args.note === 'string' && args.note.trim() ? args.note.trim() : null;
  if (note && note.length > MAX_TEXT) throw badInput('A note must be at most 1,000 characters.');
  if (!args.approve && !note) throw badInput('Say why the request is declined.');
  const status = args.approve ? 'APPROVED' : 'DECLINED';
  const saved = saveRequest(storage, identity.schoolId, request.id, {
    ...request.data,
    status,
    reviewNote: note,
    reviewedAt: new Date(schoolNow(ctx.services)).toISOString(),
    reviewedByName: reviewerName(storage, identity),
    reviewedBy: identity.userId,
  });
  const told = addNotification(storage, {
    schoolId: identity.schoolId,
    recipientId: String(request.data.staffId),
    title: args.approve ? 'Movement request approved' : 'Movement request declined',
    message: note
      ? `Your movement request was ${status.toLowerCase()}: "${note}"`
      : 'Your movement request was approved.',
    type: 'ALERT',
    channel: 'IN_APP',
    entity: { model: 'MovementRequest', id: request.id },
  });
  announce(storage, String(request.data.staffId), told);
  return requestView(storage, identity, saved);
}

/** A movement the phone app recorded (tests and the demo school write them; the app is not part of this server). */
export function recordMovement(
  storage: Storage,
  schoolId: string,
  staffId: string,
  fields: { eventType: string; timestamp: string; distance?: number | null; excuseReason?: string | null },
): StoredRecord {
  return storage.saveDocument(MOVEMENT_LOGS, newId(), schoolId, {
    staffId,
    date: fields.timestamp.slice(0, 10),
    eventType: fields.eventType,
    timestamp: fields.timestamp,
    location: null,
    distance: fields.distance ?? null,
    duringSchoolHours: true,
    action: null,
    excuseReason: fields.excuseReason ?? null,
    reasonAddedAt: null,
    approvalRequest: null,
    notes: null,
  });
}

/** The test control's movement: a live staff member, an event type and a time; answers the entry's id or an error text. */
export function recordPhoneMovement(storage: Storage, body: unknown): { id: string } | { error: string } {
  const b = (body ?? {}) as { staffId?: unknown; eventType?: unknown; timestamp?: unknown; distance?: unknown };
  const staffId = typeof b.staffId === 'string' ? b.staffId : '';
  const staff = ['teachers', 'non_teaching_staff']
    .map((collection) => (staffId ? storage.getRecord(collection, staffId) : null))
    .find((r) => r && !r.deleted && r.schoolId);
  if (!staff) return { error: 'Send {"staffId": "…"} of a staff member.' };
  const eventType = typeof b.eventType === 'string' && /^[A-Z_]{1,40}$/.test(b.eventType) ? b.eventType : null;
  if (!eventType) return { error: 'eventType must be a word such as EARLY_EXIT.' };
  const ms = typeof b.timestamp === 'string' ? Date.parse(b.timestamp) : NaN;
  if (Number.isNaN(ms)) return { error: 'timestamp must be a date and time.' };
  const distance = typeof b.distance === 'number' && Number.isFinite(b.distance) ? b.distance : null;
  const entry = recordMovement(storage, staff.schoolId!, staff.id, {
    eventType,
    timestamp: new Date(ms).toISOString(),
    distance,
  });
  return { id: entry.id };
}

export function movementsModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { getStaffMovementLogs, getSchoolMovementLogs, myMovementRequests, schoolMovementRequests },
      Mutation: { setMovementReason, requestMovementPermission, cancelMovementRequest, reviewMovementRequest },
    },
  };
}
