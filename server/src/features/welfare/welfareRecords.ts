/**
 * What the two welfare desks keep and how each value is checked: sick-bay visits and support
 * requests. Both stay on the server (a visit is a health record): they are not synced stores, and
 * saving one announces nothing to the school's sockets.
 */
import type { SupportAssignee } from '../../graphql/generated/resolvers.js';
import type { Storage, StoredRecord } from '../../storage/db.js';

export const HEALTH_VISITS = 'health_visits';
export const SUPPORT_REQUESTS = 'support_requests';

export const VISIT_OUTCOMES = ['RESTING', 'RETURNED_TO_CLASS', 'SENT_HOME', 'REFERRED', 'OTHER'] as const;
export const SUPPORT_CATEGORIES = ['REPAIRS', 'SUPPLIES', 'IT', 'CLEANING', 'ERRAND', 'EVENT_SETUP', 'OTHER'] as const;
export const SUPPORT_PRIORITIES = ['LOW', 'NORMAL', 'HIGH', 'URGENT'] as const;
export const SUPPORT_STATUSES = ['OPEN', 'IN_PROGRESS', 'DONE', 'CANCELLED'] as const;
/** Statuses that end a request: reaching one stamps when it ended. */
export const ENDED_STATUSES: readonly string[] = ['DONE', 'CANCELLED'];

const MAX_TEXT = 500;
const MAX_RICH_TEXT = 20_000;

type Data = Record<string, unknown>;

const has = (input: Data, field: string) => Object.hasOwn(input, field) && input[field] !== undefined;

/** A short text field: trimmed, null when blank; refused when longer than `max`. */
function shortText(value: unknown, label: string, max = MAX_TEXT): string | null {
  if (value == null) return null;
  const kept = String(value).trim();
  if (kept.length > max) throw new RangeError(`${label} is too long.`);
  return kept || null;
}

function required(value: unknown, message: string): string {
  const kept = shortText(value, message);
  if (!kept) throw new RangeError(message);
  return kept;
}

function oneOf(value: unknown, allowed: readonly string[], what: string): string {
  if (!allowed.includes(String(value))) throw new RangeError(`Unknown ${what} "${String(value).slice(0, 40)}".`);
  return String(value);
}

/**
 * The visit fields present in `input` in the shape kept; the patient is not among them (it is
 * chosen once, at creation). Throws a RangeError with the user's message on a value not kept.
 */
export function visitChanges(input: Data): Data {
  const out: Data = {};
  if (has(input, 'complaint')) out.complaint = required(input.complaint, 'Describe the complaint.');
  if (has(input, 'visitedAt')) {
    const at = Date.parse(String(input.visitedAt));
    if (Number.isNaN(at)) throw new RangeError('The time of the visit is not a valid date.');
    out.visitedAt = new Date(at).toISOString();
  }
  if (has(input, 'temperature')) {
    const t = input.temperature;
    if (t === null || t === '') out.temperature = null;
    else if (typeof t !== 'number' || !Number.isFinite(t)) throw new RangeError('The temperature must be a number.');
    else out.temperature = t;
  }
  for (const [field, label] of [
    ['treatment', 'The treatment'],
    ['medication', 'The medication'],
  ] as const)
    if (has(input, field)) out[field] = shortText(input[field], label, 2000);
  if (has(input, 'outcome')) out.outcome = oneOf(input.outcome, VISIT_OUTCOMES, 'outcome');
  if (has(input, 'guardianNotified')) out.guardianNotified = input.guardianNotified === true;
  if (has(input, 'notes')) out.notes = shortText(input.notes, 'The notes', MAX_RICH_TEXT);
  return out;
}

/**
 * The request fields present in `input` in the shape kept, the assignee left as sent (the caller
 * checks it against the school's staff). Throws a RangeError as `visitChanges` does.
 */
export function requestChanges(input: Data): Data {
  const out: Data = {};
  if (has(input, 'title')) out.title = required(input.title, 'Say what is needed.');
  if (has(input, 'description')) out.description = shortText(input.description, 'The details', MAX_RICH_TEXT);
  if (has(input, 'category')) out.category = oneOf(input.category, SUPPORT_CATEGORIES, 'category');
  if (has(input, 'priority')) out.priority = oneOf(input.priority, SUPPORT_PRIORITIES, 'priority');
  if (has(input, 'status')) out.status = oneOf(input.status, SUPPORT_STATUSES, 'status');
  if (has(input, 'location')) out.location = shortText(input.location, 'The place');
  if (has(input, 'requestedFor')) out.requestedFor = shortText(input.requestedFor, 'Who asked');
  if (has(input, 'resolution')) out.resolution = shortText(input.resolution, 'How it ended', 2000);
  return out;
}

/**
 * When a request ended, given the status it had and the one it gets: stamped `now` on reaching
 * DONE or CANCELLED, kept while it stays ended, cleared when it is opened again.
 */
export function resolvedAtOf(before: Data | null, status: string, now: string): string | null {
  if (!ENDED_STATUSES.includes(status)) return null;
  const wasEnded = before != null && ENDED_STATUSES.includes(String(before.status));
  return wasEnded && typeof before.resolvedAt === 'string' ? before.resolvedAt : now;
}

/** A live record of the school in a collection, or null. */
export function liveOf(storage: Storage, collection: string, schoolId: string, id: string): StoredRecord | null {
  const found = storage.getRecord(collection, id);
  return found && !found.deleted && found.schoolId === schoolId ? found : null;
}

const str = (value: unknown) => (typeof value === 'string' ? value : null);

/** A visit as the desk reads it. */
export function visitAnswer(record: StoredRecord) {
  const d = record.data;
  return {
    id: record.id,
    patientType: str(d.patientType) ?? 'STUDENT',
    patientId: str(d.patientId),
    patientName: str(d.patientName) ?? '',
    classLabel: str(d.classLabel),
    visitedAt: str(d.visitedAt),
    complaint: str(d.complaint) ?? '',
    temperature: typeof d.temperature === 'number' ? d.temperature : null,
    treatment: str(d.treatment),
    medication: str(d.medication),
    outcome: str(d.outcome) ?? 'RESTING',
    guardianNotified: d.guardianNotified === true,
    notes: str(d.notes),
    recordedByName: str(d.recordedByName),
  };
}

/** A request as the desk reads it. */
export function requestAnswer(record: StoredRecord) {
  const d = record.data;
  return {
    id: record.id,
    title: str(d.title) ?? '',
    description: str(d.description),
    category: str(d.category) ?? 'OTHER',
    priority: str(d.priority) ?? 'NORMAL',
    location: str(d.location),
    requestedFor: str(d.requestedFor),
    status: str(d.status) ?? 'OPEN',
    // Kept whole by the save, which takes only a member of the school's staff.
    assignedTo: (d.assignedTo as SupportAssignee | null) ?? null,
    resolution: str(d.resolution),
    resolvedAt: str(d.resolvedAt),
    loggedByName: str(d.loggedByName),
    createdAt: str(d.createdAt),
  };
}
