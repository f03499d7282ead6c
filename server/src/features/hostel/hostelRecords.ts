/**
 * The hostel's records as the server keeps them: wards, their rooms and the students' allocations
 * to beds. What the administrator writes of each (by operation or by push), how a room's status
 * follows its beds, and why an allocation may not be made.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';

export const WARDS = 'wards';
export const ROOMS = 'rooms';
export const ALLOCATIONS = 'room_allocations';

export const WARD_SEXES = ['MALE', 'FEMALE', 'MIXED'] as const;
export const WARD_STATUSES = ['ACTIVE', 'CLOSED'] as const;
export const ROOM_STATUSES = ['AVAILABLE', 'FULL', 'UNDER_MAINTENANCE', 'CLOSED'] as const;
export const ACTIVE = 'ACTIVE';
export const VACATED = 'VACATED';

/** What the administrator sets of a ward; the school is the token's. */
export const WARD_WRITABLE = ['name', 'sex', 'warden', 'assistantWardens', 'description', 'status'] as const;
/** What the administrator sets of a room; its status follows its beds and is the server's. */
export const ROOM_WRITABLE = ['ward', 'roomNumber', 'floor', 'capacity', 'sex', 'notes', 'images'] as const;

type Data = Record<string, unknown>;

const has = (input: Data, field: string) =>
  Object.prototype.hasOwnProperty.call(input, field) && input[field] !== undefined;

const text = (value: unknown): string | null => (value == null ? null : String(value).trim() || null);

function oneOf<T extends string>(value: unknown, allowed: readonly T[], what: string): T {
  const upper = String(value ?? '')
    .trim()
    .toUpperCase();
  if (!(allowed as readonly string[]).includes(upper)) throw new RangeError(`Unknown ${what}.`);
  return upper as T;
}

/** Picture addresses of a list, each once, in first-seen order. */
export function addressList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  for (const item of value) {
    const address = typeof item === 'string' ? item.trim() : '';
    if (address) seen.add(address);
  }
  return [...seen];
}

/**
 * The ward fields present in `input`, in the shape the store keeps; fields not sent stay out.
 * Throws a RangeError with the user's message on a value that cannot be kept.
 */
export function wardChanges(input: Data): Data {
  const out: Data = {};
  if (has(input, 'name')) {
    const name = text(input.name);
    if (!name) throw new RangeError('Ward name is required.');
    out.name = name;
  }
  if (has(input, 'sex')) out.sex = oneOf(input.sex ?? 'MIXED', WARD_SEXES, 'ward occupancy');
  if (has(input, 'status')) out.status = oneOf(input.status ?? 'ACTIVE', WARD_STATUSES, 'ward status');
  if (has(input, 'description')) out.description = text(input.description);
  if (has(input, 'warden')) {
    const warden = refId(input.warden);
    out.warden = warden ? { id: warden } : null;
  }
  if (has(input, 'assistantWardens')) {
    const ids = Array.isArray(input.assistantWardens) ? input.assistantWardens.map(refId).filter(Boolean) : [];
    out.assistantWardens = [...new Set(ids)].map((id) => ({ id }));
  }
  return out;
}

/**
 * The room fields present in `input`, in the shape the store keeps; fields not sent stay out.
 * Throws a RangeError with the user's message on a value that cannot be kept.
 */
export function roomChanges(input: Data): Data {
  const out: Data = {};
  if (has(input, 'roomNumber')) {
    const roomNumber = text(input.roomNumber);
    if (!roomNumber) throw new RangeError('Room number is required.');
    out.roomNumber = roomNumber;
  }
  if (has(input, 'ward')) {
    const ward = refId(input.ward);
    if (!ward) throw new RangeError('A room belongs to a ward.');
    out.ward = { id: ward };
  }
  if (has(input, 'capacity')) {
    const capacity = input.capacity;
    if (typeof capacity !== 'number' || !Number.isInteger(capacity) || capacity < 1)
      throw new RangeError('Capacity must be a whole number of beds, 1 or more.');
    out.capacity = capacity;
  }
  if (has(input, 'floor')) out.floor = text(input.floor);
  if (has(input, 'notes')) out.notes = text(input.notes);
  if (has(input, 'sex')) out.sex = oneOf(input.sex ?? 'MIXED', WARD_SEXES, 'room occupancy');
  if (has(input, 'images')) out.images = addressList(input.images);
  return out;
}

