/**
 * The demo school's hostel: a boys' and a girls' ward of four rooms each (four to six beds; one
 * room full, one under maintenance with its open issue), twenty senior boarders in their beds, this
 * week's duty roster and evening activities, and a non-teaching staff member holding MANAGE_HOSTEL.
 */
import { DAY_MS } from '@qen/contract';
import { grantDemoPermission } from './demoPermissions.js';
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoHostelPlace {
  schoolId: string;
  sessionId: string;
  /** Senior students with their sex, in admission order; boarders are taken from them. */
  students: ReadonlyArray<{ id: string; sex: unknown }>;
  /** The non-teaching staff: the first keeps the hostel desk, the others share the duties. */
  staffIds: readonly string[];
  /** Teachers who run the evening activities. */
  teacherIds: readonly string[];
  today: Date;
}

const keyOf = (ms: number) => new Date(ms).toISOString().slice(0, 10);

/** Ward, room number, floor, beds, status, boarders placed in it. */
const ROOMS: ReadonlyArray<
  [ward: 0 | 1, number: string, floor: string, beds: number, status: string, boarders: number]
> = [
  [0, 'B1', 'Ground', 4, 'AVAILABLE', 3],
  [0, 'B2', 'Ground', 6, 'AVAILABLE', 4],
  [0, 'B3', 'First', 4, 'AVAILABLE', 0],
  [0, 'B4', 'First', 6, 'UNDER_MAINTENANCE', 0],
  [1, 'G1', 'Ground', 4, 'FULL', 4],
  [1, 'G2', 'Ground', 6, 'AVAILABLE', 4],
  [1, 'G3', 'First', 4, 'AVAILABLE', 2],
  [1, 'G4', 'First', 5, 'AVAILABLE', 3],
];

const ACTIVITIES: ReadonlyArray<[title: string, type: string]> = [
  ['Evening prep', 'STUDY'],
  ['Evening prep', 'STUDY'],
  ['Bible and Quran study', 'RELIGIOUS'],
  ['Evening prep', 'STUDY'],
  ['Games night', 'RECREATION'],
];

export function seedDemoHostel(storage: Storage, put: Put, place: DemoHostelPlace): void {
  const { schoolId, today } = place;
  const school = { id: schoolId };
  const [keeper, ...others] = place.staffIds;
  const wards = [
    { name: 'Unity House', sex: 'MALE', warden: others[1] ?? keeper, about: "The boys' boarding house." },
    { name: 'Grace House', sex: 'FEMALE', warden: others[0] ?? keeper, about: "The girls' boarding house." },
  ].map(({ name, sex, warden, about }) =>
    put('wards', { school, name, sex, warden: { id: warden }, description: about, status: 'ACTIVE' }),
  );

  const boys = place.students.filter((s) => s.sex === 'MALE').map((s) => s.id);
  const girls = place.students.filter((s) => s.sex === 'FEMALE').map((s) => s.id);
  const todayMs = Date.parse(`${keyOf(today.getTime())}T00:00:00Z`);
  ROOMS.forEach(([w, roomNumber, floor, capacity, status, boarders], r) => {
    const ward = { id: wards[w] };
    const room = put('rooms', {
      school,
      ward,
      roomNumber,
      floor,
      capacity,
      sex: w === 0 ? 'MALE' : 'FEMALE',
      status,
      images: [],
      notes: status === 'UNDER_MAINTENANCE' ? 'Ceiling being repaired after the rains.' : null,
    });
    const from = w === 0 ? boys : girls;
    for (let n = 0; n < boarders; n += 1) {
      const student = from.shift();
      if (!student) break;
      put('room_allocations', {
        school,
        room: { id: room },
        ward,
        student: { id: student },
        session: { id: place.sessionId },
        dateAllocated: new Date(todayMs - (40 + r * 3 + n) * DAY_MS).toISOString(),
        dateVacated: null,
        status: 'ACTIVE',
      });
    }
    if (status === 'UNDER_MAINTENANCE') {
      put('maintenance_logs', {
        ref: { id: room, model: 'Room' },
        reportedBy: keeper,
        issue: 'Leaking ceiling over two beds',
        status: 'IN_PROGRESS',
        dateReported: new Date(todayMs - 5 * DAY_MS).toISOString(),
      });
    }
  });

  // This week, Monday to Friday: a night duty in each ward and an evening activity for all boarders.
  const monday = todayMs - ((new Date(todayMs).getUTCDay() + 6) % 7) * DAY_MS;
  const onDuty = [keeper, ...others];
  for (let d = 0; d < 5; d += 1) {
    const date = keyOf(monday + d * DAY_MS);
    const past = date < keyOf(todayMs);
    wards.forEach((ward, w) =>
      put('duty_rosters', {
        school,
        ward: { id: ward },
        staff: { id: onDuty[(d + w) % onDuty.length] },
        dutyType: 'NIGHT',
        date,
        startTime: '20:00',
        endTime: '06:00',
        status: past ? 'COMPLETED' : 'SCHEDULED',
        report: past ? 'Lights out on time; all boarders present.' : null,
      }),
    );
    const [title, type] = ACTIVITIES[d];
    put('activity_schedules', {
      school,
      ward: null,
      title,
      type,
      description: type === 'STUDY' ? 'Supervised study in the dining hall.' : null,
      date,
      startTime: '19:00',
      endTime: '20:30',
      conductedBy: { id: place.teacherIds[d % place.teacherIds.length] },
      status: past ? 'COMPLETED' : 'SCHEDULED',
    });
  }

  grantDemoPermission(storage, keeper, 'MANAGE_HOSTEL');
}
