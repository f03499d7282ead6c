/**
 * The hostel: wards, rooms and the students' beds, for the administrator and for staff holding
 * MANAGE_HOSTEL. Creating wards and rooms, allocating and vacating run here; the administrator's
 * computer keeps the three stores and may push wards, rooms (their photos among them) and
 * allocations, which meet the same rules. A room's status and occupancy and an allocation's dates
 * are the server's. The school is always the token's.
 */
import type { Context, Identity } from '../../graphql/context.js';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage } from '../../storage/db.js';
import type { PushRule } from '../../sync/pushRules.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { requirePermission } from '../permissions/index.js';
import { localMoment, schoolNow, schoolTimeZone } from '../../shared/schoolDay.js';
import {
  ACTIVE,
  ALLOCATIONS,
  ROOMS,
  ROOM_WRITABLE,
  VACATED,
  WARDS,
  WARD_WRITABLE,
  activeAllocations,
  allocationProblem,
  capacityOf,
  liveOf,
  liveWhere,
  newAllocation,
  roomChanges,
  settleRoom,
  settledRoomStatus,
  wardChanges,
} from './hostelRecords.js';
import { allocationRow, hostelRowTypeDefs, hostelStats, roomRow, roomRows, wardRows } from './hostelRows.js';

const typeDefs = `
${hostelRowTypeDefs}
"The school is taken from the sign-in; a school named here is not used."
input CreateWardInput { school: ID, name: String!, sex: String, description: String }
input CreateRoomInput { school: ID, ward: ID!, roomNumber: String!, floor: String, capacity: Int }
"Only the fields sent change; the status follows the room's beds."
input UpdateRoomInput { id: ID!, roomNumber: String, floor: String, capacity: Int, notes: String, images: [String!] }
input AllocateRoomInput { school: ID, room: ID!, student: ID!, notes: String }
input VacateRoomInput { id: ID! }
input WardQueryInput { school: ID, status: String, limit: Int }
input RoomQueryInput { school: ID, ward: ID, status: String, limit: Int }
input RoomAllocationQueryInput { school: ID, ward: ID, room: ID, student: ID, status: String, limit: Int }
extend type Query {
  hostelStats(schoolId: ID): HostelStats!
  wards(input: WardQueryInput!): HostelWardPage!
  rooms(input: RoomQueryInput!): HostelRoomPage!
  roomAllocations(input: RoomAllocationQueryInput!): HostelAllocationPage!
}
extend type Mutation {
  createWard(input: CreateWardInput!): HostelWard!
  createRoom(input: CreateRoomInput!): HostelRoom!
  updateRoom(input: UpdateRoomInput!): HostelRoom!
  allocateRoom(input: AllocateRoomInput!): HostelAllocation!
  vacateRoom(input: VacateRoomInput!): HostelAllocation!
}
`;

type Data = Record<string, unknown>;

export const HOSTEL_KEYS = ['MANAGE_HOSTEL'] as const;
const MAX_LIST = 500;

const hostelKeeper = (ctx: Context): Identity => requirePermission(ctx, HOSTEL_KEYS);

/** The changes a value maker gives, a refusal of the user's input told as it is. */
function checked(make: (input: Data) => Data, input: Data): Data {
  try {
    return make(input);
  } catch (err) {
    if (err instanceof RangeError) throw badInput(err.message);
    throw err;
  }
}

function limitOf(input: Data): number {
  const limit = input.limit == null ? 100 : Number(input.limit);
  if (!Number.isInteger(limit) || limit < 1) throw badInput('limit must be a positive whole number.');
  return Math.min(limit, MAX_LIST);
}

const page = <T>(rows: T[], input: Data) => ({ items: rows.slice(0, limitOf(input)), total: rows.length });

const sessionOf = (storage: Storage, schoolId: string) =>
  refId(storage.getRecord('schools', schoolId)?.data.session) ?? null;

function createWard(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = hostelKeeper(ctx);
  const values = checked(wardChanges, { name: input.name, sex: input.sex ?? 'MIXED', description: input.description });
  const saved = saveDocument(ctx.services, {
    collection: WARDS,
    schoolId,
    data: { status: 'ACTIVE', ...values, schoolId, school: { id: schoolId } },
  });
  return wardRows(ctx.services.storage, schoolId, [saved])[0];
}

function createRoom(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = hostelKeeper(ctx);
  const { storage } = ctx.services;
  const values = checked(roomChanges, {
    ward: input.ward,
    roomNumber: input.roomNumber,
    floor: input.floor,
    capacity: input.capacity ?? 4,
  });
  return storage.transaction(() => {
    const ward = liveOf(storage, WARDS, schoolId, values.ward);
    if (!ward) throw notFound('No ward of your hostel has that id.');
    const saved = saveDocument(ctx.services, {
      collection: ROOMS,
      schoolId,
      data: {
        sex: ward.data.sex ?? 'MIXED',
        images: [],
        ...values,
        status: 'AVAILABLE',
        schoolId,
        school: { id: schoolId },
      },
    });
    return roomRow(storage, schoolId, saved, 0);
  });
}

