import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { newId } from '../../../storage/ids.js';
import { localMoment } from '../../../shared/schoolDay.js';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const ALLOCATION =
  'id status dateAllocated dateVacated room { id roomNumber } student { id firstName lastName studentId }';
const Q = {
  stats: `query GetHostelStats($schoolId: ID!) { hostelStats(schoolId: $schoolId) { totalWards totalRooms
    totalCapacity currentOccupancy occupancyRate openMaintenanceCount upcomingActivities scheduledDutiesToday } }`,
  wards: `query HostelWards($input: WardQueryInput!) { wards(input: $input) { items { id name sex status totalCapacity currentOccupancy } } }`,
  rooms: `query HostelRooms($input: RoomQueryInput!) { rooms(input: $input) { items { id roomNumber floor capacity status currentOccupancy } } }`,
  allocations: `query HostelAllocations($input: RoomAllocationQueryInput!) { roomAllocations(input: $input) { items { ${ALLOCATION} } } }`,
  createWard: `mutation CreateWard($input: CreateWardInput!) { createWard(input: $input) { id name sex status } }`,
  createRoom: `mutation CreateRoom($input: CreateRoomInput!) { createRoom(input: $input) { id roomNumber capacity status } }`,
  updateRoom: `mutation UpdateRoom($input: UpdateRoomInput!) { updateRoom(input: $input) { id roomNumber floor capacity status notes images } }`,
  allocate: `mutation AllocateRoom($input: AllocateRoomInput!) { allocateRoom(input: $input) { ${ALLOCATION} } }`,
  vacate: `mutation VacateRoom($input: VacateRoomInput!) { vacateRoom(input: $input) { id status dateVacated } }`,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;

const storage = () => h.server.services.storage;
const gql = (query: string, variables: Record<string, unknown>, token = admin.token) => h.gql(query, variables, token);
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 }).items;
const roomNamed = (roomNumber: string) => live('rooms').find((r) => r.data.roomNumber === roomNumber)!;
const activeIn = (roomId: string) =>
  live('room_allocations').filter((a) => (a.data.room as { id: string }).id === roomId && a.data.status === 'ACTIVE');
/** Current students with no bed, each once. */
const freeStudents = () => {
  const boarding = new Set(
    live('room_allocations')
      .filter((a) => a.data.status === 'ACTIVE')
      .map((a) => (a.data.student as { id: string }).id),
  );
  return h.server.demo!.studentIds.filter((id) => !boarding.has(id) && !h.server.demo!.deactivatedIds.includes(id));
};
let spare: string[];
const nextStudent = () => spare.shift()!;

async function newRoom(capacity: number) {
  const ward = await gql(Q.createWard, { input: { school: schoolId, name: `Ward ${newId()}`, sex: 'MIXED' } });
  const room = await gql(Q.createRoom, {
    input: { school: schoolId, ward: ward.data.createWard.id, roomNumber: 'T1', capacity },
  });
  return { wardId: ward.data.createWard.id as string, roomId: room.data.createRoom.id as string };
}

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
  spare = freeStudents();
});
afterAll(() => h.close());

describe('the demo hostel', () => {
  it('has two wards, eight rooms, twenty boarders, this week’s duties and one open maintenance issue', async () => {
    const { data } = await gql(Q.stats, { schoolId });
    expect(data.hostelStats).toMatchObject({
      totalWards: 2,
      totalRooms: 8,
      totalCapacity: 39,
      currentOccupancy: 20,
      occupancyRate: 51.3,
      openMaintenanceCount: 1,
    });
    // A night duty in each ward on every weekday of this week, counted on the school's own date.
    const today = localMoment(Date.now(), 'Africa/Lagos');
    const rostered = live('duty_rosters').some((d) => d.data.date === today.dateKey);
    expect(data.hostelStats.scheduledDutiesToday).toBe(rostered ? 2 : 0);
    const wards = (await gql(Q.wards, { input: { school: schoolId, limit: 100 } })).data.wards.items;
    expect(wards.map((w: { name: string; sex: string }) => [w.name, w.sex])).toEqual([
      ['Grace House', 'FEMALE'],
      ['Unity House', 'MALE'],
    ]);
    const rooms = (await gql(Q.rooms, { input: { school: schoolId, ward: wards[0].id, limit: 200 } })).data.rooms.items;
    expect(rooms.map((r: { roomNumber: string; status: string }) => `${r.roomNumber} ${r.status}`)).toEqual([
      'G1 FULL',
      'G2 AVAILABLE',
      'G3 AVAILABLE',
      'G4 AVAILABLE',
    ]);
  });
});

