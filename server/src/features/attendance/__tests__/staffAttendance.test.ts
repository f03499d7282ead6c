import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { DemoSchool } from '../../../seed/demo.js';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { distanceMeters } from '../staffSignIn.js';
import { STAFF_ATTENDANCE } from '../staffDayRecords.js';

let h: Harness;
let demo: DemoSchool;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };
let teacher2: { token: string; id: string };
let staff: { token: string; id: string };

const FIELDS =
  'id date status late earlyDeparture signInTime signOutTime markedBy reason hoursWorked formattedSignIn formattedSignOut staffType staff { id firstName lastName }';
const SIGN_IN = `mutation($input: SignInInput!) { staffSignIn(input: $input) { ${FIELDS} } }`;
const SIGN_OUT = `mutation($input: SignOutInput!) { staffSignOut(input: $input) { ${FIELDS} } }`;
const MARK = `mutation($input: MarkAttendanceInput!) { markStaffAttendance(input: $input) { ${FIELDS} } }`;
const UPDATE = `mutation($input: UpdateStaffAttendanceInput!) { updateStaffAttendance(input: $input) { ${FIELDS} } }`;
const HISTORY = `query($input: StaffAttendanceQueryInput!) { myAttendanceHistory(input: $input) { total items { id date status } } }`;
const STATS = `query($schoolId: ID!, $startDate: String, $endDate: String) {
  adminStaffAttendanceStats(schoolId: $schoolId, startDate: $startDate, endDate: $endDate) {
    totalStaff present absent excused onLeave notMarked presentPercentage lateCount earlyDepartureCount
  }
}`;

// The demo school stands on Allen Avenue, Ikeja, with a 200 m radius, late after 7:30 AM, in Lagos (UTC+1).
const SCHOOL = { latitude: 6.6018, longitude: 3.3515 };
const NEAR = { latitude: 6.6022, longitude: 3.3519 };
const FAR = { latitude: 6.6468, longitude: 3.3515 };
/** Weekdays after the demo school's records, so nobody has a record on them yet. */
const DAYS = ['2030-03-04', '2030-03-05', '2030-03-06', '2030-03-07', '2030-03-08', '2030-03-11', '2030-03-12'];
const lagos = (dateKey: string, clock: string) => Date.parse(`${dateKey}T${clock}:00+01:00`);
const midnight = (dateKey: string) => `${dateKey}T00:00:00.000Z`;
const currentTermId = () =>
  demo.termIds[Number(h.server.services.storage.getRecord('sessions', demo.sessionId)!.data.currentTerm)];

const signIn = (who: { token: string; id: string }, location?: object | null, over: object = {}) =>
  h.gql(
    SIGN_IN,
    { input: { staffId: who.id, schoolId: demo.schoolId, ...(location ? { location } : {}), ...over } },
    who.token,
  );

beforeAll(async () => {
  h = await startHarness();
  demo = h.server.demo!;
  [admin, teacher1, teacher2, staff] = await Promise.all([
    h.signIn('admin'),
    h.signIn('teacher1'),
    h.signIn('teacher2'),
    h.signIn('staff'),
  ]);
});
afterAll(async () => {
  await h.close();
});

it('measures distances on the earth', () => {
  expect(distanceMeters(SCHOOL, SCHOOL)).toBe(0);
  expect(distanceMeters(SCHOOL, FAR)).toBeGreaterThan(4900);
  expect(distanceMeters(SCHOOL, FAR)).toBeLessThan(5100);
  expect(distanceMeters(SCHOOL, NEAR)).toBeLessThan(200);
});

