import { io as connect, type Socket } from 'socket.io-client';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { saveDocument } from '../../../sync/saveDocument.js';
import { startHarness, waitFor, type Harness } from '../../../testing/harness.js';
import { liveRecords } from '../examRules.js';

const ACTION = (name: string) =>
  `mutation($input: ExamStudentActionInput!) { ${name}(input: $input) { success message } }`;
const EXTEND = `mutation($input: ExtendStudentExamTimeInput!) { extendStudentExamTime(input: $input) { success message } }`;
const OVERRIDE = `mutation($input: StudentOverrideInput!) { studentOverrideUpdate(input: $input) { success message } }`;
const STATS = `query($examTypeId: ID!) { examSessionStats(examTypeId: $examTypeId) {
  registered active paused submitted notStarted flagged avgProgress avgTimeRemaining totalStudents } }`;
const SESSIONS = `query($input: StudentExamSessionQueryInput!) { examStudentSession(input: $input) {
  total items { id firstName class status questionsAnswered totalQuestions violations timeAllowedSecs timeUsedSecs
  extraTimeSecs timeRemaining isExternalCandidate examAccessCode override { extraTime attemptLimit allowAccess } } } }`;
const PERFORMANCE = `query($input: StudentExamPerformanceQueryInput!) { studentExamPerformance(input: $input) {
  id subject { name } question { paper } percentage totalPoints totalQuestions attempts reviewStatus } }`;
const UPDATE_TYPE = `mutation($input: UpdateExamTypeInput!) { updateExamType(input: $input) {
  id type timeAllowed isActive exam { id name } invigilators { id firstName } event { id startDate startTime endTime } } }`;

const HISTORY = `query($id: ID!) { recordHistory(model: "GradeRecord", id: $id) { action actor { model } } }`;
let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;
let examId: string;
let mathsId: string;
/** JSS 1 B: no sittings or grades of the paper yet. */
let students: string[];
const sockets: Socket[] = [];

const storage = () => h.server.services.storage;

async function drive(action: string, studentId: string, extra: Record<string, unknown> = {}) {
  const res = await fetch(`${h.server.controlUrl}/__test/exam-sitting`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ action, schoolId, examTypeId: mathsId, studentId, ...extra }),
  });
  return { status: res.status, body: (await res.json()) as Record<string, unknown> };
}

async function ok(query: string, variables: Record<string, unknown>, token = admin.token) {
  const answer = await h.gql(query, variables, token);
  expect(answer.errors).toBeUndefined();
  return answer.data;
}

const act = async (name: string, student: string, token = admin.token) =>
  (await h.gql(ACTION(name), { input: { exam: examId, student, examType: mathsId } }, token)).data?.[name];

const sittingOf = (student: string) =>
  liveRecords(storage(), 'student_exam_sessions', schoolId, 'examType', mathsId).find(
    (s) => s.data.studentId === student,
  );

/**
 * A socket signed in with the token that asked to watch the paper; it keeps every room event. With
 * `admitted`, it resolves once the room holds it.
 */
async function watcher(token: string, admitted: boolean) {
  const before = h.server.examRoomSize(mathsId);
  const socket = connect(h.url, { path: '/socket-io', transports: ['websocket'] });
  sockets.push(socket);
  const events: Array<Record<string, any>> = [];
  socket.on('studentExamSession', (event: Record<string, any>) => events.push(event));
  await new Promise<void>((resolve) => socket.on('connect', () => resolve()));
  socket.emit('authenticate', { token });
  socket.emit('joinExamRoom', { examTypeId: mathsId });
  await waitFor(() => (admitted ? h.server.examRoomSize(mathsId) === before + 1 : events.length > 0));
  return events;
}

function setMonitoring(monitoring: Record<string, boolean>) {
  const exam = storage().getRecord('exams', examId)!;
  saveDocument(h.server.services, {
    collection: 'exams',
    schoolId,
    id: examId,
    data: { ...exam.data, settings: { ...((exam.data.settings as object) ?? {}), monitoring } },
  });
}

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  teacher = await h.signIn('teacher1');
  const demo = h.server.demo!;
  schoolId = demo.schoolId;
  students = demo.studentIds.slice(20, 26);
  const paper = storage()
    .listLive({ collection: 'exam_types', schoolId, where: [], offset: 0, limit: 1000 })
    .items.find((t) => t.data.type === 'Mathematics')!;
  mathsId = paper.id;
  examId = String(paper.data.examId);
});
afterAll(async () => {
  for (const socket of sockets) socket.close();
  await h.close();
});

