import { createClient, type Client } from 'graphql-ws';
import WebSocket from 'ws';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { DemoSchool } from '../../../seed/demo.js';
import { pullDoc, startHarness, waitFor, type Harness } from '../../../testing/harness.js';
import { ATTENDANCE } from '../writes.js';

let h: Harness;
let demo: DemoSchool;
let admin: { token: string };
let teacher: { token: string; id: string };
let otherSchool: { token: string };

const RECORD =
  'id date status late markedBy source reason timein timeout student { id firstName lastName studentId } class { id section } term { id name } school { id }';
const BULK = `mutation($input: BulkMarkAttendanceInput!) { bulkMarkAttendance(input: $input) { ${RECORD} } }`;
const UPDATE = `mutation($input: UpdateAttendanceInput!) { updateAttendance(input: $input) { ${RECORD} } }`;
const MARK = `mutation($input: CreateAttendanceInput!) { markAttendance(input: $input) { id date status markedBy student { firstName lastName } term { name } } }`;
const REPORT = `query($studentId: ID!, $start: DateTime!, $end: DateTime!) {
  studentAttendanceReport(studentId: $studentId, start: $start, end: $end) {
    attendance { id date status } stat { name value } lateStat { name value }
    autoSuspension { currentConsecutive maxAllowed exceeded }
  }
}`;
const STATS_SUB = `subscription($id: ID!) { classAttendanceStatsUpdate(id: $id) { classId date total present absent late excused presentPercentage } }`;
const RECORDS_SUB = `subscription($id: ID!) { classAttendanceUpdate(id: $id) { id status source student { id firstName } } }`;

const storage = () => h.server.services.storage;
// Teacher 1 leads the first section; its students are the first twenty.
const ownClass = () => demo.classSectionIds[0];
const otherClass = () => demo.classSectionIds[1];
const pupil = (n: number) => demo.studentIds[n];
/** A weekday inside the current term, as "YYYY-MM-DD". */
let termDay: string;
let termId: string;

const entry = (student: string, over: Record<string, unknown> = {}) => ({
  student,
  class: ownClass(),
  date: termDay,
  status: 'PRESENT',
  markedBy: 'TEACHER',
  ...over,
});
const stored = (id: string) => storage().getRecord(ATTENDANCE, id)!.data;
const recordsOf = (student: string) =>
  storage().listLive({
    collection: ATTENDANCE,
    schoolId: demo.schoolId,
    where: [{ paths: ['$.student.id'], value: student }],
    offset: 0,
    limit: 100,
  }).items;

async function gateScan(studentId: string) {
  const res = await fetch(`${h.server.controlUrl}/__test/gate-scan`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ studentId }),
  });
  return { status: res.status, body: (await res.json()) as { record?: Record<string, unknown>; error?: string } };
}

beforeAll(async () => {
  h = await startHarness();
  demo = h.server.demo!;
  admin = await h.signIn('admin');
  teacher = await h.signIn('teacher1');
  const signup = await h.gql(
    'mutation { signup(email: "attendance@example.test", password: "attendance-pass") { token admin { id } } }',
  );
  otherSchool = { token: signup.data.signup.token };
  const session = storage().getRecord('sessions', demo.sessionId)!.data;
  termId = demo.termIds[Number(session.currentTerm)];
  const start = new Date(`${String(storage().getRecord('terms', termId)!.data.start).slice(0, 10)}T00:00:00Z`);
  while (start.getUTCDay() === 0 || start.getUTCDay() === 6) start.setUTCDate(start.getUTCDate() + 1);
  termDay = start.toISOString().slice(0, 10);
});
afterAll(async () => {
  await h.close();
});

