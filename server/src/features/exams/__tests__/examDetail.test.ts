import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { saveDocument } from '../../../sync/saveDocument.js';
import { pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { clockOf, dayOf } from '../examTimetable.js';

const CREATE_EXAM = `mutation($input: CreateExamInput!) { createExam(input: $input) { id name } }`;
const CREATE_TYPE = `mutation($input: CreateExamTypeInput!) { createExamType(input: $input) {
  id type timeAllowed exam { id } school { id } event { id startDate startTime endTime ref } } }`;
const TIMETABLE = `query($exam: ID!) { examTimetable(exam: $exam) {
  examId examName isPublished publishedOn announcedOn problems
  days { date label subjects { id name } papers { id name start end startLabel endLabel timeAllowed subjects { id name } classes } } } }`;
const PUBLISH = `mutation($id: ID!) { publishExam(id: $id) { id isPublished publishedOn announcedOn } }`;
const UNPUBLISH = `mutation($id: ID!) { unpublishExam(id: $id) { id isPublished publishedOn announcedOn } }`;
const RESULTS = `query($exam: ID!) { examResultsStatus(exam: $exam) { examId released releasesOn releaseMode showScore submitted } }`;
const RELEASE = `mutation($exam: ID!, $notify: Boolean) { releaseExamResults(exam: $exam, notify: $notify) { id resultsReleased resultsReleaseOn } }`;
const HOLD = `mutation($exam: ID!, $until: DateTime) { holdExamResults(exam: $exam, until: $until) { id resultsReleased resultsReleaseOn } }`;
const UPDATE = `mutation($input: UpdateExamInput!) { updateExam(input: $input) {
  id name isFinalized instructions types { id } event { id startDate endDate } term { id name } } }`;
const DELETE_TYPE = `mutation($id: ID!) { deleteExamType(id: $id) { success message id } }`;
const QUALITY = `query($exam: ID!) { examQuality(exam: $exam) { paperId label status blocking warnings advice } }`;

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let sessionId: string;
let termId: string;

const storage = () => h.server.services.storage;
const DAY_MS = 86_400_000;
const dayFromNow = (days: number) => new Date(Date.now() + days * DAY_MS).toISOString().slice(0, 10);

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  teacher = await h.signIn('teacher1');
  sessionId = h.server.demo!.sessionId;
  termId = h.server.demo!.termIds[2];
});
afterAll(() => h.close());

async function ok(query: string, variables: Record<string, unknown>, token = admin.token) {
  const answer = await h.gql(query, variables, token);
  expect(answer.errors).toBeUndefined();
  return answer.data;
}

async function newExam(name: string): Promise<string> {
  const data = await ok(CREATE_EXAM, {
    input: { name, session: sessionId, term: termId, event: { startDate: `${dayFromNow(3)}T00:00:00.000Z` } },
  });
  return data.createExam.id;
}

const typeInput = (exam: string, fields: Record<string, unknown> = {}) => ({
  exam,
  type: 'Paper 1',
  timeAllowed: 90,
  settings: null,
  isActive: false,
  event: null,
  ...fields,
});