describe('signing in with the geofence on', () => {
  it.each<[string, object | null, string]>([
    ['without a location', null, 'location is required'],
    ['5 km away', FAR, 'You must be within 200 meters of the school'],
  ])('%s is refused', async (_case, location, message) => {
    await h.faults({ clockMs: lagos(DAYS[0], '07:00') });
    const res = await signIn(teacher1, location);
    expect(res.errors?.[0].message).toContain(message);
    expect(res.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
  });

  it.each<[string, string, boolean, string]>([
    // 07:20 in Lagos is 06:20 UTC; 07:31 in Lagos is 06:31 UTC, before the cut-off were it read in UTC.
    [DAYS[1], '07:20', false, 'PRESENT'],
    [DAYS[2], '07:31', true, 'LATE'],
    [DAYS[3], '09:10', true, 'LATE'],
  ])('on %s at %s school time: late %s', async (day, clock, late, status) => {
    await h.faults({ clockMs: lagos(day, clock) });
    const res = await signIn(teacher1, NEAR);
    expect(res.errors).toBeUndefined();
    expect(res.data.staffSignIn).toMatchObject({
      date: midnight(day),
      status,
      late,
      markedBy: 'SELF',
      signInTime: new Date(lagos(day, clock)).toISOString(),
      formattedSignIn: `${clock} AM`,
      staff: { id: teacher1.id },
    });
  });

  it('refuses a second sign-in the same day, and a sign-in for someone else or another school', async () => {
    await h.faults({ clockMs: lagos(DAYS[1], '12:00') });
    expect((await signIn(teacher1, NEAR)).errors?.[0].message).toBe('You have already signed in today.');
    for (const over of [{ staffId: teacher2.id }, { schoolId: 'another-school' }]) {
      expect((await signIn(teacher1, NEAR, over)).errors?.[0].extensions?.code).toBe('FORBIDDEN');
    }
    expect((await signIn(admin, NEAR, { staffId: admin.id })).errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });
});

describe('signing out', () => {
  it('sets the hours worked; another person cannot sign out of the record', async () => {
    await h.faults({ clockMs: lagos(DAYS[4], '07:15') });
    const record = (await signIn(staff, NEAR)).data.staffSignIn;
    await h.faults({ clockMs: lagos(DAYS[4], '14:45') });
    const other = await h.gql(SIGN_OUT, { input: { attendanceId: record.id } }, teacher2.token);
    expect(other.errors?.[0].extensions?.code).toBe('FORBIDDEN');

    const res = await h.gql(SIGN_OUT, { input: { attendanceId: record.id, location: NEAR } }, staff.token);
    expect(res.data.staffSignOut).toMatchObject({
      hoursWorked: 7.5,
      earlyDeparture: true,
      formattedSignOut: '02:45 PM',
    });
    const again = await h.gql(SIGN_OUT, { input: { attendanceId: record.id } }, staff.token);
    expect(again.errors?.[0].message).toBe('You have already signed out.');
  });
});

describe('marking', () => {
  it.each<[string, () => { token: string; id: string }, Record<string, unknown>, string]>([
    ['oneself present', () => teacher2, { status: 'PRESENT' }, 'BAD_USER_INPUT'],
    ['oneself for another day', () => teacher2, { status: 'ON_LEAVE', date: midnight(DAYS[4]) }, 'BAD_USER_INPUT'],
    ['someone else', () => teacher2, { status: 'ON_LEAVE', staffId: 'x' }, 'FORBIDDEN'],
    ['for another school', () => admin, { status: 'ABSENT', schoolId: 'elsewhere' }, 'FORBIDDEN'],
    ['a day after today', () => admin, { status: 'ABSENT', date: midnight(DAYS[6]) }, 'BAD_USER_INPUT'],
    ['with a status the roster does not know', () => admin, { status: 'LATE' }, 'BAD_USER_INPUT'],
  ])('refuses %s', async (_case, who, over, code) => {
    await h.faults({ clockMs: lagos(DAYS[5], '08:00') });
    const caller = who();
    const res = await h.gql(MARK, { input: { staffId: teacher2.id, date: midnight(DAYS[5]), ...over } }, caller.token);
    expect(res.errors?.[0].extensions?.code).toBe(code);
  });

  it('a person marks themself on leave for today with a reason, once', async () => {
    await h.faults({ clockMs: lagos(DAYS[5], '08:00') });
    const input = { staffId: teacher2.id, status: 'ON_LEAVE', reason: '  Family wedding ', date: midnight(DAYS[5]) };
    const res = await h.gql(MARK, { input }, teacher2.token);
    expect(res.data.markStaffAttendance).toMatchObject({
      status: 'ON_LEAVE',
      reason: 'Family wedding',
      markedBy: 'SELF',
    });
    expect((await h.gql(MARK, { input }, teacher2.token)).errors?.[0].message).toBe(
      'You already have an attendance record for today.',
    );
    expect((await signIn(teacher2, NEAR)).errors?.[0].message).toBe('You are already marked On Leave today.');
  });

  it('the administrator marks anyone up to today, then corrects the record', async () => {
    await h.faults({ clockMs: lagos(DAYS[5], '08:00') });
    const nts = demo.staffIds[1];
    const marked = await h.gql(
      MARK,
      { input: { staffId: nts, date: midnight(DAYS[4]), status: 'ABSENT', schoolId: demo.schoolId } },
      admin.token,
    );
    expect(marked.data.markStaffAttendance).toMatchObject({
      status: 'ABSENT',
      markedBy: 'ADMIN',
      staffType: 'NonTeachingStaff',
    });
    const id = marked.data.markStaffAttendance.id;
    const updated = await h.gql(UPDATE, { input: { id, status: 'EXCUSED' } }, admin.token);
    expect(updated.data.updateStaffAttendance).toMatchObject({ id, status: 'EXCUSED' });
    expect(h.server.services.storage.getRecord(STAFF_ATTENDANCE, id)!.data.status).toBe('EXCUSED');
    const byTeacher = await h.gql(UPDATE, { input: { id, status: 'PRESENT' } }, teacher1.token);
    expect(byTeacher.errors?.[0].extensions?.code).toBe('FORBIDDEN');

    const stats = await h.gql(STATS, { schoolId: demo.schoolId, startDate: DAYS[4], endDate: DAYS[4] }, admin.token);
    expect(stats.data.adminStaffAttendanceStats).toMatchObject({
      excused: 1,
      present: 1,
      earlyDepartureCount: 1,
      totalStaff: 13,
      notMarked: 11,
      presentPercentage: 8,
    });
  });
});

describe('the history', () => {
  it.each<[string, Record<string, unknown>, string[]]>([
    ['all, newest first', {}, [DAYS[3], DAYS[2], DAYS[1]]],
    ['up to a day', { dateTo: DAYS[2] }, [DAYS[2], DAYS[1]]],
    ['from a day, oldest first', { dateFrom: DAYS[2], sortOrder: 'ASC' }, [DAYS[2], DAYS[3]]],
    ['a term of another year', { term: 'no-such-term' }, []],
  ])('%s', async (_case, filters, days) => {
    const res = await h.gql(
      HISTORY,
      { input: { limit: 365, page: 1, ...filters, dateFrom: filters.dateFrom ?? '2030-01-01' } },
      teacher1.token,
    );
    expect(res.data.myAttendanceHistory.items.map((r: { date: string }) => r.date)).toEqual(days.map(midnight));
  });

  it("holds only the caller's records, and the administrator has none", async () => {
    const res = await h.gql(HISTORY, { input: { limit: 365, dateFrom: '2030-01-01' } }, staff.token);
    expect(res.data.myAttendanceHistory.items.map((r: { date: string }) => r.date)).toEqual([midnight(DAYS[4])]);
    expect((await h.gql(HISTORY, { input: {} }, admin.token)).errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });

  it.each([
    ['the current term', () => ({ term: currentTermId() })],
    ['the current session', () => ({ session: demo.sessionId })],
  ])("filters by %s: the demo school's sign-ins of this term, none of 2030", async (_case, filter) => {
    const storage = h.server.services.storage;
    const term = storage.getRecord('terms', currentTermId())!.data;
    const inTerm = storage
      .listLive({
        collection: STAFF_ATTENDANCE,
        schoolId: demo.schoolId,
        where: [{ paths: ['$.staff.id'], value: teacher1.id }],
        offset: 0,
        limit: 1000,
      })
      .items.map((r) => String(r.data.date))
      .filter(
        (date) =>
          date.slice(0, 10) >= String(term.start).slice(0, 10) && date.slice(0, 10) <= String(term.end).slice(0, 10),
      )
      .sort()
      .reverse();
    expect(inTerm.length).toBeGreaterThan(0);
    const res = await h.gql(HISTORY, { input: { limit: 365, page: 1, ...filter() } }, teacher1.token);
    expect(res.data.myAttendanceHistory.items.map((r: { date: string }) => r.date)).toEqual(inTerm);
  });
});

it('a non-teaching staff member lists the sessions with their terms, and the terms', async () => {
  const sessions = await h.gql(
    'query($school: ID!) { sessions(input: {school: $school, limit: 100}) { items { id year currentTerm terms { id name } } } }',
    { school: demo.schoolId },
    staff.token,
  );
  expect(sessions.errors).toBeUndefined();
  const current = sessions.data.sessions.items.find((s: { id: string }) => s.id === demo.sessionId);
  expect(current.terms.map((t: { id: string }) => t.id)).toEqual(demo.termIds);
  const terms = await h.gql('query { terms(input: {limit: 100}) { total } }', {}, staff.token);
  expect(terms.data.terms.total).toBeGreaterThanOrEqual(3);
  const students = await h.gql('query { students(input: {limit: 1}) { total } }', {}, staff.token);
  expect(students.errors?.[0].extensions?.code).toBe('FORBIDDEN');
});

it.each<[string, boolean]>([
  ['admin', true],
  ['teacher1', false],
  ['staff', false],
])('cover planning for %s: %s', async (who, allowed) => {
  const token = { admin, teacher1, staff }[who]!.token;
  const res = await h.gql('query { myTimetableRecoveryAccess { canPlan canEditRules } }', {}, token);
  expect(res.data.myTimetableRecoveryAccess).toEqual({ canPlan: allowed, canEditRules: allowed });
});
