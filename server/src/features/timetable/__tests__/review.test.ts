import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { pullDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { CONFLICTS } from '../clashRecords.js';

const CREATE = `mutation($input: GetOrCreateClassTimetableInput!) { getOrCreateClassTimetable(input: $input) {
  id constraints { day periods { number name timeStart timeEnd fixed locked events { event type } } } } }`;
const SAVE = `mutation($input: SaveClassTimetableInput!) { saveClassTimetable(input: $input) { id } }`;
const LIST = `query($input: TimetableQueryInput!) { timetables(input: $input) { total hasMore page limit
  items { id status syncStatus school { id name } class { id section classTeacher { id firstName } class { name class status } }
    teacherScheduleChanges { id teacher { id } fixedSchedules { id day period } }
    facilityBookingChanges { id facility { id name } fixedBookings { id day period } } } } }`;
const SET = `mutation($id: ID!, $status: Timetable_Status_Enum!) { setTimetableStatus(id: $id, status: $status) {
  timetable { id status syncStatus version class { id section class { name class status } } } conflicts { teacher day period } } }`;
const CONFLICT_LIST = `{ availabilityConflicts { id teacher { id firstName } conflictSlots { day period detectedAt
  existing { timeStart timeEnd sourceTimetable { id status } classSection { id section class { name } } subject { id name } facility { id name } }
  incoming { sourceTimetable { id status } classSection { id } } } } }`;
const RESOLVE = `mutation($teacherId: ID!, $day: String!, $period: Int!, $winningTimetableId: ID!) {
  resolveTeacherAvailabilityConflict(teacherId: $teacherId, day: $day, period: $period, winningTimetableId: $winningTimetableId) {
    teacher winningTimetableId loserTimetableId } }`;

type Who = { token: string; id: string };
type Period = { number: number; fixed: boolean; events: Array<{ event: string; type?: string }> } & Record<
  string,
  unknown
>;
type Week = Array<{ day: string; periods: Period[] }>;

let h: Harness;
let admin: Who;
let grace: Who;
let musa: Who;
let sections: string[];
let maths: string;
let lab: string;

const storage = () => h.server.services.storage;
const schoolId = () => h.server.demo!.schoolId;
const liveOf = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 10_000 }).items;

beforeAll(async () => {
  h = await startHarness();
  [admin, grace, musa] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('teacher2')]);
  sections = liveOf('class_sections').map((section) => section.id);
  maths = h.server.demo!.subjectIds[0];
  lab = liveOf('facilities')[0].id;
});
afterAll(() => h.close());

/** Each test starts with no timetables and no recorded clashes. */
beforeEach(() => {
  for (const collection of ['timetables', CONFLICTS]) {
    for (const record of liveOf(collection)) storage().putRecord({ ...record, deleted: true });
  }
});

const ok = async (query: string, variables: Record<string, unknown>, who: Who = admin) => {
  const answer = await h.gql(query, variables, who.token);
  expect(answer.errors).toBeUndefined();
  return answer.data as Record<string, any>;
};

/** A timetable for a section whose first free Monday period has the lesson given. */
async function timetableWith(section: string, lesson: { teacher: string; facility?: string }) {
  const created = (await ok(CREATE, { input: { classSection: section } })).getOrCreateClassTimetable as {
    id: string;
    constraints: Week;
  };
  const monday = created.constraints.find((day) => day.day === 'MONDAY')!;
  const free = monday.periods.find((period) => !period.fixed)!;
  const constraints = created.constraints.map((day) => ({
    day: day.day,
    periods: day.periods.map((period) => ({
      number: period.number,
      events:
        day === monday && period === free
          ? [{ type: 'lecture', subject: maths, ...lesson }]
          : period.fixed
            ? period.events
            : [],
    })),
  }));
  await ok(SAVE, { input: { id: created.id, constraints } });
  return { id: created.id, period: free.number };
}

const setStatus = async (id: string, status: string) => (await ok(SET, { id, status })).setTimetableStatus;

const fixedOf = (teacherId: string) =>
  (liveOf('teacher_availability').find((record) => record.data.teacherId === teacherId)?.data.fixedSchedules ??
    []) as Array<Record<string, any>>;
const bookingsOf = (facilityId: string) =>
  (storage().getRecord('facilities', facilityId)?.data.fixedBookings ?? []) as Array<Record<string, any>>;
const fromTimetable = (entries: Array<Record<string, any>>, id: string) =>
  entries.filter((entry) => entry.sourceTimetable?.id === id);