describe('exam types', () => {
  let exam: string;
  beforeAll(async () => {
    exam = await newExam('Types Test');
  });

  it('takes minutes and keeps seconds, with an event on the paper’s day pointing back at it', async () => {
    const event = {
      startDate: '2027-01-11',
      endDate: '2027-01-11',
      startTime: '2027-01-11T09:00:00.000Z',
      endTime: '2027-01-11T10:30:00.000Z',
    };
    const { createExamType: made } = await ok(CREATE_TYPE, { input: typeInput(exam, { event }) });
    expect(made).toMatchObject({ type: 'Paper 1', timeAllowed: 5400, exam: { id: exam }, school: { id: admin.id } });
    expect(made.event).toMatchObject({ startDate: '2027-01-11', ref: { id: made.id, model: 'ExamType' } });
    expect(storage().getRecord('exam_types', made.id)!.data).toMatchObject({
      timeAllowed: 5400,
      eventId: made.event.id,
    });
    expect(storage().getRecord('exams', exam)!.data.typeIds).toEqual([made.id]);
  });

  it.each([
    [
      'a name taken by case and blanks',
      { type: '  PAPER 1 ' },
      'A type named "PAPER 1" already exists in this assessment.',
    ],
    ['a blank name', { type: '  ' }, 'Type name cannot be empty'],
    [
      'negative minutes',
      { type: 'P2', timeAllowed: -5 },
      'Time allowed must be a positive number of minutes, at most 1440.',
    ],
    [
      'a billion minutes',
      { type: 'P2', timeAllowed: 1e9 },
      'Time allowed must be a positive number of minutes, at most 1440.',
    ],
    [
      'a date and start without an end',
      { type: 'P2', event: { startDate: '2027-01-12', startTime: '2027-01-12T09:00:00.000Z' } },
      'Provide an exam date, start time, and end time together — or leave all three blank to schedule later',
    ],
    [
      'an end before the start',
      {
        type: 'P2',
        event: { startDate: '2027-01-12', startTime: '2027-01-12T11:00:00.000Z', endTime: '2027-01-12T09:00:00.000Z' },
      },
      'The end time must come after the start time.',
    ],
    ['an exam that is not stored', { exam: 'aaaaaaaaaaaaaaaaaaaaaaaa' }, 'Assessment not found.'],
  ])('refuses %s, saving nothing', async (_, fields, message) => {
    const before = storage().listLive({
      collection: 'exam_types',
      schoolId: admin.id,
      where: [],
      offset: 0,
      limit: 10_000,
    }).total;
    const answer = await h.gql(CREATE_TYPE, { input: typeInput(exam, fields) }, admin.token);
    expect(answer.errors?.[0].message).toBe(message);
    expect(
      storage().listLive({ collection: 'exam_types', schoolId: admin.id, where: [], offset: 0, limit: 10_000 }).total,
    ).toBe(before);
  });

  it('is the administrator’s alone', async () => {
    const answer = await h.gql(CREATE_TYPE, { input: typeInput(exam, { type: 'By a teacher' }) }, teacher.token);
    expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });

  it('deletes a type, unlinking its question sets and removing its event', async () => {
    const { createExamType: made } = await ok(CREATE_TYPE, {
      input: typeInput(exam, {
        type: 'To delete',
        event: { startDate: '2027-01-13', endDate: '2027-01-13', startTime: '09:00', endTime: '10:00' },
      }),
    });
    const set = saveDocument(h.server.services, {
      collection: 'questions',
      schoolId: admin.id,
      data: { examId: exam, examTypeId: made.id, status: 'DRAFT', sections: [] },
    });
    const { deleteExamType } = await ok(DELETE_TYPE, { id: made.id });
    expect(deleteExamType).toEqual({ success: true, message: 'Type deleted', id: made.id });
    expect(storage().getRecord('exam_types', made.id)!.deleted).toBe(true);
    expect(storage().getRecord('events', made.event.id)!.deleted).toBe(true);
    const unlinked = storage().getRecord('questions', set.id)!;
    expect(unlinked.deleted).toBe(false);
    expect(unlinked.data.examTypeId).toBeNull();
    expect(storage().getRecord('exams', exam)!.data.typeIds).not.toContain(made.id);
    const again = await h.gql(DELETE_TYPE, { id: made.id }, admin.token);
    expect(again.errors?.[0].extensions?.code).toBe('NOT_FOUND');
  });
});

