/**
 * The hostel's records as its operations answer them: wards with their beds counted, rooms with
 * their occupancy, allocations with the room and the student named, and the hostel's figures.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { activeAllocations, capacityOf, liveOf, liveWhere, ROOMS, WARDS } from './hostelRecords.js';

export const hostelRowTypeDefs = `
"The hostel's figures for one school."
type HostelStats {
  totalWards: Int!, totalRooms: Int!, totalCapacity: Int!, currentOccupancy: Int!, occupancyRate: Float!,
  openMaintenanceCount: Int!, upcomingActivities: Int!, scheduledDutiesToday: Int!
}
type HostelWardRef { id: ID!, name: String }
type HostelRoomRef { id: ID!, roomNumber: String }
type HostelStudent { id: ID!, firstName: String, lastName: String, studentId: String }
"A ward with its rooms' beds counted: capacity summed, ACTIVE allocations as occupancy."
type HostelWard {
  id: ID!, name: String!, sex: String!, status: String!, description: String,
  totalRooms: Int!, totalCapacity: Int!, currentOccupancy: Int!
}
type HostelRoom {
  id: ID!, ward: HostelWardRef, roomNumber: String!, floor: String, capacity: Int!, sex: String, status: String!,
  notes: String, images: [String!]!, currentOccupancy: Int!
}
type HostelAllocation {
  id: ID!, status: String!, dateAllocated: String, dateVacated: String, notes: String,
  room: HostelRoomRef, ward: HostelWardRef, student: HostelStudent
}
type HostelWardPage { items: [HostelWard!]!, total: Int! }
type HostelRoomPage { items: [HostelRoom!]!, total: Int! }
type HostelAllocationPage { items: [HostelAllocation!]!, total: Int! }
`;

type Data = Record<string, unknown>;

const textOr = (value: unknown, fallback: string | null = null) =>
  typeof value === 'string' && value ? value : fallback;

/** How many of `records` name each id in `field`. */
function countBy(records: readonly StoredRecord[], field: string): Map<string, number> {
  const counts = new Map<string, number>();
  for (const record of records) {
    const id = refId(record.data[field] ?? record.data[`${field}Id`]);
    if (id) counts.set(id, (counts.get(id) ?? 0) + 1);
  }
  return counts;
}

/** The school's wards, each with its rooms, capacity and ACTIVE allocations counted; by name. */
export function wardRows(storage: Storage, schoolId: string, wards: readonly StoredRecord[]) {
  const rooms = liveWhere(storage, ROOMS, schoolId);
  const occupancy = countBy(activeAllocations(storage, schoolId), 'ward');
  const roomsOf = new Map<string, StoredRecord[]>();
  for (const room of rooms) {
    const ward = refId(room.data.ward ?? room.data.wardId);
    if (ward) roomsOf.set(ward, [...(roomsOf.get(ward) ?? []), room]);
  }
  return [...wards]
    .map((ward) => {
      const own = roomsOf.get(ward.id) ?? [];
      return {
        id: ward.id,
        name: textOr(ward.data.name, ''),
        sex: textOr(ward.data.sex, 'MIXED'),
        status: textOr(ward.data.status, 'ACTIVE'),
        description: textOr(ward.data.description),
        totalRooms: own.length,
        totalCapacity: own.reduce((sum, room) => sum + capacityOf(room), 0),
        currentOccupancy: occupancy.get(ward.id) ?? 0,
      };
    })
    .sort((a, b) => String(a.name).localeCompare(String(b.name)));
}

/** Rooms with their ACTIVE allocations counted; by room number, numbers in numeric order. */
export function roomRows(storage: Storage, schoolId: string, rooms: readonly StoredRecord[]) {
  const occupancy = countBy(activeAllocations(storage, schoolId), 'room');
  return [...rooms]
    .map((room) => roomRow(storage, schoolId, room, occupancy.get(room.id) ?? 0))
    .sort((a, b) => a.roomNumber.localeCompare(b.roomNumber, undefined, { numeric: true }));
}