describe('the register save', () => {
  it.each([
    ['a day text', (day: string) => day, 2],
    ['an ISO time late in the day', (day: string) => `${day}T23:30:00.000Z`, 3],
  ])('stores %s as that day at 00:00 UTC, in the term that holds it', async (_case, form, n) => {
    const answer = await h.gql(BULK, { input: { entries: [entry(pupil(n), { date: form(termDay) })] } }, teacher.token);
    expect(answer.errors).toBeUndefined();
    const [saved] = answer.data.bulkMarkAttendance;
    expect(saved).toMatchObject({
      date: `${termDay}T00:00:00.000Z`,
      status: 'PRESENT',
      markedBy: 'TEACHER',
      source: 'TEACHER',
      term: { id: termId },
      class: { id: ownClass(), section: 'A' },
      student: { id: pupil(n), firstName: expect.any(String), studentId: expect.any(String) },
    });
  });

  it('keeps one record per student and day, written over by the next save', async () => {
    await h.gql(BULK, { input: { entries: [entry(pupil(4), { status: 'ABSENT', reason: ' Sick ' })] } }, teacher.token);
    const again = await h.gql(
      BULK,
      {
        input: {
          entries: [
            entry(pupil(4), { date: `${termDay}T08:00:00+01:00`, status: 'LATE', timein: `${termDay}T08:10:00.000Z` }),
          ],
        },
      },
      teacher.token,
    );
    expect(again.data.bulkMarkAttendance[0]).toMatchObject({ status: 'LATE', late: true, reason: null });
    expect(recordsOf(pupil(4)).filter((r) => r.data.date === `${termDay}T00:00:00.000Z`)).toHaveLength(1);
  });

  it.each([
    ['a teacher claiming ADMIN marks as the teacher', () => teacher.token, 'ADMIN', 'TEACHER', 'TEACHER'],
    ['the administrator marking as ADMIN overrides', () => admin.token, 'ADMIN', 'ADMIN', 'ADMIN_OVERRIDE'],
    ['the administrator through the register marks as TEACHER', () => admin.token, 'TEACHER', 'TEACHER', 'TEACHER'],
  ])('%s', async (_case, token, markedBy, expectedBy, source) => {
    const answer = await h.gql(BULK, { input: { entries: [entry(pupil(5), { markedBy })] } }, token());
    expect(answer.data.bulkMarkAttendance[0]).toMatchObject({ markedBy: expectedBy, source });
  });

  it.each([
    [
      'another class, for its teacher',
      () => teacher.token,
      () => ({ class: otherClass(), student: pupil(20) }),
      'FORBIDDEN',
    ],
    [
      'a student of another class under the own class',
      () => teacher.token,
      () => ({ student: pupil(25) }),
      'BAD_USER_INPUT',
    ],
    ['an unknown status', () => admin.token, () => ({ status: 'HERE' }), 'BAD_USER_INPUT'],
    ['a date that is no date', () => admin.token, () => ({ date: '2025-02-30' }), 'BAD_USER_INPUT'],
    ['a day no term holds', () => admin.token, () => ({ date: '1990-01-02' }), 'BAD_USER_INPUT'],
    ['a time in that is no time', () => admin.token, () => ({ timein: 'soon' }), 'BAD_USER_INPUT'],
  ])('refuses %s, saving nothing', async (_case, token, over, code) => {
    const before = recordsOf(pupil(6)).length;
    const answer = await h.gql(
      BULK,
      { input: { entries: [entry(pupil(6), { status: 'ABSENT' }), entry(pupil(6), over())] } },
      token(),
    );
    expect(answer.errors?.[0]?.extensions?.code).toBe(code);
    expect(recordsOf(pupil(6))).toHaveLength(before);
  });
});