describe('the exam room', () => {
  it('admits the school administrator and refuses a teacher with an error', async () => {
    await watcher(admin.token, true);
    const inRoom = h.server.examRoomSize(mathsId);
    const refused = await watcher(teacher.token, false);
    expect(refused).toEqual([{ error: 'You may not watch this exam type live.' }]);
    expect(h.server.examRoomSize(mathsId)).toBe(inRoom);
  });

  it('hears each change to a sitting with the statistics, and a deletion as such', async () => {
    const events = await watcher(admin.token, true);
    expect((await drive('start', students[0])).status).toBe(200);
    await waitFor(() => events.length === 1);
    expect(events[0].session).toMatchObject({
      studentId: students[0],
      status: 'ACTIVE',
      class: 0,
      questionsAnswered: 0,
      timeAllowedSecs: 90 * 60,
    });
    expect(events[0].stats).toMatchObject({ active: 1, submitted: 20, registered: 21 });
    await drive('answer', students[0], { count: 3 });
    await waitFor(() => events.length === 2);
    expect(events[1].session.questionsAnswered).toBe(3);
    expect(await act('deleteStudentExamSession', students[0])).toEqual({ success: true, message: 'Session deleted' });
    await waitFor(() => events.length === 3);
    expect(events[2].session).toMatchObject({ studentId: students[0], deleted: true });
    expect(events[2].stats.active).toBe(0);
  });
});

describe('the sitting actions', () => {
  it('refuse a teacher, each of them', async () => {
    const input = { exam: examId, student: students[1], examType: mathsId };
    const operations: Array<[string, Record<string, unknown>]> = [
      ...[
        'pauseStudentExam',
        'resumeStudentExam',
        'forceSubmitStudentExam',
        'regradeStudentExamSession',
        'deleteStudentExamSession',
      ].map((name): [string, Record<string, unknown>] => [ACTION(name), { input }]),
      [EXTEND, { input: { ...input, minutes: 5 } }],
      [OVERRIDE, { input: { examTypeId: mathsId, studentId: students[1], attemptLimit: 2 } }],
      [STATS, { examTypeId: mathsId }],
      [SESSIONS, { input: { examTypeId: mathsId } }],
      [PERFORMANCE, { input: { examTypeId: mathsId, studentId: students[1] } }],
    ];
    for (const [query, variables] of operations) {
      const answer = await h.gql(query, variables, teacher.token);
      expect(answer.errors?.[0]?.extensions?.code, query).toBe('FORBIDDEN');
    }
  });

  it('pause only when the exam allows it, then resume, extend and force submit', async () => {
    const student = students[1];
    await drive('start', student);
    expect(await act('pauseStudentExam', student)).toEqual({
      success: false,
      message: 'Pausing is not allowed for this exam.',
    });
    expect(sittingOf(student)!.data.status).toBe('ACTIVE');

    setMonitoring({ allowPause: true });
    expect((await act('pauseStudentExam', student)).success).toBe(true);
    expect(sittingOf(student)!.data).toMatchObject({ status: 'PAUSED', pausedAt: expect.any(String) });
    expect((await act('pauseStudentExam', student)).success).toBe(false);
    expect((await act('resumeStudentExam', student)).success).toBe(true);
    expect(sittingOf(student)!.data.status).toBe('ACTIVE');

    for (const minutes of [0, -5, 10_000]) {
      const answer = await ok(EXTEND, { input: { exam: examId, student, examType: mathsId, minutes } });
      expect(answer.extendStudentExamTime.success, String(minutes)).toBe(false);
    }
    const notNumber = await h.gql(EXTEND, { input: { exam: examId, student, examType: mathsId, minutes: 'abc' } });
    expect(notNumber.errors?.[0]?.extensions?.code).toBe('BAD_USER_INPUT');
    expect(sittingOf(student)!.data.extraTimeSecs).toBe(0);
    await ok(EXTEND, { input: { exam: examId, student, examType: mathsId, minutes: 5 } });
    const row = (await ok(SESSIONS, { input: { examTypeId: mathsId } })).examStudentSession.items.find(
      (item: { id: string }) => item.id === student,
    );
    expect(row).toMatchObject({ extraTimeSecs: 300, timeAllowedSecs: 5400 });
    expect(row.timeRemaining).toBeGreaterThan(5400);

    setMonitoring({ allowForceSubmit: false });
    expect((await act('forceSubmitStudentExam', student)).success).toBe(false);
    setMonitoring({});
    expect((await act('forceSubmitStudentExam', student)).success).toBe(true);
    expect(sittingOf(student)!.data).toMatchObject({ status: 'SUBMITTED', submittedAt: expect.any(String) });
    expect((await act('resumeStudentExam', student)).success).toBe(false);
  });

  it('hand in with grade records, which regrade and delete follow', async () => {
    const student = students[2];
    await drive('start', student);
    await drive('answer', student, { count: 4 });
    await drive('violate', student);
    expect((await drive('submit', student, { percentage: 62.5 })).body.status).toBe('SUBMITTED');
    const rows = (await ok(PERFORMANCE, { input: { examTypeId: mathsId, studentId: student } })).studentExamPerformance;
    expect(rows).toEqual([
      expect.objectContaining({
        subject: { name: 'Mathematics' },
        question: { paper: 'paper 1' },
        percentage: 62.5,
        attempts: 1,
      }),
    ]);
    expect(sittingOf(student)!.data.violations).toBe(1);
    // A script handed in without answers has nothing to mark again.
    expect((await act('regradeStudentExamSession', student)).success).toBe(true);
    expect((await act('deleteStudentExamSession', student)).success).toBe(true);
    expect(sittingOf(student)).toBeUndefined();
    expect(
      (await ok(PERFORMANCE, { input: { examTypeId: mathsId, studentId: student } })).studentExamPerformance,
    ).toEqual([]);
    // The ledger names the student for the score handed in, and the administrator for its removal.
    const { id: gradeId } = h.server.services.storage.db
      .prepare(
        `SELECT id FROM records WHERE collection = 'grade_records' AND json_extract(data, '$.studentId') = ?
           ORDER BY updated_ms DESC LIMIT 1`,
      )
      .get(student) as { id: string };
    const history = (await ok(HISTORY, { id: gradeId })).recordHistory;
    expect(history.map((e: { action: string; actor: { model: string } }) => [e.action, e.actor.model])).toEqual([
      ['SCORE_REMOVED', 'School'],
      ['SCORE_RECORDED', 'Student'],
    ]);
  });

  it('refuse students and papers of another school, and bad overrides', async () => {
    const stranger = saveDocument(h.server.services, {
      collection: 'students',
      schoolId: 'other-school',
      data: { firstName: 'Stranger', lastName: 'Elsewhere' },
    });
    const strangerInput = { exam: examId, student: stranger.id, examType: mathsId };
    expect((await ok(ACTION('forceSubmitStudentExam'), { input: strangerInput })).forceSubmitStudentExam).toEqual({
      success: false,
      message: 'That student is not in your school.',
    });
    const override = (fields: Record<string, unknown>) =>
      ok(OVERRIDE, { input: { examId, examTypeId: mathsId, studentId: students[3], ...fields } });
    const cases: Array<[Record<string, unknown>, boolean]> = [
      [{ attemptLimit: 0 }, false],
      [{ extraTime: -1 }, false],
      [{ studentId: stranger.id }, false],
      [{ examTypeId: 'not-a-paper' }, false],
      [{ extraTime: 15, attemptLimit: 2, allowAccess: false }, true],
    ];
    for (const [fields, success] of cases) {
      expect((await override(fields)).studentOverrideUpdate.success, JSON.stringify(fields)).toBe(success);
    }
    await drive('start', students[3]);
    const row = (await ok(SESSIONS, { input: { examTypeId: mathsId } })).examStudentSession.items.find(
      (item: { id: string }) => item.id === students[3],
    );
    expect(row.override).toEqual({ extraTime: 15, attemptLimit: 2, allowAccess: false });
  });

  it('count the sittings by status', async () => {
    const stats = (await ok(STATS, { examTypeId: mathsId })).examSessionStats;
    const sittings = liveRecords(storage(), 'student_exam_sessions', schoolId, 'examType', mathsId);
    expect(stats).toMatchObject({
      registered: sittings.length,
      submitted: sittings.filter((s) => s.data.status === 'SUBMITTED').length,
      active: sittings.filter((s) => s.data.status === 'ACTIVE').length,
      flagged: 0,
    });
    expect(stats.avgTimeRemaining).toBeGreaterThan(0);
  });
});