/** A record of the school that is not deleted, or null. */
export function liveOf(storage: Storage, collection: string, schoolId: string, id: unknown): StoredRecord | null {
  const key = refId(id);
  const record = key ? storage.getRecord(collection, key) : null;
  return record && !record.deleted && record.schoolId === schoolId ? record : null;
}

/** The live records of a collection in the school, narrowed by reference fields (`ward`, `room`…). */
export function liveWhere(
  storage: Storage,
  collection: string,
  schoolId: string,
  refs: Readonly<Record<string, string | null | undefined>> = {},
): StoredRecord[] {
  const where = Object.entries(refs)
    .filter(([, value]) => value)
    .map(([field, value]) => ({ paths: [`$.${field}.id`, `$.${field}`, `$.${field}Id`], value }));
  return storage.listLive({ collection, schoolId, where, offset: 0, limit: 100_000 }).items;
}

export const isActive = (allocation: StoredRecord) => (allocation.data.status ?? ACTIVE) === ACTIVE;

/** The ACTIVE allocations of the school, narrowed by reference fields. */
export const activeAllocations = (
  storage: Storage,
  schoolId: string,
  refs: Readonly<Record<string, string | null | undefined>> = {},
) => liveWhere(storage, ALLOCATIONS, schoolId, refs).filter(isActive);

export const capacityOf = (room: StoredRecord | Data): number => {
  const data = 'data' in room && room.data && typeof room.data === 'object' ? (room.data as Data) : (room as Data);
  return typeof data.capacity === 'number' ? data.capacity : 4;
};

/**
 * A room's status once its beds are counted: an open room at capacity is FULL, a FULL one with a
 * bed free is AVAILABLE again; a room under maintenance or closed stays as it is.
 */
export function settledRoomStatus(status: unknown, occupancy: number, capacity: number): string {
  const current = typeof status === 'string' && status ? status : 'AVAILABLE';
  if (current === 'AVAILABLE' && occupancy >= capacity) return 'FULL';
  if (current === 'FULL' && occupancy < capacity) return 'AVAILABLE';
  return current;
}

/** Stores the room's status as its ACTIVE allocations now make it, when that changes it. */
export function settleRoom(storage: Storage, room: StoredRecord): void {
  const occupancy = activeAllocations(storage, room.schoolId!, { room: room.id }).length;
  const status = settledRoomStatus(room.data.status, occupancy, capacityOf(room));
  if (status !== room.data.status) storage.saveDocument(ROOMS, room.id, room.schoolId!, { ...room.data, status });
}

/**
 * Why `studentId` may not be given a bed in `room`, or null: a room that is not open or is full, a
 * student the school does not have, a student who already sleeps somewhere.
 */
export function allocationProblem(
  storage: Storage,
  schoolId: string,
  room: StoredRecord | null,
  studentId: unknown,
): { code: 'NOT_FOUND' | 'CONFLICT'; message: string } | null {
  if (!room) return { code: 'NOT_FOUND', message: 'No room of your hostel has that id.' };
  const student = liveOf(storage, 'students', schoolId, studentId);
  if (!student) return { code: 'NOT_FOUND', message: 'No student of your school has that id.' };
  const occupancy = activeAllocations(storage, schoolId, { room: room.id }).length;
  const status = room.data.status ?? 'AVAILABLE';
  if (status === 'FULL' || (status === 'AVAILABLE' && occupancy >= capacityOf(room)))
    return { code: 'CONFLICT', message: `Room ${String(room.data.roomNumber ?? '')} is full.` };
  if (status !== 'AVAILABLE')
    return { code: 'CONFLICT', message: `Room ${String(room.data.roomNumber ?? '')} is not open for allocation.` };
  const existing = activeAllocations(storage, schoolId, { student: student.id })[0];
  if (existing) {
    const other = liveOf(storage, ROOMS, schoolId, existing.data.room ?? existing.data.roomId);
    const where = other ? ` in room ${String(other.data.roomNumber ?? '')}` : '';
    return { code: 'CONFLICT', message: `This student already has a bed${where}.` };
  }
  return null;
}

/** The allocation a new bed is stored as: ACTIVE from now, in the room's ward. */
export function newAllocation(schoolId: string, room: StoredRecord, studentId: string, sessionId: string | null) {
  return {
    schoolId,
    school: { id: schoolId },
    room: { id: room.id },
    ward: { id: refId(room.data.ward ?? room.data.wardId) },
    student: { id: studentId },
    session: sessionId ? { id: sessionId } : null,
    dateAllocated: new Date().toISOString(),
    dateVacated: null,
    status: ACTIVE,
  };
}
