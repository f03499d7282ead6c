import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { DemoSchool } from '../../../seed/demo.js';
import { newId } from '../../../storage/ids.js';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { recordScan } from '../reports.js';
import { ATTENDANCE } from '../writes.js';

let h: Harness;
let demo: DemoSchool;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };
let staff: { token: string; id: string };

type Answer = {
  data?: Record<string, any> | null;
  errors?: Array<{ message: string; extensions?: { code?: string } }>;
};

const REGISTER = `query($classSection: ID, $from: DateTime!, $to: DateTime!) {
  attendanceRegisterReport(classSection: $classSection, from: $from, to: $to) {
    student { id classSection } present late absent excused total percentage absenceRun
  }
}`;
const FLAGS = `query { absenceFlags { student { id } absenceRun lastPresent lastAbsent } }`;
const SCANS = `query($date: DateTime) { gateScans(date: $date) { id direction student { id } } }`;
const SUMMARY = `query($date: DateTime) { attendanceDailySummary(date: $date) { students present absent notMarked inSchoolNow scans bySource { source count } } }`;
const GATE_STAFF = `query { gateStaff { id firstName lastName isGateOfficer onGateDuty } }`;
const SET_OFFICER = `mutation($staffId: ID!, $enabled: Boolean!) { setGateOfficer(staffId: $staffId, enabled: $enabled) { id isGateOfficer } }`;

const midnight = (day: string) => `${day}T00:00:00.000Z`;

/** A register entry written as the class register leaves it. */
function mark(studentId: string, day: string, status: string) {
  h.server.services.storage.saveDocument(ATTENDANCE, newId(), demo.schoolId, {
    student: { id: studentId },
    date: midnight(day),
    status,
    late: false,
    source: 'TEACHER',
  });
}

beforeAll(async () => {
  h = await startHarness();
  demo = h.server.demo!;
  [admin, teacher1, staff] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
});
afterAll(async () => {
  await h.close();
});

describe('absences in a row', () => {
  it('a run reaches across a weekend without counting it', async () => {
    const [student, other] = demo.studentIds.slice(0, 2);
    // Thursday present, Friday and Monday absent: two school days, the weekend between them has no register.
    mark(student, '2030-03-07', 'PRESENT');
    mark(student, '2030-03-08', 'ABSENT');
    mark(student, '2030-03-11', 'ABSENT');
    mark(student, '2030-03-12', 'ABSENT');
    mark(other, '2030-03-08', 'ABSENT');
    mark(other, '2030-03-11', 'PRESENT');

    const answer = (await h.gql(
      REGISTER,
      { from: midnight('2030-03-04'), to: midnight('2030-03-15') },
      admin.token,
    )) as Answer;
    const rows = Object.fromEntries(answer.data!.attendanceRegisterReport.map((r: any) => [r.student.id, r]));
    expect(rows[student]).toMatchObject({ present: 1, absent: 3, total: 4, percentage: 25, absenceRun: 3 });
    expect(rows[other]).toMatchObject({ present: 1, absent: 1, total: 2, percentage: 50, absenceRun: 0 });
    const unmarked = demo.studentIds.find((id) => !rows[id]?.total && rows[id]);
    expect(rows[unmarked!]).toMatchObject({ total: 0, percentage: null, absenceRun: 0 });

    const flags = (await h.gql(FLAGS, {}, admin.token)) as Answer;
    const flag = flags.data!.absenceFlags.find((f: any) => f.student.id === student);
    expect(flag).toEqual({
      student: { id: student },
      absenceRun: 3,
      lastPresent: midnight('2030-03-07'),
      lastAbsent: midnight('2030-03-12'),
    });
    expect(flags.data!.absenceFlags.some((f: any) => f.student.id === other)).toBe(false);
  });

  it('an inverted range is refused', async () => {
    const answer = (await h.gql(
      REGISTER,
      { from: midnight('2030-03-31'), to: midnight('2030-03-01') },
      admin.token,
    )) as Answer;
    expect(answer.errors![0].message).toBe('Choose a start date on or before the end date.');
  });
});

describe('who may read the reports', () => {
  it.each<[string, string]>([
    ['the register', REGISTER],
    ['the flags', FLAGS],
    ['the gate log', SCANS],
    ['the day', SUMMARY],
  ])('%s is refused to a teacher without the key', async (_case, query) => {
    const answer = (await h.gql(
      query,
      { from: midnight('2030-03-01'), to: midnight('2030-03-02') },
      teacher1.token,
    )) as Answer;
    expect(codeOf(answer)).toBe('FORBIDDEN');
  });

  it('gate officers are the administrator’s to choose', async () => {
    expect(codeOf((await h.gql(GATE_STAFF, {}, staff.token)) as Answer)).toBe('FORBIDDEN');
    expect(codeOf((await h.gql(SET_OFFICER, { staffId: staff.id, enabled: true }, staff.token)) as Answer)).toBe(
      'FORBIDDEN',
    );
  });
});

describe('the gate', () => {
  it('scans of the day, a removed student, and who is in school now', async () => {
    const [a, b] = demo.studentIds.slice(2, 4);
    recordScan(h.server.services.storage, demo.schoolId, {
      studentId: a,
      direction: 'IN',
      scannedAt: '2030-03-13T06:50:00.000Z',
    });
    recordScan(h.server.services.storage, demo.schoolId, {
      studentId: b,
      direction: 'IN',
      scannedAt: '2030-03-13T06:55:00.000Z',
    });
    recordScan(h.server.services.storage, demo.schoolId, {
      studentId: b,
      direction: 'OUT',
      scannedAt: '2030-03-13T13:00:00.000Z',
    });
    recordScan(h.server.services.storage, demo.schoolId, {
      studentId: 'gone',
      direction: 'IN',
      scannedAt: '2030-03-13T07:00:00.000Z',
    });

    const scans = (await h.gql(SCANS, { date: midnight('2030-03-13') }, admin.token)) as Answer;
    expect(scans.data!.gateScans.map((s: any) => [s.direction, s.student?.id ?? null])).toEqual([
      ['IN', a],
      ['IN', b],
      ['IN', null],
      ['OUT', b],
    ]);
    const summary = (await h.gql(SUMMARY, { date: midnight('2030-03-13') }, admin.token)) as Answer;
    expect(summary.data!.attendanceDailySummary).toMatchObject({ inSchoolNow: 2, scans: 4 });
  });

  it('makes and removes an officer; a security guard is one by role', async () => {
    const list = async () => ((await h.gql(GATE_STAFF, {}, admin.token)) as Answer).data!.gateStaff as any[];
    const guard = (await list()).find((s) => s.lastName === 'Akpan');
    expect(guard).toMatchObject({ isGateOfficer: true, onGateDuty: false });
    expect(codeOf((await h.gql(SET_OFFICER, { staffId: guard.id, enabled: false }, admin.token)) as Answer)).toBe(
      'BAD_USER_INPUT',
    );

    await h.gql(SET_OFFICER, { staffId: teacher1.id, enabled: true }, admin.token);
    expect((await list()).find((s) => s.id === teacher1.id).isGateOfficer).toBe(true);
    await h.gql(SET_OFFICER, { staffId: teacher1.id, enabled: false }, admin.token);
    expect((await list()).find((s) => s.id === teacher1.id).isGateOfficer).toBe(false);
    expect(codeOf((await h.gql(SET_OFFICER, { staffId: 'nobody', enabled: true }, admin.token)) as Answer)).toBe(
      'NOT_FOUND',
    );
  });
});