describe('allocating and vacating', () => {
  it('fills a room to FULL at capacity, lists the beds, and opens it again on vacate', async () => {
    const { wardId, roomId } = await newRoom(2);
    const first = await gql(Q.allocate, { input: { school: schoolId, room: roomId, student: ` ${nextStudent()} ` } });
    expect(first.errors).toBeUndefined();
    expect(first.data.allocateRoom).toMatchObject({ status: 'ACTIVE', room: { id: roomId, roomNumber: 'T1' } });
    expect(storage().getRecord('rooms', roomId)!.data.status).toBe('AVAILABLE');
    await gql(Q.allocate, { input: { school: schoolId, room: roomId, student: nextStudent() } });
    expect(storage().getRecord('rooms', roomId)!.data.status).toBe('FULL');

    const listed = await gql(Q.allocations, {
      input: { school: schoolId, ward: wardId, status: 'ACTIVE', limit: 500 },
    });
    expect(listed.data.roomAllocations.items).toHaveLength(2);
    const ward = (await gql(Q.wards, { input: { school: schoolId } })).data.wards.items.find(
      (w: { id: string }) => w.id === wardId,
    );
    expect(ward).toMatchObject({ totalCapacity: 2, currentOccupancy: 2 });

    const vacated = await gql(Q.vacate, { input: { id: first.data.allocateRoom.id } });
    expect(vacated.data.vacateRoom).toMatchObject({ status: 'VACATED', dateVacated: expect.any(String) });
    expect(storage().getRecord('rooms', roomId)!.data.status).toBe('AVAILABLE');
    const again = await gql(Q.vacate, { input: { id: first.data.allocateRoom.id } });
    expect(codeOf(again)).toBe('CONFLICT');
  });

  it.each([
    ['a full room', () => roomNamed('G1').id, () => nextStudent(), 'CONFLICT', /is full/],
    ['a room under maintenance', () => roomNamed('B4').id, () => nextStudent(), 'CONFLICT', /not open/],
    ['a student the school does not have', () => roomNamed('B3').id, () => newId(), 'NOT_FOUND', /No student/],
    [
      'a student who already has a bed',
      () => roomNamed('B3').id,
      () => (activeIn(roomNamed('G1').id)[0].data.student as { id: string }).id,
      'CONFLICT',
      /already has a bed in room G1/,
    ],
    ['an unknown room', () => newId(), () => nextStudent(), 'NOT_FOUND', /No room/],
  ])('refuses %s, by operation and by push', async (_, room, student, code, message) => {
    const [roomId, studentId] = [room(), student()];
    const before = live('room_allocations').length;
    const answer = await gql(Q.allocate, { input: { school: schoolId, room: roomId, student: studentId } });
    expect(codeOf(answer)).toBe(code);
    expect(answer.errors?.[0].message).toMatch(message);
    const pushed = await pushAllocation({ room: { id: roomId }, student: { id: studentId } });
    expect(pushed.data.syncRoomAllocation.conflicts[0]).toMatchObject({ kind: 'REJECTED', reason: message });
    expect(live('room_allocations')).toHaveLength(before);
  });

  it('takes a pushed allocation as the operation would: ACTIVE from now, and FULL at capacity', async () => {
    const { roomId } = await newRoom(1);
    const student = nextStudent();
    const pushed = await pushAllocation({
      room: { id: roomId },
      student: { id: student },
      status: 'VACATED',
      dateAllocated: '2001-01-01T00:00:00.000Z',
    });
    expect(pushed.data.syncRoomAllocation.conflicts).toEqual([]);
    const [saved] = activeIn(roomId);
    expect(saved.data.student).toEqual({ id: student });
    expect(String(saved.data.dateAllocated) > '2020').toBe(true);
    expect(storage().getRecord('rooms', roomId)!.data.status).toBe('FULL');
  });
});