function updateRoom(_: unknown, { input }: { input: Data & { id: string } }, ctx: Context) {
  const { schoolId } = hostelKeeper(ctx);
  const { storage } = ctx.services;
  const { id, ...fields } = input;
  const values = checked(roomChanges, fields);
  return storage.transaction(() => {
    const stored = liveOf(storage, ROOMS, schoolId, id);
    if (!stored) throw notFound('No room of your hostel has that id.');
    const next = { ...stored.data, ...values };
    const occupancy = activeAllocations(storage, schoolId, { room: stored.id }).length;
    next.status = settledRoomStatus(next.status, occupancy, capacityOf(next));
    const saved = saveDocument(ctx.services, { collection: ROOMS, schoolId, id: stored.id, data: next });
    return roomRow(storage, schoolId, saved, occupancy);
  });
}

function allocateRoom(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = hostelKeeper(ctx);
  const { storage } = ctx.services;
  const studentId = typeof input.student === 'string' ? input.student.trim() : '';
  return storage.transaction(() => {
    const room = liveOf(storage, ROOMS, schoolId, input.room);
    const problem = allocationProblem(storage, schoolId, room, studentId);
    if (problem) throw coded(problem.code, problem.message);
    const notes = typeof input.notes === 'string' ? input.notes.trim() || null : null;
    const saved = saveDocument(ctx.services, {
      collection: ALLOCATIONS,
      schoolId,
      data: { ...newAllocation(schoolId, room!, studentId, sessionOf(storage, schoolId)), notes },
    });
    settleRoom(storage, room!);
    ctx.services.bus.publish({ schoolId, collections: [ROOMS] });
    return allocationRow(storage, schoolId, saved);
  });
}

function vacateRoom(_: unknown, { input }: { input: { id: string } }, ctx: Context) {
  const { schoolId } = hostelKeeper(ctx);
  const { storage } = ctx.services;
  return storage.transaction(() => {
    const stored = liveOf(storage, ALLOCATIONS, schoolId, input.id);
    if (!stored) throw notFound('No allocation of your hostel has that id.');
    if ((stored.data.status ?? ACTIVE) !== ACTIVE) throw coded('CONFLICT', 'This bed has already been vacated.');
    const saved = saveDocument(ctx.services, {
      collection: ALLOCATIONS,
      schoolId,
      id: stored.id,
      data: { ...stored.data, status: VACATED, dateVacated: new Date().toISOString() },
    });
    const room = liveOf(storage, ROOMS, schoolId, stored.data.room ?? stored.data.roomId);
    if (room) {
      settleRoom(storage, room);
      ctx.services.bus.publish({ schoolId, collections: [ROOMS] });
    }
    return allocationRow(storage, schoolId, saved);
  });
}

const statusMatches = (input: Data) => (status: unknown) =>
  typeof input.status !== 'string' || !input.status || status === input.status;

function wards(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = hostelKeeper(ctx);
  const rows = wardRows(ctx.services.storage, schoolId, liveWhere(ctx.services.storage, WARDS, schoolId));
  return page(
    rows.filter((row) => statusMatches(input)(row.status)),
    input,
  );
}

function rooms(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = hostelKeeper(ctx);
  const { storage } = ctx.services;
  const ward = refId(input.ward);
  const rows = roomRows(storage, schoolId, liveWhere(storage, ROOMS, schoolId, { ward }));
  return page(
    rows.filter((row) => statusMatches(input)(row.status)),
    input,
  );
}

function roomAllocations(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = hostelKeeper(ctx);
  const { storage } = ctx.services;
  const refs = { ward: refId(input.ward), room: refId(input.room), student: refId(input.student) };
  const rows = liveWhere(storage, ALLOCATIONS, schoolId, refs)
    .filter((allocation) => statusMatches(input)(allocation.data.status ?? ACTIVE))
    .map((allocation) => allocationRow(storage, schoolId, allocation))
    .sort((a, b) => String(b.dateAllocated ?? '').localeCompare(String(a.dateAllocated ?? '')));
  return page(rows, input);
}

function stats(_: unknown, __: unknown, ctx: Context) {
  const { schoolId } = hostelKeeper(ctx);
  const { storage } = ctx.services;
  const today = localMoment(schoolNow(ctx.services), schoolTimeZone(storage, schoolId)).dateKey;
  return hostelStats(storage, schoolId, today);
}

const onlyAdministrator = (role: string) => (role === 'admin' ? null : 'Only the administrator keeps the hostel.');