describe('gate scans', () => {
  it('a teacher saving another status keeps the scan and answers it; the administrator changes it', async () => {
    const scan = await gateScan(pupil(7));
    expect(scan.status).toBe(200);
    expect(scan.body.record).toMatchObject({ status: 'PRESENT', source: 'GATE_QR', markedBy: 'SYSTEM' });
    const id = String(scan.body.record!.id);
    const today = String(scan.body.record!.date).slice(0, 10);

    const byTeacher = await h.gql(
      BULK,
      { input: { entries: [entry(pupil(7), { date: today, status: 'ABSENT' })] } },
      teacher.token,
    );
    expect(byTeacher.data.bulkMarkAttendance[0]).toMatchObject({ id, status: 'PRESENT', source: 'GATE_QR' });
    expect(stored(id)).toMatchObject({ status: 'PRESENT', source: 'GATE_QR' });

    const byAdmin = await h.gql(UPDATE, { input: { id, status: 'ABSENT' } }, admin.token);
    expect(byAdmin.data.updateAttendance).toMatchObject({
      id,
      status: 'ABSENT',
      source: 'ADMIN_OVERRIDE',
      timein: null,
    });
    expect(stored(id)).toMatchObject({ status: 'ABSENT', markedBy: 'ADMIN' });
  });

  it('keeps a record the day already has', async () => {
    const first = await gateScan(pupil(8));
    const second = await gateScan(pupil(8));
    expect(second.body.record!.id).toBe(first.body.record!.id);
    expect((await gateScan('nobody')).status).toBe(400);
  });
});

describe('single marks, corrections and the report', () => {
  it('refuses a second mark for a day that has a record', async () => {
    // A student of a class the demo register leaves empty.
    const input = { student: pupil(49), date: `${termDay}T00:00:00.000Z`, status: 'ABSENT', markedBy: 'ADMIN' };
    const first = await h.gql(MARK, { input }, admin.token);
    expect(first.data.markAttendance).toMatchObject({
      status: 'ABSENT',
      markedBy: 'ADMIN',
      term: { name: expect.any(String) },
    });
    const second = await h.gql(MARK, { input: { ...input, status: 'PRESENT' } }, admin.token);
    expect(second.errors?.[0]).toMatchObject({
      message: 'This student already has an attendance record for that day.',
      extensions: { code: 'CONFLICT' },
    });
  });

  it('lets only the administrator correct a record', async () => {
    const [saved] = (await h.gql(BULK, { input: { entries: [entry(pupil(10))] } }, teacher.token)).data
      .bulkMarkAttendance;
    const answer = await h.gql(UPDATE, { input: { id: saved.id, status: 'ABSENT' } }, teacher.token);
    expect(answer.errors?.[0]?.extensions?.code).toBe('FORBIDDEN');
    const other = await h.gql(UPDATE, { input: { id: saved.id, status: 'ABSENT' } }, otherSchool.token);
    expect(other.errors?.[0]?.extensions?.code).toBe('NOT_FOUND');
  });

  it('counts the statuses, the late days and the current run of absences', async () => {
    const student = pupil(11);
    const days = ['2030-01-07', '2030-01-08', '2030-01-09', '2030-01-10', '2030-01-11'];
    const statuses = ['PRESENT', 'LATE', 'ABSENT', 'ABSENT', 'ABSENT'];
    // A term of its own far ahead, so the figures are only these.
    const term = h.server.services.storage.saveDocument('terms', 'future-term', demo.schoolId, {
      name: 'Future',
      start: '2030-01-06',
      end: '2030-02-01',
    });
    const entries = days.map((date, i) => entry(student, { date, status: statuses[i], term: term.id }));
    expect((await h.gql(BULK, { input: { entries } }, admin.token)).errors).toBeUndefined();
    const answer = await h.gql(
      REPORT,
      { studentId: student, start: '2030-01-08T00:00:00Z', end: '2030-01-31T00:00:00Z' },
      admin.token,
    );
    expect(answer.data.studentAttendanceReport).toMatchObject({
      attendance: statuses.slice(1).map((status) => ({ status })),
      stat: [
        { name: 'Present', value: 0 },
        { name: 'Late', value: 1 },
        { name: 'Absent', value: 3 },
        { name: 'Excused', value: 0 },
        { name: 'Suspended', value: 0 },
      ],
      lateStat: [
        { name: 'On time', value: 0 },
        { name: 'Late', value: 1 },
      ],
      autoSuspension: { currentConsecutive: 3, maxAllowed: 10, exceeded: false },
    });
    const forOther = await h.gql(REPORT, { studentId: pupil(30), start: termDay, end: termDay }, teacher.token);
    expect(forOther.errors?.[0]?.extensions?.code).toBe('FORBIDDEN');
  });
});