function pushAllocation(data: Record<string, unknown>) {
  return gql(pushDoc('syncRoomAllocation'), {
    input: {
      storeName: 'room_allocations',
      changes: [{ changeId: `a-${Math.random()}`, tempId: crypto.randomUUID(), operation: 'create', data }],
      auth: { id: admin.id, type: 'admin' },
    },
  });
}

describe('wards, rooms and photos', () => {
  it.each([
    ['a blank ward name', Q.createWard, () => ({ name: '  ' }), /Ward name is required/],
    ['an unknown occupancy', Q.createWard, () => ({ name: 'Annex', sex: 'BOTH' }), /occupancy/],
    ['a blank room number', Q.createRoom, () => ({ ward: live('wards')[0].id, roomNumber: ' ' }), /Room number/],
    ['no beds', Q.createRoom, () => ({ ward: live('wards')[0].id, roomNumber: 'Z', capacity: 0 }), /1 or more/],
  ])('refuses %s', async (_, query, input, message) => {
    const answer = await gql(query, { input: { school: schoolId, ...input() } });
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(answer.errors?.[0].message).toMatch(message);
  });

  it('keeps one copy of each photo, and a pushed room keeps the server’s status', async () => {
    const room = roomNamed('B1');
    const updated = await gql(Q.updateRoom, {
      input: { id: room.id, images: ['/uploads/hostel/a.png', '/uploads/hostel/a.png'] },
    });
    expect(updated.data.updateRoom).toMatchObject({ images: ['/uploads/hostel/a.png'], status: 'AVAILABLE' });

    const pushed = await gql(pushDoc('syncRoom'), {
      input: {
        storeName: 'rooms',
        changes: [
          {
            changeId: `r-${Math.random()}`,
            id: room.id,
            operation: 'update',
            data: { images: ['https://example.test/b.png'], status: 'CLOSED', ward: room.data.ward, roomNumber: 'B1' },
          },
        ],
        auth: { id: admin.id, type: 'admin' },
      },
    });
    expect(pushed.data.syncRoom.conflicts).toEqual([]);
    expect(storage().getRecord('rooms', room.id)!.data).toMatchObject({
      images: ['https://example.test/b.png'],
      status: 'AVAILABLE',
    });
  });
});

describe('who may keep the hostel', () => {
  const calls: Array<[string, string, Record<string, unknown>]> = [
    ['hostelStats', Q.stats, { schoolId: 'x' }],
    ['wards', Q.wards, { input: {} }],
    ['createWard', Q.createWard, { input: { name: 'Staff ward' } }],
    ['allocateRoom', Q.allocate, { input: { room: 'x', student: 'y' } }],
    ['vacateRoom', Q.vacate, { input: { id: 'x' } }],
  ];

  it.each(calls)('%s is FORBIDDEN to a teacher without MANAGE_HOSTEL', async (_, query, variables) => {
    expect(codeOf(await gql(query, variables, teacher.token))).toBe('FORBIDDEN');
  });

  it('opens to a staff member holding MANAGE_HOSTEL', async () => {
    const staff = await h.signIn('staff');
    const wards = await gql(Q.wards, { input: { limit: 100 } }, staff.token);
    expect(wards.data.wards.items).toHaveLength(live('wards').length);
  });
});