/** One room as the operations answer it. */
export function roomRow(storage: Storage, schoolId: string, room: StoredRecord, occupancy?: number) {
  const d = room.data;
  const ward = liveOf(storage, WARDS, schoolId, d.ward ?? d.wardId);
  return {
    id: room.id,
    ward: ward ? { id: ward.id, name: textOr(ward.data.name) } : null,
    roomNumber: textOr(d.roomNumber, '') as string,
    floor: textOr(d.floor),
    capacity: capacityOf(room),
    sex: textOr(d.sex, 'MIXED'),
    status: textOr(d.status, 'AVAILABLE'),
    notes: textOr(d.notes),
    images: Array.isArray(d.images) ? d.images.filter((i): i is string => typeof i === 'string') : [],
    currentOccupancy: occupancy ?? activeAllocations(storage, schoolId, { room: room.id }).length,
  };
}

/** One allocation with its room, ward and student named (null where they are gone). */
export function allocationRow(storage: Storage, schoolId: string, allocation: StoredRecord) {
  const d = allocation.data;
  const room = liveOf(storage, ROOMS, schoolId, d.room ?? d.roomId);
  const ward = liveOf(storage, WARDS, schoolId, d.ward ?? d.wardId);
  const student = liveOf(storage, 'students', schoolId, d.student ?? d.studentId);
  const s = (student?.data ?? {}) as Data;
  return {
    id: allocation.id,
    status: textOr(d.status, 'ACTIVE'),
    dateAllocated: textOr(d.dateAllocated),
    dateVacated: textOr(d.dateVacated),
    notes: textOr(d.notes),
    room: room ? { id: room.id, roomNumber: textOr(room.data.roomNumber) } : null,
    ward: ward ? { id: ward.id, name: textOr(ward.data.name) } : null,
    student: student
      ? { id: student.id, firstName: textOr(s.firstName), lastName: textOr(s.lastName), studentId: textOr(s.studentId) }
      : null,
  };
}

const dayOf = (value: unknown) => (typeof value === 'string' ? value.slice(0, 10) : '');

/**
 * The hostel's figures: wards, rooms, beds and the students in them; maintenance issues of its
 * rooms not yet resolved; activities still to come and duties on `todayKey` (the school's date).
 */
export function hostelStats(storage: Storage, schoolId: string, todayKey: string) {
  const wards = wardRows(storage, schoolId, liveWhere(storage, WARDS, schoolId));
  const rooms = liveWhere(storage, ROOMS, schoolId);
  const roomIds = new Set(rooms.map((room) => room.id));
  const totalCapacity = rooms.reduce((sum, room) => sum + capacityOf(room), 0);
  const currentOccupancy = activeAllocations(storage, schoolId).length;
  const openMaintenanceCount = liveWhere(storage, 'maintenance_logs', schoolId).filter((log) => {
    const ref = log.data.ref as Data | null | undefined;
    const item = refId(ref) ?? refId(log.data.itemId);
    return item !== null && roomIds.has(item) && log.data.status !== 'RESOLVED';
  }).length;
  const upcomingActivities = liveWhere(storage, 'activity_schedules', schoolId).filter(
    (a) => dayOf(a.data.date) >= todayKey && (a.data.status ?? 'SCHEDULED') === 'SCHEDULED',
  ).length;
  const scheduledDutiesToday = liveWhere(storage, 'duty_rosters', schoolId).filter(
    (d) => dayOf(d.data.date) === todayKey && d.data.status !== 'CANCELLED',
  ).length;
  return {
    totalWards: wards.length,
    totalRooms: rooms.length,
    totalCapacity,
    currentOccupancy,
    occupancyRate: totalCapacity > 0 ? Math.round((currentOccupancy / totalCapacity) * 1000) / 10 : 0,
    openMaintenanceCount,
    upcomingActivities,
    scheduledDutiesToday,
  };
}
