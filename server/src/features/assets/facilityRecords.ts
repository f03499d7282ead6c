/**
 * The facility record as the administrator writes it, by operation or by push: which fields are
 * theirs, how each is kept, and the one rule across records (one facility of a name per school).
 * Weekly availability and fixed bookings are written by the timetable review, never by these.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';

export const FACILITIES = 'facilities';

/** What the administrator sets of a facility; the school is the token's, the rest the server's. */
export const FACILITY_WRITABLE = [
  'name',
  'description',
  'type',
  'category',
  'capacity',
  'location',
  'group',
  'status',
  'isAvailable',
  'shared',
  'features',
  'images',
  'lessonRestricted',
  'lessonWindows',
] as const;

export const FACILITY_STATUSES = ['AVAILABLE', 'IN_USE', 'UNDER_MAINTENANCE', 'UNAVAILABLE', 'CLOSE', 'OPERATIONAL'];

type Data = Record<string, unknown>;

const TEXT_FIELDS = ['description', 'type', 'category', 'location', 'group'] as const;
const FLAG_FIELDS = ['isAvailable', 'shared', 'lessonRestricted'] as const;
const LIST_FIELDS = ['features', 'images'] as const;

/** Trimmed words of a list, each once, in first-seen order. */
function wordList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  for (const item of value) {
    const word = typeof item === 'string' ? item.trim() : '';
    if (word) seen.add(word);
  }
  return [...seen];
}

/**
 * The writable fields present in `input`, put into the shape the store keeps (texts trimmed,
 * flags as booleans, lists of words); fields not sent stay out, so an update changes only those.
 * Throws a RangeError with the user's message on a value that cannot be kept.
 */
export function facilityChanges(input: Data): Data {
  const out: Data = {};
  const has = (field: string) => Object.prototype.hasOwnProperty.call(input, field) && input[field] !== undefined;
  if (has('name')) {
    const name = typeof input.name === 'string' ? input.name.trim() : '';
    if (!name) throw new RangeError('Facility name is required.');
    out.name = name;
  }
  for (const field of TEXT_FIELDS) {
    if (has(field)) out[field] = input[field] == null ? null : String(input[field]).trim() || null;
  }
  if (has('capacity')) {
    const capacity = input.capacity;
    if (capacity === null || capacity === '') out.capacity = null;
    else if (typeof capacity !== 'number' || !Number.isInteger(capacity) || capacity < 0)
      throw new RangeError('Capacity must be a whole number, 0 or more.');
    else out.capacity = capacity;
  }
  if (has('status')) {
    if (!FACILITY_STATUSES.includes(String(input.status))) throw new RangeError(`Unknown facility status.`);
    out.status = input.status;
  }
  for (const field of FLAG_FIELDS) if (has(field)) out[field] = input[field] === true || input[field] === 1;
  for (const field of LIST_FIELDS) if (has(field)) out[field] = wordList(input[field]);
  if (has('lessonWindows')) out.lessonWindows = Array.isArray(input.lessonWindows) ? input.lessonWindows : [];
  return out;
}

const sameName = (a: unknown, b: string) => typeof a === 'string' && a.trim().toLowerCase() === b.toLowerCase();

/** Why the name cannot be used for this facility of the school (another has it), or null. */
export function duplicateNameProblem(storage: Storage, schoolId: string, name: string, selfId: string | null) {
  const taken = storage
    .listLive({ collection: FACILITIES, schoolId, where: [], offset: 0, limit: 100_000 })
    .items.some((other) => other.id !== selfId && sameName(other.data.name, name));
  return taken ? `A facility named "${name}" already exists.` : null;
}

/** The facility as `createFacility` and `updateFacility` answer it. */
export function facilityProfile(record: StoredRecord) {
  const d = record.data;
  return {
    id: record.id,
    name: d.name,
    description: d.description ?? null,
    type: d.type ?? null,
    capacity: typeof d.capacity === 'number' ? d.capacity : null,
    location: d.location ?? null,
    group: d.group ?? null,
    status: d.status ?? 'AVAILABLE',
    isAvailable: d.isAvailable !== false,
    shared: d.shared === true,
    features: wordList(d.features),
    images: wordList(d.images),
  };
}

/** The school a facility record names, whatever form the reference takes. */
export const schoolOf = (data: Data): string | null => refId(data.school) ?? refId(data.schoolId);
