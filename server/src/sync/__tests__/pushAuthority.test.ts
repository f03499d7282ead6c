import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../testing/factories.js';
import { pullDoc, pushDoc, startHarness, type Harness } from '../../testing/harness.js';
import { PUSH_OPS } from '../stores.js';

type Account = { token: string; id: string; type: string };
type Change = Record<string, unknown>;
type Result = { syncedIds: string[]; conflicts: Array<{ id: string; kind: string; reason: string }> };

let h: Harness;
let admin: Account;
let teacher1: Account;
let teacher2: Account;
let otherSchool: Account;

const storage = () => h.server.services.storage;
const demo = () => h.server.demo!;
let seq = 0;
const changeId = () => `authority-${++seq}`;

/** The push operation of a store for a role. */
function pushField(store: string, role: string): string {
  const op = PUSH_OPS.find((o) => o.store === store && o.role === role);
  if (!op) throw new Error(`no ${role} push of ${store}`);
  return op.field;
}

async function push(who: Account, store: string, changes: Change[]): Promise<Result> {
  const field = pushField(store, who.type);
  const answer = await h.gql(
    pushDoc(field),
    { input: { storeName: store, changes, auth: { id: who.id, type: who.type } } },
    who.token,
  );
  expect(answer.errors).toBeUndefined();
  return answer.data[field] as Result;
}

beforeAll(async () => {
  h = await startHarness();
  admin = { ...(await h.signIn('admin')), type: 'admin' };
  teacher1 = { ...(await h.signIn('teacher1')), type: 'teacher' };
  teacher2 = { ...(await h.signIn('teacher2')), type: 'teacher' };
  const signup = await h.gql(
    'mutation { signup(email: "authority@elsewhere.test", password: "secret-pass") { token admin { id } } }',
  );
  otherSchool = { token: signup.data.signup.token, id: signup.data.signup.admin.id, type: 'admin' };
});
afterAll(() => h.close());

describe('every store the server takes pushes for', () => {
  it('has a push rule, so a new store cannot be pushed with the generic checks alone', () => {
    const pushed = [...new Set(PUSH_OPS.map((op) => op.store))];
    const without = pushed.filter((store) => !h.server.services.pushRules.has(store));
    expect(without).toEqual([]);
  });
});

/**
 * Stores whose records are a teacher's own: [store, owner reference, a field the owner may change].
 * Each record below is teacher 1's; teacher 2 tries to take it over or remove it.
 */
const OWNED: Array<[store: string, owner: string, field: string]> = [
  ['lesson_notes', 'teacher', 'content'],
  ['lesson_summaries', 'teacher', 'content'],
  ['lesson_key_points', 'teacher', 'keyPoints'],
  ['assignments', 'teacher', 'title'],
  ['questions', 'teacher', 'name'],
  ['teaching_aids', 'uploadedBy', 'title'],
];

/** Teacher 1's record of a store, placed where teacher 1 teaches. */
function teacher1Record(store: string, owner: string, field: string) {
  const place = {
    classSectionId: demo().classSectionIds[0],
    classId: demo().classSectionIds[0],
    subjectId: demo().subjectIds[0],
    termId: demo().termIds[0],
    weekNumber: 3,
  };
  return makeRecord(storage(), demo().schoolId, store, {
    ...place,
    [`${owner}Id`]: teacher1.id,
    [field]: field === 'keyPoints' ? [] : 'Teacher one wrote this',
  });
}