describe('the timetable and publishing', () => {
  let exam: string;
  let noTime: string;
  beforeAll(async () => {
    exam = await newExam('Timetable Test');
    const soon = dayFromNow(5);
    await ok(CREATE_TYPE, {
      input: typeInput(exam, {
        type: 'Mathematics',
        event: { startDate: soon, endDate: soon, startTime: `${soon}T09:00:00.000Z`, endTime: `${soon}T10:30:00.000Z` },
      }),
    });
    const english = await ok(CREATE_TYPE, { input: typeInput(exam, { type: 'English', timeAllowed: 60 }) });
    noTime = english.createExamType.id;
    saveDocument(h.server.services, {
      collection: 'questions',
      schoolId: admin.id,
      data: {
        examId: exam,
        examTypeId: noTime,
        subjectId: h.server.demo!.subjectIds[1],
        classNum: 0,
        status: 'DRAFT',
        sections: [],
      },
    });
  });

  it('lists what stops publishing and refuses to publish', async () => {
    const { examTimetable: t } = await ok(TIMETABLE, { exam });
    expect(t).toMatchObject({ examId: exam, examName: 'Timetable Test', isPublished: false, publishedOn: null });
    expect(t.problems).toEqual([
      'English Language for English is not submitted yet (draft).',
      'English has no date yet.',
    ]);
    expect(t.days).toHaveLength(1);
    expect(t.days[0].papers[0]).toMatchObject({
      name: 'Mathematics',
      startLabel: '09:00',
      endLabel: '10:30',
      timeAllowed: 90,
    });
    const refused = await h.gql(PUBLISH, { id: exam }, admin.token);
    expect(refused.errors?.[0].message).toMatch(/^Fix these before publishing: /);
    expect(storage().getRecord('exams', exam)!.data.isPublished).not.toBe(true);
  });

  it('publishes once fixed, announcing at once when the first paper is within two weeks, and moves back to draft', async () => {
    const english = storage().getRecord('exam_types', noTime)!;
    const day = dayFromNow(6);
    const event = saveDocument(h.server.services, {
      collection: 'events',
      schoolId: admin.id,
      data: {
        type: 'EXAM',
        startDate: day,
        endDate: day,
        startTime: '1:30 pm',
        endTime: '14:30',
        ref: { id: noTime, model: 'ExamType' },
      },
    });
    saveDocument(h.server.services, {
      collection: 'exam_types',
      schoolId: admin.id,
      id: noTime,
      data: { ...english.data, eventId: event.id },
    });
    for (const set of storage().listLive({
      collection: 'questions',
      schoolId: admin.id,
      where: [{ paths: ['$.examTypeId'], value: noTime }],
      offset: 0,
      limit: 10,
    }).items) {
      saveDocument(h.server.services, {
        collection: 'questions',
        schoolId: admin.id,
        id: set.id,
        data: { ...set.data, status: 'SUBMITTED' },
      });
    }
    const { examTimetable: t } = await ok(TIMETABLE, { exam });
    expect(t.problems).toEqual([]);
    expect(t.days.map((d: { date: string }) => d.date)).toEqual([dayFromNow(5), day]);
    expect(t.days[1]).toMatchObject({
      subjects: [{ name: 'English Language' }],
      papers: [{ startLabel: '13:30', endLabel: '14:30', classes: ['JSS 1'], timeAllowed: 60 }],
    });

    const { publishExam } = await ok(PUBLISH, { id: exam });
    expect(publishExam.isPublished).toBe(true);
    expect(publishExam.announcedOn).toBe(publishExam.publishedOn);
    const { unpublishExam } = await ok(UNPUBLISH, { id: exam });
    expect(unpublishExam).toMatchObject({ isPublished: false, publishedOn: null, announcedOn: null });
  });

  it('puts the announcement off until two weeks before a far first paper', async () => {
    const far = await newExam('Far Exam');
    const day = dayFromNow(40);
    await ok(CREATE_TYPE, {
      input: typeInput(far, {
        event: { startDate: day, endDate: day, startTime: `${day}T09:00:00.000Z`, endTime: `${day}T10:00:00.000Z` },
      }),
    });
    const { publishExam } = await ok(PUBLISH, { id: far });
    expect(publishExam).toMatchObject({ isPublished: true, announcedOn: null });
  });

  it('gives an exam without papers no days, with the reason it cannot be published', async () => {
    const empty = await newExam('Empty Exam');
    const { examTimetable: t } = await ok(TIMETABLE, { exam: empty });
    expect(t.days).toEqual([]);
    expect(t.problems).toEqual(['The exam has no papers yet.']);
  });

  it('answers not found for an exam that is not stored', async () => {
    const answer = await h.gql(TIMETABLE, { exam: 'aaaaaaaaaaaaaaaaaaaaaaaa' }, admin.token);
    expect(answer.errors?.[0].extensions?.code).toBe('NOT_FOUND');
  });

  it.each([
    ['09:05', '09:05'],
    ['9:05 am', '09:05'],
    ['12:00 am', '00:00'],
    ['1:30 PM', '13:30'],
    ['2027-01-11T14:45:00.000Z', '14:45'],
    ['25:00', null],
    ['', null],
    ['soon', null],
  ])('reads the event time %j as %j', (value, clock) => {
    expect(clockOf(value)).toBe(clock);
  });

  it.each([
    ['2027-01-11', '2027-01-11'],
    ['2027-01-11T00:00:00.000Z', '2027-01-11'],
    ['next week', null],
  ])('reads the event day %j as %j', (value, day) => {
    expect(dayOf(value)).toBe(day);
  });
});

