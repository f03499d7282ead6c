import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { CLASSROOM_CODE_VECTORS, classroomCodeCounter } from '@qen/contract';
import { startHarness, type Harness } from '../../../testing/harness.js';
import type { DemoSchool } from '../../../seed/demo.js';
import { checkClassroomScan, checkClassroomToken } from '../classroomCodes.js';
import { CLASS_REPS, CLASSROOM_QR_CODES, deviceCode, SCHOOL_DEVICES } from '../classroomCodes.js';
import { DEMO_ATTENDANCE } from '../../../seed/demoAttendance.js';

let h: Harness;
let demo: DemoSchool;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };
let teacher2: { token: string; id: string };
let staff: { token: string; id: string };

const REPS = `query($s: ID!) { classReps(classSection: $s) { id firstName lastName } }`;
const SET_REPS = `mutation($s: ID!, $students: [ID!]!) { setClassReps(classSection: $s, students: $students) { id classReps { id } } }`;
const CODES = `query($s: [ID!]) { classroomQrCodes(classSections: $s) { token classSection { id section class { id name } } } }`;
const ROTATE = `mutation { rotateClassroomQrCodes }`;
const DEVICES = `query($id: ID!) { schoolDevices(schoolId: $id) { id key label type isActive lastSeenAt classSection { id } } }`;
const CREATE = `mutation($input: CreateDeviceInput!) { createDevice(input: $input) { id key label type isActive classSection { id } } }`;
const INFO = `query($k: String!) { classroomDeviceInfo(deviceKey: $k) { deviceId classLabel schoolName windowSeconds } }`;
const UPDATE = `mutation($input: AttendanceSettingsUpdate!) { attendanceSettingsUpdate(input: $input) { id timezone teacherAttendancePolicy { methods require graceMinutes checkInOpensMinutesBefore requireRepConfirmation } } }`;
const SCHOOL = `query($id: ID!) { school(id: $id) { id timezone location { latitude longitude } staffAttendanceSettings { radiusMeters } teacherAttendancePolicy { methods require graceMinutes checkInOpensMinutesBefore requireRepConfirmation } } }`;

const code = (answer: { errors?: Array<{ extensions?: { code?: string } }> }) => answer.errors?.[0]?.extensions?.code;
const sectionStudents = (s: number) => demo.studentIds.slice(s * 20, s * 20 + 20);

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
afterAll(() => h.close());

describe('the demo school', () => {
  it('has its attendance rules, grounds, time zone and check-in policy, two reps a section, codes and two screens', async () => {
    const school = (await h.gql(SCHOOL, { id: demo.schoolId }, admin.token)).data.school;
    expect(school).toEqual({
      id: demo.schoolId,
      timezone: 'Africa/Lagos',
      location: DEMO_ATTENDANCE.location,
      staffAttendanceSettings: { radiusMeters: 200 },
      teacherAttendancePolicy: DEMO_ATTENDANCE.teacherAttendancePolicy,
    });
    const storage = h.server.services.storage;
    for (const [s, sectionId] of demo.classSectionIds.entries()) {
      expect(storage.getRecord(CLASS_REPS, sectionId)?.data.students).toEqual(sectionStudents(s).slice(0, 2));
      expect(storage.getRecord(CLASSROOM_QR_CODES, sectionId)?.data.token).toEqual(expect.any(String));
    }
    const screens = storage.listLive({
      collection: SCHOOL_DEVICES,
      schoolId: demo.schoolId,
      where: [],
      offset: 0,
      limit: 10,
    });
    expect(screens.items.slice(0, 2).map((d) => d.data.label)).toEqual([
      'JSS 1 Section A screen',
      'JSS 1 Section B screen',
    ]);
  });
});

describe('class reps', () => {
  const section = () => demo.classSectionIds[0];

  it('keeps up to three students of the class and refuses a fourth', async () => {
    const [a, b, c, d] = sectionStudents(0);
    const saved = await h.gql(SET_REPS, { s: section(), students: [a, b, c] }, admin.token);
    expect(saved.errors).toBeUndefined();
    expect(saved.data.setClassReps).toEqual({ id: section(), classReps: [{ id: a }, { id: b }, { id: c }] });
    const fourth = await h.gql(SET_REPS, { s: section(), students: [a, b, c, d] }, admin.token);
    expect(code(fourth)).toBe('BAD_USER_INPUT');
    const read = await h.gql(REPS, { s: section() }, admin.token);
    expect(read.data.classReps.map((r: { id: string }) => r.id)).toEqual([a, b, c]);
    expect(read.data.classReps[0].firstName).toEqual(expect.any(String));
  });

  it('refuses a student of another class', async () => {
    const other = sectionStudents(1)[0];
    expect(code(await h.gql(SET_REPS, { s: section(), students: [other] }, admin.token))).toBe('BAD_USER_INPUT');
  });

  it('lets the class teacher read and choose, and no other teacher', async () => {
    const [a] = sectionStudents(0);
    const own = await h.gql(SET_REPS, { s: section(), students: [a] }, teacher1.token);
    expect(own.errors).toBeUndefined();
    expect((await h.gql(REPS, { s: section() }, teacher1.token)).data.classReps).toHaveLength(1);
    for (const query of [REPS, SET_REPS]) {
      expect(code(await h.gql(query, { s: section(), students: [a] }, teacher2.token))).toBe('FORBIDDEN');
    }
    expect(code(await h.gql(REPS, { s: section() }, staff.token))).toBe('FORBIDDEN');
    expect(code(await h.gql(REPS, { s: section() }))).toBe('UNAUTHENTICATED');
  });
});