describe("a teacher's push never reaches another teacher's record", () => {
  const attempts: Array<[string, (owner: string, field: string) => Change]> = [
    [
      'an update naming the caller as owner',
      (owner, field) => ({ operation: 'update', data: { [`${owner}Id`]: teacher2.id, [field]: 'taken' } }),
    ],
    [
      'an update naming the caller as owner object',
      (owner) => ({ operation: 'update', data: { [owner]: { id: teacher2.id } } }),
    ],
    ['a plain update', (_, field) => ({ operation: 'update', data: { [field]: 'changed' } })],
    ["a delete carrying the caller's id", (owner) => ({ operation: 'delete', data: { [`${owner}Id`]: teacher2.id } })],
    ['a plain delete', () => ({ operation: 'delete' })],
  ];
  const cases = OWNED.flatMap(([store, owner, field]) =>
    attempts.map(([what, change]) => [store, what, owner, field, change] as const),
  );

  it.each(cases)('%s: %s is refused and changes nothing', async (store, _what, owner, field, change) => {
    const record = teacher1Record(store, owner, field);
    const result = await push(teacher2, store, [{ changeId: changeId(), id: record.id, ...change(owner, field) }]);
    expect(result.conflicts).toEqual([
      expect.objectContaining({ id: record.id, kind: 'REJECTED', reason: 'This record belongs to another teacher.' }),
    ]);
    const after = storage().getRecord(store, record.id)!;
    expect(after.deleted).toBe(false);
    expect(after.data).toEqual(record.data);
  });

  it.each(OWNED)('%s: a new record naming another teacher as owner is refused', async (store, owner, field) => {
    const result = await push(teacher2, store, [
      {
        changeId: changeId(),
        id: null,
        tempId: `local_owner_${store}`,
        operation: 'create',
        data: { [`${owner}Id`]: teacher1.id, [field]: 'x' },
      },
    ]);
    expect(result.conflicts).toEqual([
      expect.objectContaining({ kind: 'REJECTED', reason: 'This record belongs to another teacher.' }),
    ]);
  });

  it("keeps a teacher's own aid theirs: a new one is the caller's, and the owner may change and delete it", async () => {
    const made = await push(teacher2, 'teaching_aids', [
      {
        changeId: changeId(),
        id: null,
        tempId: 'local_aid_own',
        operation: 'create',
        data: { title: 'Fractions chart' },
      },
    ]);
    expect(made.conflicts).toEqual([]);
    const id = made.syncedIds[0];
    expect(storage().getRecord('teaching_aids', id)!.data).toMatchObject({
      uploadedById: teacher2.id,
      title: 'Fractions chart',
    });
    const changed = await push(teacher2, 'teaching_aids', [
      {
        changeId: changeId(),
        id,
        operation: 'update',
        data: { title: 'Fractions wall chart', uploadedById: teacher2.id },
      },
    ]);
    expect(changed.conflicts).toEqual([]);
    expect(storage().getRecord('teaching_aids', id)!.data.title).toBe('Fractions wall chart');
    expect(
      (await push(teacher2, 'teaching_aids', [{ changeId: changeId(), id, operation: 'delete' }])).conflicts,
    ).toEqual([]);
    expect(storage().getRecord('teaching_aids', id)!.deleted).toBe(true);
  });

  it('keeps the offline marks of another teacher’s assignment out of reach', async () => {
    const record = teacher1Record('assignments', 'teacher', 'title');
    const student = demo().studentIds[0];
    const result = await push(teacher2, 'assignments', [
      {
        changeId: changeId(),
        id: record.id,
        operation: 'update',
        data: { teacherId: teacher2.id, gradeEntries: [{ studentId: student, score: 1, maxScore: 10 }] },
      },
    ]);
    expect(result.conflicts).toEqual([expect.objectContaining({ kind: 'REJECTED' })]);
    expect(storage().getRecord('assignments', record.id)!.data.gradeEntries).toEqual(record.data.gradeEntries);
  });

  it('refuses a teacher deleting a profile, even their own', async () => {
    const result = await push(teacher2, 'teachers', [{ changeId: changeId(), id: teacher2.id, operation: 'delete' }]);
    expect(result.conflicts).toEqual([expect.objectContaining({ kind: 'REJECTED' })]);
    expect(storage().getRecord('teachers', teacher2.id)!.deleted).toBe(false);
  });
});

describe("a teacher's pull of records that are each one staff member's own", () => {
  it.each([
    ['lesson_notes', 'getTeacherLessonNoteChanges'],
    ['lesson_summaries', 'getTeacherLessonSummaryChanges'],
    ['lesson_key_points', 'getTeacherLessonKeyPointsChanges'],
    ['daily_reports', 'getTeacherDailyReportChanges'],
    ['staff_attendance', 'getTeacherStaffAttendanceChanges'],
  ])("%s: brings the teacher's own and no one else's", async (store, field) => {
    const owner = store === 'staff_attendance' ? 'staffId' : 'teacherId';
    const place = { classSectionId: demo().classSectionIds[0] };
    const mine = makeRecord(storage(), demo().schoolId, store, { [owner]: teacher2.id, ...place });
    const theirs = makeRecord(storage(), demo().schoolId, store, { [owner]: teacher1.id, ...place });
    const since = new Date(mine.updatedMs - 1).toISOString();
    const answer = await h.gql(
      pullDoc(field),
      { input: { storeName: store, since, limit: 500, auth: { id: teacher2.id, type: 'teacher' } } },
      teacher2.token,
    );
    expect(answer.errors).toBeUndefined();
    const ids = (answer.data[field].items as Array<{ id: string }>).map((i) => i.id);
    expect(ids).toContain(mine.id);
    expect(ids).not.toContain(theirs.id);
  });
});

