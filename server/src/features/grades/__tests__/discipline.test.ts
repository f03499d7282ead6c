import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { pullDoc, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { GAMIFICATION_SETTINGS } from '../houses.js';

const CREATE = `mutation($input: CreateDisciplinaryRecordInput!) {
  createDisciplinaryRecord(input: $input) { id title status }
}`;
const UPDATE = `mutation($input: UpdateDisciplinaryRecordInput!) {
  updateDisciplinaryRecord(input: $input) { id status resolution parentNotified }
}`;
const DELETE = `mutation($id: ID!) { deleteDisciplinaryRecord(id: $id) { success message id } }`;
const ACKS = `query($id: ID!) { disciplinaryRecord(id: $id) { id acknowledgments { role name at note } } }`;
const ACKNOWLEDGE = `mutation($id: ID!, $note: String) { acknowledgeIncident(id: $id, note: $note) { role name at note } }`;
const SEND = `mutation($input: SendNotificationInput!) { sendNotification(input: $input) { id } }`;
const HOUSES = `query($schoolId: ID!) {
  schoolHouses(schoolId: $schoolId) { id name color motto }
  houseStandings(schoolId: $schoolId) { id rank name memberCount memberXp housePoints total }
}`;
const SETTINGS = `query($schoolId: ID!) { gamificationSettings(schoolId: $schoolId) { disciplinaryHousePointsEnabled } }`;
const AWARD = `mutation($schoolId: ID!, $houseId: ID!, $amount: Int!, $reason: String!) {
  awardHousePoints(schoolId: $schoolId, houseId: $houseId, amount: $amount, reason: $reason) { id }
}`;
const PUSH = pushDoc('syncDisciplinaryRecord');
const UPDATE_STUDENT = `mutation($input: UpdateStudentInput!) { updateStudent(input: $input) { id behavioralPoints status } }`;

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let other: { token: string; id: string };
let schoolId: string;
const f = { term: '', ownStudent: '', otherStudent: '', parent: '', pendingParent: '', foreignParent: '' };

const storage = () => h.server.services.storage;
const code = (answer: { errors?: Array<{ extensions?: { code?: string } }> }) => answer.errors?.[0]?.extensions?.code;
const values = (overrides: Record<string, unknown> = {}) => ({
  student: f.ownStudent,
  term: f.term,
  date: '2031-03-04',
  title: 'Fighting at break',
  ...overrides,
});
const create = async (overrides: Record<string, unknown> = {}) => {
  const answer = await h.gql(CREATE, { input: values(overrides) }, admin.token);
  expect(answer.errors).toBeUndefined();
  return answer.data.createDisciplinaryRecord.id as string;
};
const recordCount = () =>
  storage().listLive({ collection: 'disciplinary_records', schoolId, where: [], offset: 0, limit: 1000 }).items.length;
const housePoints = (name: string) =>
  storage()
    .listLive({ collection: 'school_houses', schoolId, where: [], offset: 0, limit: 10 })
    .items.find((house) => house.data.name === name)?.data.housePoints;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher, other] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('teacher2')]);
  const demo = h.server.demo!;
  schoolId = demo.schoolId;
  f.term = demo.termIds[0];
  const section = storage().getRecord('teachers', teacher.id)!.data.classSectionId;
  const students = demo.studentIds.map((id) => storage().getRecord('students', id)!);
  f.ownStudent = students.find((s) => s.data.classId === section)!.id;
  f.otherStudent = students.find((s) => s.data.classId !== section && s.data.classId)!.id;
  f.parent = demo.parentIds[0];
  // A parent whose only request still waits, and one of another school's student.
  f.pendingParent = makeRecord(storage(), schoolId, 'parents', { name: 'Waiting Parent' }).id;
  makeRecord(storage(), schoolId, 'parent_student_links', {
    parentId: f.pendingParent,
    studentId: f.ownStudent,
    status: 'PENDING',
  });
  const elsewhere = 'other-school';
  const foreignStudent = makeRecord(storage(), elsewhere, 'students', { firstName: 'Far', lastName: 'Away' }).id;
  f.foreignParent = makeRecord(storage(), elsewhere, 'parents', { name: 'Other Parent' }).id;
  makeRecord(storage(), elsewhere, 'parent_student_links', {
    parentId: f.foreignParent,
    studentId: foreignStudent,
    status: 'ACTIVE',
  });
});

afterAll(() => h?.close());