describe('the pull of a class day', () => {
  it('honours the class and the day window', async () => {
    const next = new Date(`${termDay}T00:00:00Z`);
    next.setUTCDate(next.getUTCDate() + 1);
    await h.gql(BULK, { input: { entries: [entry(pupil(12), { date: next.toISOString() })] } }, admin.token);
    const answer = await h.gql(
      pullDoc('getAttendanceChanges', 'id date class { id }'),
      {
        input: {
          storeName: 'attendance',
          limit: 500,
          filters: { class: ownClass(), dateFrom: `${termDay}T00:00:00.000Z`, dateTo: next.toISOString() },
        },
      },
      admin.token,
    );
    expect(answer.errors).toBeUndefined();
    const items = answer.data.getAttendanceChanges.items as Array<{ date: string; class: { id: string } }>;
    expect(items.length).toBeGreaterThan(0);
    expect(new Set(items.map((i) => `${i.date}|${i.class.id}`))).toEqual(
      new Set([`${termDay}T00:00:00.000Z|${ownClass()}`]),
    );
  });
});

describe('live updates over WebSocket', () => {
  const clients: Client[] = [];
  afterEach(async () => {
    await Promise.all(clients.splice(0).map((c) => c.dispose()));
  });

  /** Opens a subscription; collects its messages and the error it was refused with. */
  function follow(query: string, id: string, token: string) {
    const client = createClient({
      url: h.url.replace('http', 'ws') + '/graphql',
      webSocketImpl: WebSocket,
      connectionParams: { authorization: `Bearer ${token}` },
      retryAttempts: 0,
    });
    clients.push(client);
    const seen: { messages: Array<Record<string, unknown>>; errors: unknown[]; open: boolean } = {
      messages: [],
      errors: [],
      open: false,
    };
    client.on('connected', () => (seen.open = true));
    client.subscribe(
      { query, variables: { id } },
      {
        next: (result) => {
          if (result.errors) seen.errors.push(...result.errors);
          else seen.messages.push(result.data as Record<string, unknown>);
        },
        error: (err) => seen.errors.push(...(Array.isArray(err) ? err : [err])),
        complete: () => undefined,
      },
    );
    return seen;
  }

  it("tells the class's teacher and the administrator of each write", async () => {
    const stats = follow(STATS_SUB, ownClass(), admin.token);
    const records = follow(RECORDS_SUB, ownClass(), teacher.token);
    await waitFor(() => stats.open && records.open);
    // The subscription is registered once the server has read it; writing until a message comes covers that.
    await waitFor(async () => {
      await h
        .gql(
          BULK,
          { input: { entries: [entry(pupil(13), { status: 'EXCUSED', date: new Date().toISOString() })] } },
          teacher.token,
        )
        .catch(() => undefined);
      return stats.messages.length > 0 && records.messages.length > 0;
    });
    expect(stats.messages.at(-1)!.classAttendanceStatsUpdate).toMatchObject({
      classId: ownClass(),
      total: 20,
      excused: expect.any(Number),
    });
    expect(records.messages.at(-1)!.classAttendanceUpdate).toEqual([
      expect.objectContaining({
        status: 'EXCUSED',
        source: 'TEACHER',
        student: expect.objectContaining({ id: pupil(13) }),
      }),
    ]);
  });

  it.each([
    ['the teacher of another class', () => teacher.token, () => otherClass(), 'FORBIDDEN'],
    ['another school', () => otherSchool.token, () => ownClass(), 'FORBIDDEN'],
  ])('refuses %s', async (_case, token, id, code) => {
    const seen = follow(RECORDS_SUB, id(), token());
    await waitFor(() => seen.errors.length > 0);
    expect((seen.errors[0] as { extensions?: { code?: string } }).extensions?.code).toBe(code);
  });
});