describe("a push's references name records of the caller's school only", () => {
  /** [store, the data of a new record, with `student` in place of the student it names]. */
  const RECORDS: Array<[string, (student: string) => Change]> = [
    ['payments', (student) => ({ studentId: student, amount: 5000, receiptNumber: 'R-1' })],
    ['invoices', (student) => ({ studentId: student, totalAmount: 9000 })],
    ['disciplinary_records', (student) => ({ student: { id: student }, title: 'Late', date: '2031-03-04' })],
    ['grade_records', (student) => ({ student, score: 40 })],
    ['attendance', (student) => ({ studentId: student, date: '2031-03-04', status: 'PRESENT' })],
    ['scholarships', (student) => ({ studentId: student, name: 'Bursary' })],
  ];

  it.each(RECORDS)("%s naming another school's student is refused", async (store, data) => {
    const foreign = makeRecord(storage(), otherSchool.id, 'students', { firstName: 'Faraway', lastName: 'Pupil' });
    const result = await push(admin, store, [
      { changeId: changeId(), id: null, tempId: `local_ref_${store}`, operation: 'create', data: data(foreign.id) },
    ]);
    expect(result.conflicts).toEqual([
      expect.objectContaining({ kind: 'REJECTED', reason: expect.stringMatching(/names no record of your school/) }),
    ]);
    expect(result.syncedIds).toEqual([]);
  });

  it.each<[string, string, Change]>([
    ['a class section naming a term as its class', 'class_sections', { section: 'Z', classId: 'TERM' }],
    ['a term naming a class as its session', 'terms', { name: 'Odd term', sessionId: 'CLASS' }],
    [
      'a disciplinary record naming a teacher as its student',
      'disciplinary_records',
      { title: 'x', studentId: 'TEACHER' },
    ],
  ])('refuses %s', async (_what, store, data) => {
    const ids: Record<string, string> = { TERM: demo().termIds[0], CLASS: demo().classIds[0], TEACHER: teacher1.id };
    const named = Object.fromEntries(Object.entries(data).map(([k, v]) => [k, ids[String(v)] ?? v]));
    const result = await push(admin, store, [
      { changeId: changeId(), id: null, tempId: `local_kind_${store}`, operation: 'create', data: named },
    ]);
    expect(result.conflicts).toEqual([
      expect.objectContaining({ kind: 'REJECTED', reason: expect.stringMatching(/^No \w+ of your school/) }),
    ]);
  });

  it('refuses an id that names no record at all, and takes the same record naming its own student', async () => {
    const record = (student: string) => ({ title: 'Late again', date: '2031-03-05', studentId: student });
    const missing = await push(admin, 'disciplinary_records', [
      {
        changeId: changeId(),
        id: null,
        tempId: 'local_dr_missing',
        operation: 'create',
        data: record('abcdefabcdefabcdefabcdef'),
      },
    ]);
    expect(missing.conflicts).toEqual([
      expect.objectContaining({ kind: 'REJECTED', reason: 'The studentId names no record of your school.' }),
    ]);
    const own = await push(admin, 'disciplinary_records', [
      {
        changeId: changeId(),
        id: null,
        tempId: 'local_dr_own',
        operation: 'create',
        data: record(demo().studentIds[0]),
      },
    ]);
    expect(own.conflicts).toEqual([]);
  });
});

describe("a teacher's attendance", () => {
  const section = () => demo().classSectionIds[0];
  const ledBy = () => storage().getRecord('class_sections', section())!.data;

  it('is pushed and pulled for the class the teacher leads only', async () => {
    const lead = [teacher1, teacher2].find((t) =>
      [ledBy().classTeacherId, (ledBy().classTeacher as { id?: string })?.id, ledBy().classTeacher].includes(t.id),
    );
    expect(lead, 'one demo teacher leads the first section').toBeDefined();
    const outsider = lead === teacher1 ? teacher2 : teacher1;
    const student = storage().listLive({
      collection: 'students',
      schoolId: demo().schoolId,
      where: [{ paths: ['$.classId', '$.class', '$.class.id'], value: section() }],
      offset: 0,
      limit: 1,
    }).items[0];
    const record = makeRecord(storage(), demo().schoolId, 'attendance', {
      studentId: student.id,
      classId: section(),
      date: '2031-05-05T00:00:00.000Z',
      status: 'ABSENT',
    });
    const refused = await push(outsider, 'attendance', [
      { changeId: changeId(), id: record.id, operation: 'update', data: { status: 'PRESENT' } },
    ]);
    expect(refused.conflicts).toEqual([
      expect.objectContaining({ kind: 'REJECTED', reason: 'You may mark attendance only for the class you lead.' }),
    ]);
    const removed = await push(outsider, 'attendance', [{ changeId: changeId(), id: record.id, operation: 'delete' }]);
    expect(removed.conflicts).toEqual([expect.objectContaining({ kind: 'REJECTED' })]);
    expect(storage().getRecord('attendance', record.id)!.data.status).toBe('ABSENT');

    const accepted = await push(lead!, 'attendance', [
      { changeId: changeId(), id: record.id, operation: 'update', data: { status: 'PRESENT' } },
    ]);
    expect(accepted.conflicts).toEqual([]);

    const since = new Date(record.updatedMs - 1).toISOString();
    const pulled = async (who: Account) => {
      const field = PULL_FIELD;
      const answer = await h.gql(
        pullDoc(field),
        { input: { storeName: 'attendance', since, limit: 500, auth: { id: who.id, type: who.type } } },
        who.token,
      );
      expect(answer.errors).toBeUndefined();
      return (answer.data[field].items as Array<{ id: string }>).map((i) => i.id);
    };
    expect(await pulled(lead!)).toContain(record.id);
    expect(await pulled(outsider)).not.toContain(record.id);
  });
});

const PULL_FIELD = 'getTeacherAttendanceChanges';