describe('results', () => {
  let exam: string;
  beforeAll(async () => {
    exam = await newExam('Results Test');
    for (const status of ['SUBMITTED', 'SUBMITTED', 'ACTIVE']) {
      saveDocument(h.server.services, {
        collection: 'student_exam_sessions',
        schoolId: admin.id,
        data: { examId: exam, status },
      });
    }
  });

  it('starts held, counting the papers handed in', async () => {
    const { examResultsStatus } = await ok(RESULTS, { exam });
    expect(examResultsStatus).toMatchObject({ examId: exam, released: false, releasesOn: null, submitted: 2 });
  });

  it('releases, then holds without a date and with one', async () => {
    expect((await ok(RELEASE, { exam, notify: true })).releaseExamResults).toMatchObject({ resultsReleased: true });
    expect((await ok(RESULTS, { exam })).examResultsStatus.released).toBe(true);
    expect((await ok(HOLD, { exam, until: null })).holdExamResults).toMatchObject({
      resultsReleased: false,
      resultsReleaseOn: null,
    });
    const until = new Date(Date.now() + 3 * DAY_MS).toISOString();
    await ok(HOLD, { exam, until });
    expect((await ok(RESULTS, { exam })).examResultsStatus).toMatchObject({ released: false, releasesOn: until });
  });

  it.each([
    [
      'a time already past',
      new Date(Date.now() - DAY_MS).toISOString(),
      'Hold results until a time that has not passed yet.',
    ],
    ['an unreadable time', 'tomorrow', 'The hold needs a date and time that can be read.'],
  ])('refuses a hold until %s', async (_, until, message) => {
    const answer = await h.gql(HOLD, { exam, until }, admin.token);
    expect(answer.errors?.[0].message).toBe(message);
  });
});

describe('updateExam', () => {
  let exam: string;
  let other: string;
  beforeAll(async () => {
    exam = await newExam('Update Test');
    other = await newExam('Other Exam');
  });
  const update = (fields: Record<string, unknown>) => ({
    id: exam,
    name: 'Update Test',
    instructions: null,
    isFinalized: false,
    session: sessionId,
    term: termId,
    cass: null,
    examCategory: 'INTERNAL',
    targetClass: null,
    settings: null,
    ...fields,
  });

  it('refuses another exam’s name in the same term, changing nothing', async () => {
    const answer = await h.gql(UPDATE, { input: update({ name: ' other EXAM ' }) }, admin.token);
    expect(answer.errors?.[0].message).toBe('An assessment named "other EXAM" already exists in this term.');
    expect(storage().getRecord('exams', exam)!.data.name).toBe('Update Test');
    expect(storage().getRecord('exams', other)!.data.name).toBe('Other Exam');
  });

  it('keeps its own name and moves its event to the new day', async () => {
    const eventId = storage().getRecord('exams', exam)!.data.eventId as string;
    const { updateExam } = await ok(UPDATE, {
      input: update({
        instructions: 'Bring a pencil.',
        isFinalized: true,
        event: { id: eventId, startDate: '2027-02-01T00:00:00.000Z' },
      }),
    });
    expect(updateExam).toMatchObject({
      id: exam,
      name: 'Update Test',
      isFinalized: true,
      instructions: 'Bring a pencil.',
    });
    expect(updateExam.event).toMatchObject({
      id: eventId,
      startDate: '2027-02-01T00:00:00.000Z',
      endDate: '2027-02-01T00:00:00.000Z',
    });
  });

  it('refuses another record’s event', async () => {
    const otherEvent = storage().getRecord('exams', other)!.data.eventId as string;
    const answer = await h.gql(
      UPDATE,
      { input: update({ event: { id: otherEvent, startDate: '2027-02-02' } }) },
      admin.token,
    );
    expect(answer.errors?.[0].message).toBe('That event belongs to another assessment.');
    expect(storage().getRecord('events', otherEvent)!.data.startDate).not.toBe('2027-02-02');
  });
});