describe('disciplinary records', () => {
  it('are made by the administrator as the school, whatever the request names', async () => {
    const answer = await h.gql(
      CREATE,
      { input: values({ witnesses: [' Ada ', '', 'Ben'], description: '  ', severity: 'MAJOR' }) },
      admin.token,
    );
    expect(answer.data.createDisciplinaryRecord).toMatchObject({ title: 'Fighting at break', status: 'OPEN' });
    const stored = storage().getRecord('disciplinary_records', answer.data.createDisciplinaryRecord.id)!.data;
    expect(stored).toMatchObject({
      reportedBy: { id: schoolId, model: 'School' },
      witnesses: ['Ada', 'Ben'],
      description: null,
      date: '2031-03-04T00:00:00.000Z',
      category: 'CONDUCT',
      severity: 'MAJOR',
      studentId: f.ownStudent,
      termId: f.term,
    });
  });

  it.each([
    ['a teacher', () => teacher.token, {}, 'FORBIDDEN'],
    ['another school', () => admin.token, { school: 'other-school' }, 'FORBIDDEN'],
    ['a title of 201 characters', () => admin.token, { title: 'x'.repeat(201) }, 'BAD_USER_INPUT'],
    ['a blank title', () => admin.token, { title: '   ' }, 'BAD_USER_INPUT'],
    ['an unknown severity', () => admin.token, { severity: 'HUGE' }, 'BAD_USER_INPUT'],
    ['a student of no school of ours', () => admin.token, { student: 'nobody' }, 'BAD_USER_INPUT'],
    ['a date that is not one', () => admin.token, { date: 'soon' }, 'BAD_USER_INPUT'],
  ])('refuse to be made by %s', async (_, token, overrides, expected) => {
    const before = recordCount();
    expect(code(await h.gql(CREATE, { input: values(overrides) }, token()))).toBe(expected);
    expect(recordCount()).toBe(before);
  });

  it('change only the fields given, and are deleted by the administrator alone', async () => {
    const id = await create({ description: 'Pushed a classmate' });
    const changed = await h.gql(UPDATE, { input: { id, status: 'RESOLVED', resolution: 'Apologised' } }, admin.token);
    expect(changed.data.updateDisciplinaryRecord).toMatchObject({ status: 'RESOLVED', resolution: 'Apologised' });
    expect(storage().getRecord('disciplinary_records', id)!.data.description).toBe('Pushed a classmate');
    expect(code(await h.gql(UPDATE, { input: { id, status: 'OPEN' } }, teacher.token))).toBe('FORBIDDEN');
    expect(code(await h.gql(DELETE, { id }, teacher.token))).toBe('FORBIDDEN');
    const deleted = await h.gql(DELETE, { id }, admin.token);
    expect(deleted.data.deleteDisciplinaryRecord).toEqual({
      success: true,
      message: 'Disciplinary record deleted',
      id,
    });
    expect(code(await h.gql(DELETE, { id }, admin.token))).toBe('NOT_FOUND');
  });

  it('are acknowledged once by the administrator and by the class teacher of the student alone', async () => {
    const id = await create();
    const first = await h.gql(ACKNOWLEDGE, { id }, admin.token);
    expect(first.data.acknowledgeIncident).toMatchObject({ role: 'ADMIN', note: null });
    expect(code(await h.gql(ACKNOWLEDGE, { id }, admin.token))).toBe('BAD_USER_INPUT');
    expect(code(await h.gql(ACKNOWLEDGE, { id }, other.token))).toBe('FORBIDDEN');
    const byTeacher = await h.gql(ACKNOWLEDGE, { id, note: 'Spoke to the class' }, teacher.token);
    expect(byTeacher.data.acknowledgeIncident).toMatchObject({ role: 'CLASS_TEACHER', note: 'Spoke to the class' });
    const list = await h.gql(ACKS, { id }, teacher.token);
    expect(list.data.disciplinaryRecord.acknowledgments.map((a: { role: string }) => a.role)).toEqual([
      'ADMIN',
      'CLASS_TEACHER',
    ]);
  });

  it('keep who reported and acknowledged them out of a push', async () => {
    const id = await create();
    const push = await h.gql(
      PUSH,
      {
        input: {
          storeName: 'disciplinary_records',
          changes: [
            {
              changeId: 'c-reporter',
              operation: 'update',
              id,
              data: { reportedBy: { id: teacher.id, model: 'Staff' } },
            },
          ],
        },
      },
      admin.token,
    );
    expect(push.data.syncDisciplinaryRecord.conflicts[0].kind).toBe('REJECTED');
    expect(storage().getRecord('disciplinary_records', id)!.data.reportedBy).toEqual({ id: schoolId, model: 'School' });
  });
});

describe('what of the records a teacher reads', () => {
  const PULL = pullDoc('getTeacherDisciplinaryRecordChanges', 'id title _deleted');
  const pulledIds = async (who: { token: string; id: string }) => {
    const answer = await h.gql(
      PULL,
      { input: { storeName: 'disciplinary_records', since: null, limit: 500, auth: { id: who.id, type: 'teacher' } } },
      who.token,
    );
    expect(answer.errors).toBeUndefined();
    return (answer.data.getTeacherDisciplinaryRecordChanges.items as Array<{ id: string }>).map((i) => i.id);
  };
  const readable = async (who: { token: string }, id: string) => {
    const answer = await h.gql(ACKS, { id }, who.token);
    expect(answer.errors).toBeUndefined();
    return answer.data.disciplinaryRecord !== null;
  };

  // The list shows a teacher the records of the class they lead only; the pull and the single read agree.
  it.each<[string, () => { token: string; id: string }, () => string, boolean]>([
    ["the class teacher, their own class's record (seen)", () => teacher, () => f.ownStudent, true],
    ["the class teacher, another class's record (not seen)", () => teacher, () => f.otherStudent, false],
    ["another teacher, the first teacher's class's record (not seen)", () => other, () => f.ownStudent, false],
  ])('%s: pulled and read alike', async (_, who, student, seen) => {
    const id = await create({ student: student(), title: `Seen ${String(seen)}` });
    expect((await pulledIds(who())).includes(id)).toBe(seen);
    expect(await readable(who(), id)).toBe(seen);
    // A deletion reaches those who had the record as a tombstone, and no one else.
    await h.gql(DELETE, { id }, admin.token);
    expect((await pulledIds(who())).includes(id)).toBe(seen);
  });
});