describe('who may review timetables', () => {
  it('refuses a teacher every review operation', async () => {
    const cases: Array<[string, Record<string, unknown>]> = [
      [LIST, { input: {} }],
      [SET, { id: 'any', status: 'APPROVED' }],
      [CONFLICT_LIST, {}],
      [RESOLVE, { teacherId: grace.id, day: 'MONDAY', period: 0, winningTimetableId: 'any' }],
    ];
    for (const [query, variables] of cases) {
      const answer = await h.gql(query, variables, grace.token);
      expect(answer.errors?.[0].extensions?.code, query.slice(0, 40)).toBe('FORBIDDEN');
    }
  });
});

describe('approval', () => {
  it('copies the lessons into the teacher’s fixed schedule and the facility’s bookings, and takes them out on leaving', async () => {
    const first = await timetableWith(sections[0], { teacher: grace.id, facility: lab });

    const listed = (await ok(LIST, { input: { status: 'PENDING' } })).timetables;
    expect(listed.items[0].teacherScheduleChanges).toEqual([
      {
        id: grace.id,
        teacher: { id: grace.id },
        fixedSchedules: [{ id: expect.any(String), day: 'MONDAY', period: first.period }],
      },
    ]);
    expect(listed.items[0].facilityBookingChanges[0].facility.id).toBe(lab);

    const approved = await setStatus(first.id, 'APPROVED');
    expect(approved.conflicts).toEqual([]);
    expect(approved.timetable.status).toBe('APPROVED');
    expect(fromTimetable(fixedOf(grace.id), first.id)).toEqual([
      expect.objectContaining({
        day: 'MONDAY',
        period: first.period,
        class: { id: sections[0] },
        subject: { id: maths },
      }),
    ]);
    expect(fromTimetable(bookingsOf(lab), first.id)).toEqual([
      expect.objectContaining({ day: 'MONDAY', period: first.period }),
    ]);

    // The administrator's pull of the availability records carries the new entries.
    const pulled = await ok(
      pullDoc(
        'getTeacherAvailabilityChanges',
        'id teacher { id } fixedSchedules { day period sourceTimetable { id } }',
      ),
      { input: { storeName: 'teacher_availability', limit: 500 } },
    );
    const record = pulled.getTeacherAvailabilityChanges.items.find(
      (item: { teacher?: { id: string } }) => item.teacher?.id === grace.id,
    );
    expect(record.fixedSchedules).toContainEqual({
      day: 'MONDAY',
      period: first.period,
      sourceTimetable: { id: first.id },
    });

    // Approving again replaces the copies rather than adding more.
    await setStatus(first.id, 'APPROVED');
    expect(fromTimetable(fixedOf(grace.id), first.id)).toHaveLength(1);

    await setStatus(first.id, 'DISAPPROVED');
    expect(fromTimetable(fixedOf(grace.id), first.id)).toEqual([]);
    expect(fromTimetable(bookingsOf(lab), first.id)).toEqual([]);
  });

  it('refuses to approve while a lesson books a teacher another approved class has then, and records the clash', async () => {
    const first = await timetableWith(sections[0], { teacher: grace.id, facility: lab });
    const second = await timetableWith(sections[1], { teacher: grace.id });
    await setStatus(first.id, 'APPROVED');

    const refused = await setStatus(second.id, 'APPROVED');
    expect(refused.conflicts).toEqual([{ teacher: grace.id, day: 'MONDAY', period: second.period }]);
    expect(refused.timetable).toMatchObject({ status: 'PENDING', syncStatus: 'CONFLICT' });
    expect(fromTimetable(fixedOf(grace.id), second.id)).toEqual([]);

    // Asking again brings the slot up to date rather than listing it twice.
    await setStatus(second.id, 'APPROVED');
    const { availabilityConflicts } = await ok(CONFLICT_LIST, {});
    expect(availabilityConflicts).toHaveLength(1);
    expect(availabilityConflicts[0].teacher.id).toBe(grace.id);
    expect(availabilityConflicts[0].conflictSlots).toEqual([
      {
        day: 'MONDAY',
        period: second.period,
        detectedAt: expect.any(String),
        existing: expect.objectContaining({
          sourceTimetable: { id: first.id, status: 'APPROVED' },
          classSection: expect.objectContaining({ id: sections[0] }),
          subject: { id: maths, name: expect.any(String) },
          facility: { id: lab, name: expect.any(String) },
        }),
        incoming: { sourceTimetable: { id: second.id, status: 'PENDING' }, classSection: { id: sections[1] } },
      },
    ]);
  });
});