/** The writable fields of a push, in the shape the store keeps; a RangeError's message is the refusal. */
function pushedValues(make: (input: Data) => Data, data: Data, writable: readonly string[]): Data | string {
  try {
    return make(Object.fromEntries(Object.entries(data).filter(([field]) => writable.includes(field))));
  } catch (err) {
    if (err instanceof RangeError) return err.message;
    throw err;
  }
}

/** Replaces the record to be stored with `next`, in the token's school. */
function storeAs(record: Data, next: Data, schoolId: string) {
  for (const field of Object.keys(record)) delete record[field];
  Object.assign(record, next, { schoolId, school: { id: schoolId } });
}

const wardPushRule: PushRule = {
  schoolFromToken: true,
  validate: ({ identity, operation, data, stored, record, storage }) => {
    const refused = onlyAdministrator(identity.role);
    if (refused) return refused;
    if (operation === 'delete')
      return stored && liveWhere(storage, ROOMS, identity.schoolId, { ward: stored.id }).length > 0
        ? 'A ward with rooms cannot be deleted.'
        : null;
    const values = pushedValues(wardChanges, data, WARD_WRITABLE);
    if (typeof values === 'string') return values;
    const next = { ...(stored ? stored.data : { sex: 'MIXED', status: 'ACTIVE' }), ...values };
    if (typeof next.name !== 'string' || !next.name.trim()) return 'Ward name is required.';
    storeAs(record, next, identity.schoolId);
    return null;
  },
};

const roomPushRule: PushRule = {
  schoolFromToken: true,
  validate: ({ identity, operation, data, stored, record, storage }) => {
    const refused = onlyAdministrator(identity.role);
    if (refused) return refused;
    const schoolId = identity.schoolId;
    if (operation === 'delete')
      return stored && activeAllocations(storage, schoolId, { room: stored.id }).length > 0
        ? 'A room with students in it cannot be deleted.'
        : null;
    const values = pushedValues(roomChanges, data, ROOM_WRITABLE);
    if (typeof values === 'string') return values;
    const next: Data = { ...(stored ? stored.data : { capacity: 4, sex: 'MIXED', images: [] }), ...values };
    if (typeof next.roomNumber !== 'string' || !next.roomNumber.trim()) return 'Room number is required.';
    if (!liveOf(storage, WARDS, schoolId, next.ward)) return 'No ward of your hostel has that id.';
    const occupancy = stored ? activeAllocations(storage, schoolId, { room: stored.id }).length : 0;
    next.status = settledRoomStatus(stored?.data.status ?? 'AVAILABLE', occupancy, capacityOf(next));
    storeAs(record, next, schoolId);
    return null;
  },
};

const allocationPushRule: PushRule = {
  schoolFromToken: true,
  validate: ({ identity, operation, data, stored, record, storage }) => {
    const refused = onlyAdministrator(identity.role);
    if (refused) return refused;
    if (operation === 'delete') return 'A bed is freed by vacating it, not by deleting the allocation.';
    const schoolId = identity.schoolId;
    const notes = typeof data.notes === 'string' ? data.notes.trim() || null : (stored?.data.notes ?? null);
    if (stored) {
      // Only the notes are the administrator's once a bed is given; room, student, dates and status stay.
      storeAs(record, { ...stored.data, notes }, schoolId);
      return null;
    }
    const room = liveOf(storage, ROOMS, schoolId, data.room);
    const studentId = refId(data.student);
    const problem = allocationProblem(storage, schoolId, room, studentId);
    if (problem) return problem.message;
    storeAs(record, { ...newAllocation(schoolId, room!, studentId!, sessionOf(storage, schoolId)), notes }, schoolId);
    return null;
  },
  // The new bed may fill its room.
  afterCreate: (services, identity, id) => {
    const { storage } = services;
    const allocation = liveOf(storage, ALLOCATIONS, identity.schoolId, id);
    const room = allocation && liveOf(storage, ROOMS, identity.schoolId, allocation.data.room);
    if (room) settleRoom(storage, room);
  },
};

/** The hostel's operations and the push rules of its stores. */
export function hostelModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { hostelStats: stats, wards, rooms, roomAllocations },
      Mutation: { createWard, createRoom, updateRoom, allocateRoom, vacateRoom },
    },
    pushRules: {
      wards: wardPushRule,
      rooms: roomPushRule,
      room_allocations: allocationPushRule,
      // A ward's duties and activities name a ward and staff of the school, of the right kind.
      duty_rosters: { refs: { ward: 'wards', staff: ['teachers', 'non_teaching_staff'] } },
      activity_schedules: { refs: { ward: 'wards', conductedBy: ['teachers', 'non_teaching_staff'] } },
    },
  };
}