describe('examQuality', () => {
  it('lists the exam’s question papers, those that would mark wrongly first', async () => {
    const exam = await newExam('Quality Test');
    const { createExamType: type } = await ok(CREATE_TYPE, { input: typeInput(exam) });
    const subjectIds = h.server.demo!.subjectIds;
    const question = (answer: string) => ({
      id: `q-${answer}`,
      questionType: 'MCQ',
      question: `<p>${answer}?</p>`,
      options: ['a', 'b'],
      answer,
      points: 1,
      topic: 'T',
    });
    for (const [subjectId, answer] of [
      [subjectIds[0], 'a'],
      [subjectIds[1], 'z'],
    ]) {
      saveDocument(h.server.services, {
        collection: 'questions',
        schoolId: admin.id,
        data: {
          examId: exam,
          examTypeId: type.id,
          subjectId,
          status: 'PENDING',
          sections: [{ id: 's', questions: [question(answer)] }],
        },
      });
    }
    const { examQuality } = await ok(QUALITY, { exam });
    expect(examQuality.map((row: { label: string; blocking: number }) => [row.label, row.blocking])).toEqual([
      ['English Language', 1],
      ['Mathematics', 0],
    ]);
  });
});

describe('access codes stay the server’s', () => {
  it('refuses a pushed code', async () => {
    const change = {
      changeId: 'code-1',
      tempId: 'local_1_code',
      operation: 'create',
      data: { code: 'MINE', maxUses: 99 },
    };
    const answer = await h.gql(
      pushDoc('syncExamAccessCode'),
      { input: { storeName: 'exam_access_codes', changes: [change], auth: { id: admin.id, type: 'admin' } } },
      admin.token,
    );
    const codes = storage().listLive({
      collection: 'exam_access_codes',
      schoolId: admin.id,
      where: [{ paths: ['$.code'], value: 'MINE' }],
      offset: 0,
      limit: 1,
    });
    expect(codes.total).toBe(0);
    expect(answer.data?.syncExamAccessCode?.syncedIds ?? []).toEqual([]);
  });
});

describe('the demo school’s exam detail', () => {
  const live = (collection: string, where: Array<{ paths: string[]; value: unknown }> = []) =>
    storage().listLive({ collection, schoolId: admin.id, where, offset: 0, limit: 10_000 }).items;

  it('timetables the term’s examination over five days, one paper still without a time', async () => {
    const exam = live('exams').find((e) => / Term Examination$/.test(String(e.data.name)))!;
    const { examTimetable: t } = await ok(TIMETABLE, { exam: exam.id });
    expect(t.days).toHaveLength(5);
    expect(t.problems).toContain('French has no start time yet.');
    expect(t.isPublished).toBe(false);
  });

  it('hands out codes: ten for one paper, two used and one expired; twenty for the entrance paper', () => {
    const codes = live('exam_access_codes');
    const byPaper = new Map<string, typeof codes>();
    for (const code of codes) {
      const paper = String(code.data.examTypeId);
      byPaper.set(paper, [...(byPaper.get(paper) ?? []), code]);
    }
    const entrance = live('exams', [{ paths: ['$.examCategory'], value: 'ENTRANCE' }])[0];
    const entrancePaper = live('exam_types', [{ paths: ['$.examId'], value: entrance.id }])[0];
    expect(byPaper.get(entrancePaper.id)).toHaveLength(20);
    const ten = [...byPaper.values()].find((list) => list.length === 10)!;
    expect(ten.filter((c) => c.data.usesCount === 1)).toHaveLength(2);
    expect(
      ten.filter((c) => typeof c.data.expiresAt === 'string' && Date.parse(c.data.expiresAt) < Date.now()),
    ).toHaveLength(1);
    expect(new Set(codes.map((c) => c.data.code)).size).toBe(codes.length);
  });
});