describe('resolving a clash', () => {
  async function clash() {
    const first = await timetableWith(sections[0], { teacher: grace.id });
    const second = await timetableWith(sections[1], { teacher: grace.id });
    await setStatus(first.id, 'APPROVED');
    await setStatus(second.id, 'APPROVED');
    const slot = { teacherId: grace.id, day: 'MONDAY', period: second.period };
    return { first, second, slot };
  }
  const statusOf = (id: string) => storage().getRecord('timetables', id)!.data;

  it('keeps the holder and sends the other timetable back to its class teacher', async () => {
    const { first, second, slot } = await clash();
    const resolved = (await ok(RESOLVE, { ...slot, winningTimetableId: first.id })).resolveTeacherAvailabilityConflict;
    expect(resolved).toEqual({ teacher: grace.id, winningTimetableId: first.id, loserTimetableId: second.id });
    expect(statusOf(second.id)).toMatchObject({ status: 'DISAPPROVED', syncStatus: 'CONFLICT' });
    expect(statusOf(first.id)).toMatchObject({ status: 'APPROVED' });
    expect((await ok(CONFLICT_LIST, {})).availabilityConflicts).toEqual([]);
    // The losing class's teacher is told.
    const told = await ok(`{ notifications { items { title entity } } }`, {}, musa);
    expect(told.notifications.items).toContainEqual({
      title: 'Timetable returned',
      entity: { model: 'Timetable', id: second.id },
    });

    const again = await h.gql(RESOLVE, { ...slot, winningTimetableId: first.id }, admin.token);
    expect(again.errors?.[0].message).toBe('This clash has already been resolved.');
  });

  it('lets the newcomer win: the holder loses its approval and its lessons leave the schedule', async () => {
    const { first, second, slot } = await clash();
    await ok(RESOLVE, { ...slot, winningTimetableId: second.id });
    expect(statusOf(first.id)).toMatchObject({ status: 'DISAPPROVED', syncStatus: 'CONFLICT' });
    expect(statusOf(second.id)).toMatchObject({ status: 'PENDING', syncStatus: 'SYNCED' });
    expect(fromTimetable(fixedOf(grace.id), first.id)).toEqual([]);
    expect((await setStatus(second.id, 'APPROVED')).conflicts).toEqual([]);
  });

  it('refuses a winner that is neither booking of the slot', async () => {
    const { slot } = await clash();
    const answer = await h.gql(RESOLVE, { ...slot, winningTimetableId: 'elsewhere' }, admin.token);
    expect(answer.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    expect((await ok(CONFLICT_LIST, {})).availabilityConflicts).toHaveLength(1);
  });
});

describe('the review list', () => {
  it('pages newest update first, filters by status, and answers the class with its level and class teacher', async () => {
    const made = [];
    for (const section of sections.slice(0, 3)) made.push(await timetableWith(section, { teacher: grace.id }));
    await setStatus(made[0].id, 'DISAPPROVED');

    const page = async (input: Record<string, unknown>) => (await ok(LIST, { input })).timetables;
    const first = await page({ limit: 2, page: 1 });
    expect(first).toMatchObject({ total: 3, hasMore: true, page: 1, limit: 2 });
    expect(first.items.map((item: { id: string }) => item.id)).toEqual([made[0].id, made[2].id]);
    expect((await page({ limit: 2, page: 2 })).items.map((item: { id: string }) => item.id)).toEqual([made[1].id]);
    expect(await page({ status: 'PENDING' })).toMatchObject({ total: 2, hasMore: false });
    expect(await page({ syncStatus: 'CONFLICT' })).toMatchObject({ total: 0 });

    const item = first.items[0];
    expect(item.school).toEqual({ id: schoolId(), name: expect.any(String) });
    expect(item.class.class).toEqual({ name: expect.any(String), class: 0, status: 'ACTIVE' });
    expect(item.class.classTeacher?.id).toEqual(expect.any(String));
  });

  it.each([
    [{ page: 0 }, 'Pages are counted from 1.'],
    [{ limit: 500 }, 'A page holds 1 to 100 timetables.'],
    [{ sortBy: 'name' }, 'Timetables sort by updatedAt or createdAt.'],
  ])('refuses %j', async (input, message) => {
    const answer = await h.gql(LIST, { input }, admin.token);
    expect(answer.errors?.[0].message).toBe(message);
  });
});