describe('printed classroom codes', () => {
  it('keeps one token a section until all are replaced, and a replaced token no longer checks', async () => {
    const [first, second] = demo.classSectionIds;
    const read = async () => (await h.gql(CODES, { s: [first, second] }, admin.token)).data.classroomQrCodes;
    const before = await read();
    expect(before.map((c: { classSection: { id: string } }) => c.classSection.id)).toEqual([first, second]);
    expect(before[0].classSection).toMatchObject({ section: 'A', class: { name: expect.any(String) } });
    expect(before[0].token).toMatch(/^[A-Za-z0-9_-]{32}$/);
    expect(before[0].token).not.toBe(before[1].token);
    expect(await read()).toEqual(before);
    expect(checkClassroomToken(h.server.services.storage, demo.schoolId, before[0].token)).toBe(first);

    expect((await h.gql(ROTATE, {}, admin.token)).data.rotateClassroomQrCodes).toBe(true);
    const after = await read();
    expect(after[0].token).not.toBe(before[0].token);
    expect(checkClassroomToken(h.server.services.storage, demo.schoolId, before[0].token)).toBeNull();
    expect(checkClassroomToken(h.server.services.storage, demo.schoolId, after[0].token)).toBe(first);
  });

  it("answers every section of the school without a list, and is the administrator's alone", async () => {
    expect((await h.gql(CODES, {}, admin.token)).data.classroomQrCodes).toHaveLength(demo.classSectionIds.length);
    expect(code(await h.gql(CODES, {}, teacher1.token))).toBe('FORBIDDEN');
    expect(code(await h.gql(ROTATE, {}, teacher1.token))).toBe('FORBIDDEN');
    expect(code(await h.gql(CODES, { s: ['nope'] }, admin.token))).toBe('NOT_FOUND');
  });
});