describe('messages to a student and their parents', () => {
  const send = (recipientId: string, recipientModel: string, token = admin.token) =>
    h.gql(SEND, { input: { recipientId, recipientModel, title: 'Notice', message: 'Hello', type: 'ALERT' } }, token);

  it.each([
    ['the student', () => f.ownStudent, 'Student', undefined],
    ['a parent with a verified link', () => f.parent, 'Parent', undefined],
    ['a parent of another school', () => f.foreignParent, 'Parent', 'NOT_FOUND'],
    ['a parent whose link still waits', () => f.pendingParent, 'Parent', 'NOT_FOUND'],
    ['a student under the parent model', () => f.ownStudent, 'Parent', 'NOT_FOUND'],
    ['an unknown model', () => f.ownStudent, 'Teacher', 'BAD_USER_INPUT'],
  ])('to %s', async (_, recipient, model, expected) => {
    const answer = await send(recipient(), model);
    expect(code(answer)).toBe(expected);
    if (!expected) expect(answer.data.sendNotification.id).toBeTruthy();
  });

  it('are the administrator’s, and the test control makes one recipient’s fail', async () => {
    expect(code(await send(f.ownStudent, 'Student', teacher.token))).toBe('FORBIDDEN');
    await h.faults({ notificationFailsFor: f.parent });
    try {
      expect(code(await send(f.parent, 'Parent'))).toBe('INTERNAL_SERVER_ERROR');
      expect(code(await send(f.ownStudent, 'Student'))).toBeUndefined();
    } finally {
      await h.faults({ notificationFailsFor: null });
    }
  });
});

describe('houses and behaviour points', () => {
  it('rank the houses and let the administrator alone take points off', async () => {
    const answer = await h.gql(HOUSES, { schoolId }, teacher.token);
    expect(answer.data.schoolHouses.map((house: { name: string }) => house.name).sort()).toEqual([
      'Blue',
      'Green',
      'Red',
      'Yellow',
    ]);
    const ranks = answer.data.houseStandings.map((row: { rank: number }) => row.rank);
    expect(ranks).toEqual([1, 2, 3, 4]);
    const red = answer.data.schoolHouses.find((house: { name: string }) => house.name === 'Red');
    const before = housePoints('Red') as number;
    const award = { schoolId, houseId: red.id, amount: -7, reason: 'Disciplinary: Conduct' };
    expect(code(await h.gql(AWARD, award, teacher.token))).toBe('FORBIDDEN');
    expect(code(await h.gql(AWARD, { ...award, amount: 0 }, admin.token))).toBe('BAD_USER_INPUT');
    expect(code(await h.gql(AWARD, { ...award, schoolId: 'other-school' }, admin.token))).toBe('FORBIDDEN');
    expect((await h.gql(AWARD, award, admin.token)).data.awardHousePoints.id).toBeTruthy();
    expect(housePoints('Red')).toBe(before - 7);
  });

  it('take a record’s points off its house by themselves only with automatic house points on', async () => {
    const house = storage().getRecord('students', f.ownStudent)!.data.house as string;
    const settings = (on: boolean) =>
      storage().saveDocument(GAMIFICATION_SETTINGS, schoolId, schoolId, { disciplinaryHousePointsEnabled: on });
    settings(false);
    expect((await h.gql(SETTINGS, { schoolId }, admin.token)).data.gamificationSettings).toEqual({
      disciplinaryHousePointsEnabled: false,
    });
    let before = housePoints(house) as number;
    await create({ severity: 'SEVERE' });
    expect(housePoints(house)).toBe(before);
    settings(true);
    before = housePoints(house) as number;
    await create({ severity: 'SEVERE' });
    expect(housePoints(house)).toBe(before - 20);
  });

  it.each([
    [{ behavioralPoints: 90, status: 'SUSPENDED' }, undefined],
    [{ behavioralPoints: -5 }, 'BAD_USER_INPUT'],
    [{ behavioralPoints: 1001 }, 'BAD_USER_INPUT'],
    [{ status: 'GRADUATED' }, 'BAD_USER_INPUT'],
  ])('updateStudent takes %j from the administrator', async (input, expected) => {
    const answer = await h.gql(UPDATE_STUDENT, { input: { id: f.otherStudent, ...input } }, admin.token);
    expect(code(answer)).toBe(expected);
    if (!expected) expect(answer.data.updateStudent).toMatchObject(input);
  });
});
