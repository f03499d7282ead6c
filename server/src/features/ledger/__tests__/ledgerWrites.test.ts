import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { newId } from '../../../storage/ids.js';
import { makeRecord } from '../../../testing/factories.js';
import { pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { currentTerm } from '../../../shared/schoolDay.js';
import { FOLLOWED } from '../ledgerRecords.js';

const HISTORY = `query($model: String!, $id: ID!) {
  recordHistory(model: $model, id: $id) { seq action actor { model role } via { kind } changes { field from to } }
}`;
const VERIFY = `{ verifyLedger { ok checked } }`;
const SAVE_CASS = `mutation($input: SaveCassGradesInput!) { saveCassGrades(input: $input) { id percentage } }`;
const GRADE_DELETE = `mutation($id: ID!) { gradeDelete(id: $id) { deleted } }`;
const DECIDE_DELETION = `mutation($input: ReviewGradeDeletionInput!) { reviewGradeDeletion(input: $input) { deleted } }`;
const CORRECT = `mutation($id: ID!, $percentage: Float!, $reason: String) {
  correctGrade(id: $id, percentage: $percentage, reason: $reason) { id }
}`;
const GRADE_ENTRY = `mutation($a: ID!, $e: GradeEntryInput!) { upsertGradeEntry(assignmentId: $a, entry: $e) { gradeId { id } } }`;
const QUESTION_DELETE = `mutation($id: ID!) { questionDelete(id: $id) { id } }`;
const CREATE_PAYMENT = `mutation($input: CreatePaymentInput!) { createPayment(input: $input) { id } }`;
const ADD_FEE_TYPE = `mutation($input: AddFeeTypeInput!) { addFeeType(input: $input) { name } }`;
const RENAME_FEE_TYPE = `mutation($input: RenameFeeTypeInput!) { renameFeeType(input: $input) { name } }`;
const REVERSE = `mutation($id: ID!, $reason: String!) { reversePayment(id: $id, reason: $reason) { id } }`;
const CREATE_INCIDENT = `mutation($input: CreateDisciplinaryRecordInput!) { createDisciplinaryRecord(input: $input) { id } }`;
const UPDATE_INCIDENT = `mutation($input: UpdateDisciplinaryRecordInput!) { updateDisciplinaryRecord(input: $input) { id } }`;
const DELETE_INCIDENT = `mutation($id: ID!) { deleteDisciplinaryRecord(id: $id) { id } }`;

let h: Harness;
let admin: string;
let schoolId: string;
let student: string;
let subject: string;
let term: string;
let cass: string;

const storage = () => h.server.services.storage;

/** Runs an operation as the administrator and answers its data, failing on any error. */
async function run(query: string, variables: Record<string, unknown>) {
  const answer = await h.gql(query, variables, admin);
  expect(answer.errors).toBeUndefined();
  return answer.data;
}

/** A score of the demo student that the school held before the ledger started. */
const score = (overrides: Record<string, unknown> = {}) =>
  makeRecord(storage(), schoolId, 'grade_records', {
    studentId: student,
    subjectId: subject,
    termId: term,
    type: 'CASS',
    percentage: 72,
    ...overrides,
  }).id;

let section: string;
/** A student of a class of their own, without scores yet. */
const classStudent = () => makeRecord(storage(), schoolId, 'students', { classId: section }).id;

const payment = (overrides: Record<string, unknown> = {}) =>
  makeRecord(storage(), schoolId, 'payments', {
    studentId: student,
    amount: 12_000,
    status: 'SUCCESSFUL',
    receiptNumber: `RCP-W${newId().slice(0, 8)}`,
    ...overrides,
  }).id;

const incident = () =>
  makeRecord(storage(), schoolId, 'disciplinary_records', {
    studentId: student,
    termId: term,
    title: 'Left the hall early',
    date: '2031-03-02',
  }).id;

let pushes = 0;
/** One pushed change of a store as the administrator's computer sends it; answers the record's id. */
async function push(field: string, store: string, change: Record<string, unknown>) {
  pushes += 1;
  const data = await run(pushDoc(field), {
    input: { storeName: store, changes: [{ changeId: `ledger-writes-${pushes}`, ...change }] },
  });
  expect(data[field].conflicts).toEqual([]);
  return data[field].syncedIds[0] as string;
}

beforeAll(async () => {
  h = await startHarness();
  ({ token: admin } = await h.signIn('admin'));
  const demo = h.server.demo!;
  schoolId = demo.schoolId;
  student = demo.studentIds[0];
  subject = demo.subjectIds[0];
  const current = currentTerm(storage(), schoolId)!;
  term = current.id;
  cass = (current.data.cassIds as string[])[0];
  const level = makeRecord(storage(), schoolId, 'classes', { name: 'Ledger Level', classNum: 41 });
  section = makeRecord(storage(), schoolId, 'class_sections', { classId: level.id, section: 'A' }).id;
});

afterAll(() => h?.close());

type Model = 'GradeRecord' | 'Payment' | 'DisciplinaryRecord';
interface WriteCase {
  model: Model;
  /** Runs the operation; answers the id of the record it wrote. */
  write: () => Promise<string>;
  action: string;
  via?: 'SYNC';
  change?: { field: string; from: unknown; to: unknown };
}

/**
 * Every operation the server has that writes a score, a payment or an incident, one case each: the
 * record it wrote has an entry naming the change and the administrator who made it.
 */
const WRITES: Array<[string, WriteCase]> = [
  [
    'a pushed score',
    {
      model: 'GradeRecord',
      write: () =>
        push('syncGradeRecord', 'grade_records', {
          tempId: `local_${newId()}`,
          operation: 'create',
          data: { student: { id: student }, subject: { id: subject }, term: { id: term }, percentage: 55 },
        }),
      action: 'SCORE_RECORDED',
      via: 'SYNC',
    },
  ],
  [
    'a pushed removal of a score',
    {
      model: 'GradeRecord',
      write: async () => {
        const id = score();
        await push('syncGradeRecord', 'grade_records', { id, operation: 'delete' });
        return id;
      },
      action: 'SCORE_REMOVED',
      via: 'SYNC',
    },
  ],
  [
    'a component score entered on the sheet',
    {
      model: 'GradeRecord',
      write: async () => {
        const entry = { student: classStudent(), subject, term, cass, status: 'SCORED', percentage: 64 };
        return (await run(SAVE_CASS, { input: { entries: [entry] } })).saveCassGrades[0].id;
      },
      action: 'SCORE_RECORDED',
      change: { field: 'percentage', from: null, to: 64 },
    },
  ],
  [
    'a component score changed on the sheet',
    {
      model: 'GradeRecord',
      write: async () => {
        const entry = { student: classStudent(), subject, term, cass, status: 'SCORED', percentage: 72 };
        await run(SAVE_CASS, { input: { entries: [entry] } });
        return (await run(SAVE_CASS, { input: { entries: [{ ...entry, percentage: 100 }] } })).saveCassGrades[0].id;
      },
      action: 'SCORE_CHANGED',
      change: { field: 'percentage', from: 72, to: 100 },
    },
  ],
  [
    'a score deleted by the administrator',
    {
      model: 'GradeRecord',
      write: async () => {
        const id = score();
        expect((await run(GRADE_DELETE, { id })).gradeDelete.deleted).toBe(true);
        return id;
      },
      action: 'SCORE_REMOVED',
    },
  ],
  [
    'a requested deletion of a score approved',
    {
      model: 'GradeRecord',
      write: async () => {
        const id = score({ deletionStatus: 'PENDING' });
        expect(
          (await run(DECIDE_DELETION, { input: { gradeId: id, approve: true } })).reviewGradeDeletion.deleted,
        ).toBe(true);
        return id;
      },
      action: 'SCORE_REMOVED',
    },
  ],
  [
    'a score corrected with a reason',
    {
      model: 'GradeRecord',
      write: async () => {
        const id = score();
        await run(CORRECT, { id, percentage: 80, reason: 'Added up the second page again' });
        return id;
      },
      action: 'SCORE_CORRECTED',
      change: { field: 'percentage', from: 72, to: 80 },
    },
  ],
  [
    'an assignment marked',
    {
      model: 'GradeRecord',
      write: async () => {
        const assignment = makeRecord(storage(), schoolId, 'assignments', {
          subjectId: subject,
          termId: term,
          totalPoints: 20,
          status: 'PUBLISHED',
        }).id;
        const data = await run(GRADE_ENTRY, { a: assignment, e: { studentId: student, score: 15 } });
        return data.upsertGradeEntry.gradeId.id;
      },
      action: 'SCORE_RECORDED',
      change: { field: 'percentage', from: null, to: 75 },
    },
  ],
  [
    'the scores of a deleted question set',
    {
      model: 'GradeRecord',
      write: async () => {
        const set = makeRecord(storage(), schoolId, 'questions', { subjectId: subject, termId: term }).id;
        const id = score({ questionId: set, type: 'EXAM' });
        await run(QUESTION_DELETE, { id: set });
        return id;
      },
      action: 'SCORE_REMOVED',
    },
  ],
  [
    'a pushed payment',
    {
      model: 'Payment',
      write: () =>
        push('syncPayment', 'payments', {
          tempId: `local_${newId()}`,
          operation: 'create',
          data: { student: { id: student }, amount: 4_000, paymentMethod: 'CASH', status: 'SUCCESSFUL' },
        }),
      action: 'PAYMENT_RECORDED',
      via: 'SYNC',
    },
  ],
  [
    'a payment recorded',
    {
      model: 'Payment',
      write: async () =>
        (await run(CREATE_PAYMENT, { input: { student, amount: 9_500, paymentMethod: 'CASH' } })).createPayment.id,
      action: 'PAYMENT_RECORDED',
      change: { field: 'amount', from: null, to: 9_500 },
    },
  ],
  [
    'the fee type of its payments renamed',
    {
      model: 'Payment',
      write: async () => {
        await run(ADD_FEE_TYPE, { input: { name: 'Bus levy' } });
        const id = payment({ paymentType: 'Bus levy' });
        await run(RENAME_FEE_TYPE, { input: { oldName: 'Bus levy', newName: 'Transport levy' } });
        return id;
      },
      action: 'PAYMENT_CHANGED',
      change: { field: 'paymentType', from: 'Bus levy', to: 'Transport levy' },
    },
  ],
  [
    'a payment reversed',
    {
      model: 'Payment',
      write: async () => {
        const id = payment();
        await run(REVERSE, { id, reason: 'The cheque bounced at the bank' });
        return id;
      },
      action: 'PAYMENT_REVERSED',
    },
  ],
  [
    'a pushed incident',
    {
      model: 'DisciplinaryRecord',
      write: () =>
        push('syncDisciplinaryRecord', 'disciplinary_records', {
          tempId: `local_${newId()}`,
          operation: 'create',
          data: { student: { id: student }, term: { id: term }, title: 'Pushed in the queue', date: '2031-03-03' },
        }),
      action: 'INCIDENT_RECORDED',
      via: 'SYNC',
    },
  ],
  [
    'an incident recorded',
    {
      model: 'DisciplinaryRecord',
      write: async () =>
        (
          await run(CREATE_INCIDENT, {
            input: { student, term, date: '2031-03-04', title: 'Broke a window' },
          })
        ).createDisciplinaryRecord.id,
      action: 'INCIDENT_RECORDED',
    },
  ],
  [
    'an incident changed',
    {
      model: 'DisciplinaryRecord',
      write: async () => {
        const id = incident();
        await run(UPDATE_INCIDENT, { input: { id, severity: 'MAJOR' } });
        return id;
      },
      action: 'INCIDENT_CHANGED',
    },
  ],
  [
    'an incident deleted',
    {
      model: 'DisciplinaryRecord',
      write: async () => {
        const id = incident();
        await run(DELETE_INCIDENT, { id });
        return id;
      },
      action: 'INCIDENT_REMOVED',
    },
  ],
];

describe('every write of a record the ledger follows', () => {
  it('covers each followed store in the table', () => {
    const models = new Set(WRITES.map(([, c]) => c.model));
    expect([...models].sort()).toEqual(
      Object.values(FOLLOWED)
        .map((f) => f.model)
        .sort(),
    );
  });

  it.each(WRITES)('%s writes its entry, naming the administrator', async (_name, c) => {
    const id = await c.write();
    const history = (await run(HISTORY, { model: c.model, id })).recordHistory as Array<Record<string, any>>;
    const newest = history.reduce((a, b) => (b.seq > a.seq ? b : a), history[0]);
    expect(newest).toMatchObject({
      action: c.action,
      actor: { model: 'School', role: 'Admin' },
      via: c.via ? { kind: c.via } : null,
    });
    if (c.change) expect(newest.changes).toContainEqual(c.change);
  });

  it('leaves a ledger that checks out', async () => {
    expect((await run(VERIFY, {})).verifyLedger).toMatchObject({ ok: true });
  });

  it.each(Object.keys(FOLLOWED))('refuses a write of %s with nobody to answer for it, storing nothing', (store) => {
    const id = newId();
    expect(() => storage().saveDocument(store, id, schoolId, { studentId: student })).toThrow(/nobody to answer/);
    expect(storage().getRecord(store, id)).toBeNull();
  });
});