describe('classroom screens', () => {
  const section = () => demo.classSectionIds[2];
  const create = (input: Record<string, unknown>, token = admin.token) =>
    h.gql(
      CREATE,
      {
        input: {
          school: demo.schoolId,
          label: 'JSS 2 Section A screen',
          type: 'CLASSROOM',
          classSection: section(),
          ...input,
        },
      },
      token,
    );

  it('gives a new screen a long URL-safe key that opens its info without a sign-in, and stamps when it was seen', async () => {
    const made = await create({});
    expect(made.errors).toBeUndefined();
    const device = made.data.createDevice;
    expect(device).toMatchObject({ type: 'CLASSROOM', isActive: true, classSection: { id: section() } });
    // 128 bits need at least 22 Base64 characters.
    expect(device.key).toMatch(/^[A-Za-z0-9_-]{22,}$/);

    const listed = (await h.gql(DEVICES, { id: demo.schoolId }, admin.token)).data.schoolDevices;
    expect(listed.find((d: { id: string }) => d.id === device.id)).toMatchObject({ key: device.key, lastSeenAt: null });

    const info = await h.gql(INFO, { k: device.key });
    expect(info.errors).toBeUndefined();
    expect(info.data.classroomDeviceInfo).toEqual({
      deviceId: device.id,
      classLabel: 'JSS 2 Section A',
      schoolName: 'Mirevald Demo College',
      windowSeconds: 30,
    });
    const seen = (await h.gql(DEVICES, { id: demo.schoolId }, admin.token)).data.schoolDevices;
    expect(seen.find((d: { id: string }) => d.id === device.id).lastSeenAt).toEqual(expect.any(String));
  });

  it('answers that there is no such screen for an unknown key and for a screen turned off', async () => {
    expect(code(await h.gql(INFO, { k: 'not-a-real-key-at-all-000' }))).toBe('NOT_FOUND');
    expect(code(await h.gql(INFO, { k: '' }))).toBe('NOT_FOUND');
    const device = (await create({})).data.createDevice;
    const storage = h.server.services.storage;
    const stored = storage.getRecord(SCHOOL_DEVICES, device.id)!;
    storage.saveDocument(SCHOOL_DEVICES, device.id, demo.schoolId, { ...stored.data, isActive: false });
    expect(code(await h.gql(INFO, { k: device.key }))).toBe('NOT_FOUND');
  });

  it.each([
    ['another type', { type: 'GATE' }, 'admin', 'BAD_USER_INPUT'],
    ['another school', { school: 'other-school' }, 'admin', 'FORBIDDEN'],
    ['an unknown section', { classSection: 'nope' }, 'admin', 'NOT_FOUND'],
    ['a teacher', {}, 'teacher', 'FORBIDDEN'],
  ])('refuses a screen for %s', async (_, input, who, expected) => {
    expect(code(await create(input, who === 'admin' ? admin.token : teacher1.token))).toBe(expected);
  });

  it("checks a scanned screen code with the screen's key, now or in the step just before", async () => {
    const device = (await create({})).data.createDevice;
    const storage = h.server.services.storage;
    const at = Date.UTC(2026, 11, 15, 9, 0, 0);
    const shown = deviceCode(device.key, classroomCodeCounter(at));
    const scan = `SCD1.${device.id}.${shown}`;
    expect(checkClassroomScan(storage, scan, at)).toBe(section());
    expect(checkClassroomScan(storage, scan, at + 30_000)).toBe(section());
    expect(checkClassroomScan(storage, scan, at + 60_000)).toBeNull();
    expect(checkClassroomScan(storage, `SCD1.other.${shown}`, at)).toBeNull();
    expect(checkClassroomScan(storage, `SCD1.${device.id}.${shown.toLowerCase()}`, at)).toBeNull();
    expect(checkClassroomScan(storage, `SCD2.${device.id}.${shown}`, at)).toBeNull();
  });

  it.each(CLASSROOM_CODE_VECTORS)('makes the known code for key $key at step $counter', ({ key, counter, code }) => {
    expect(deviceCode(key, counter)).toBe(code);
  });
});

describe('teacher attendance settings', () => {
  const policy = {
    methods: ['CLASS_REP', 'QR'],
    require: 'ANY',
    graceMinutes: 60,
    checkInOpensMinutesBefore: 30,
    requireRepConfirmation: true,
  };

  it('stores the time zone and the policy and reads them back with the school', async () => {
    const saved = await h.gql(
      UPDATE,
      { input: { id: demo.schoolId, timezone: 'Africa/Accra', teacherAttendancePolicy: policy } },
      admin.token,
    );
    expect(saved.errors).toBeUndefined();
    const expected = { ...policy, methods: ['QR', 'CLASS_REP'] };
    expect(saved.data.attendanceSettingsUpdate).toMatchObject({
      timezone: 'Africa/Accra',
      teacherAttendancePolicy: expected,
    });
    const read = (await h.gql(SCHOOL, { id: demo.schoolId }, admin.token)).data.school;
    expect(read).toMatchObject({ id: demo.schoolId, timezone: 'Africa/Accra', teacherAttendancePolicy: expected });
  });

  it.each([
    ['a grace period of 61', { graceMinutes: 61 }],
    ['a negative grace period', { graceMinutes: -1 }],
    ['check-in opening 31 minutes before', { checkInOpensMinutesBefore: 31 }],
    ['an unknown proof', { methods: ['SELFIE'] }],
    ['a require of SOME', { require: 'SOME' }],
  ])('refuses %s and keeps what was stored', async (_, change) => {
    const before = (await h.gql(SCHOOL, { id: demo.schoolId }, admin.token)).data.school;
    const answer = await h.gql(
      UPDATE,
      { input: { id: demo.schoolId, teacherAttendancePolicy: { ...policy, ...change } } },
      admin.token,
    );
    expect(code(answer)).toBe('BAD_USER_INPUT');
    expect((await h.gql(SCHOOL, { id: demo.schoolId }, admin.token)).data.school).toEqual(before);
  });

  it('refuses an unknown time zone, another school and a teacher', async () => {
    expect(code(await h.gql(UPDATE, { input: { id: demo.schoolId, timezone: 'Mars/Olympus' } }, admin.token))).toBe(
      'BAD_USER_INPUT',
    );
    expect(code(await h.gql(SCHOOL, { id: 'another' }, admin.token))).toBe('FORBIDDEN');
    expect(code(await h.gql(SCHOOL, { id: demo.schoolId }, teacher1.token))).toBe('FORBIDDEN');
  });
});