describe('updateExamType', () => {
  it('keeps minutes as seconds, moves its event and names its invigilators', async () => {
    const demo = h.server.demo!;
    const input = {
      id: mathsId,
      type: 'Mathematics',
      timeAllowed: 45,
      isActive: true,
      settings: null,
      invigilators: [demo.teacherIds[2]],
      event: { startDate: '2030-03-02', endDate: '2030-03-02', startTime: '09:00', endTime: '09:45' },
    };
    const saved = (await ok(UPDATE_TYPE, { input })).updateExamType;
    expect(saved).toMatchObject({
      timeAllowed: 2700,
      isActive: true,
      exam: { id: examId, name: expect.stringContaining('Examination') },
      invigilators: [{ id: demo.teacherIds[2], firstName: expect.any(String) }],
      event: { startDate: '2030-03-02', startTime: '09:00', endTime: '09:45' },
    });
    expect(saved.event.id).toBe(storage().getRecord('exam_types', mathsId)!.data.eventId);

    const refusals: Array<Record<string, unknown>> = [
      { invigilators: [demo.studentIds[0]] },
      { timeAllowed: 0 },
      { type: '  ' },
      { event: { startDate: '2030-03-02', startTime: '09:00' } },
    ];
    for (const change of refusals) {
      const answer = await h.gql(UPDATE_TYPE, { input: { ...input, ...change } }, admin.token);
      expect(answer.errors?.[0]?.extensions?.code, JSON.stringify(change)).toBe('BAD_USER_INPUT');
    }
  });
});
