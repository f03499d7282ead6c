import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const ACCESS = `{ myLedgerAccess { canView canVerify groups { key label actions { action label } } } }`;
const EVENTS = `query($filter: LedgerFilter, $before: Int, $limit: Int) {
  ledgerEvents(filter: $filter, before: $before, limit: $limit) {
    nextBefore items { seq action actionLabel recordLabel studentName reason flags reportTiming
      actor { model name role } via { kind } record { model id } changes { field label from to } links { model id } }
  }
}`;
const HISTORY = `query($model: String!, $id: ID!) { recordHistory(model: $model, id: $id) { seq action reason } }`;
const VERIFY = `{ verifyLedger { ok checked lastSeq firstBrokenSeq problem keyed checkpointsChecked } }`;
const CHECK = `query($seq: Int!, $hash: String!) { checkLedgerEntry(seq: $seq, hash: $hash) { result at } }`;
const SEND = `mutation { sendLedgerCheckpoint { id seq emailedTo emailedAt } }`;
const GRADES = `query($input: GradeQueryInput!) {
  grades(input: $input) { items { id percentage subject { name } cass { name } term { name } question { id } } }
}`;
const CORRECT = `mutation($id: ID!, $percentage: Float!, $reason: String) {
  correctGrade(id: $id, percentage: $percentage, reason: $reason) { id percentage }
}`;
const REVERSE = `mutation($id: ID!, $reason: String!) { reversePayment(id: $id, reason: $reason) { id status reversedAt reversalReason } }`;
const RECONCILE = `mutation($input: ReconcilePaymentsInput!) { reconcilePayments(input: $input) { id reconciledAt reconciliationRef } }`;
const UNRECONCILE = `mutation($id: ID!, $reason: String!) { unreconcilePayment(id: $id, reason: $reason) { id reconciledAt reconciliationRef } }`;
const PERMISSIONS = `mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }`;
const ACKNOWLEDGE = `mutation($id: ID!, $note: String) { acknowledgeIncident(id: $id, note: $note) { role } }`;

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;
let student: string;
let handScore: string;
let examScore: string;

const storage = () => h.server.services.storage;
const newest = async () => (await h.gql(EVENTS, { limit: 1 }, admin.token)).data.ledgerEvents.items[0];
const payment = (overrides: Record<string, unknown> = {}) =>
  makeRecord(storage(), schoolId, 'payments', {
    studentId: student,
    amount: 25_000,
    status: 'SUCCESSFUL',
    receiptNumber: `RCP-T${Math.random().toString(16).slice(2, 8)}`,
    ...overrides,
  }).id;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  const demo = h.server.demo!;
  schoolId = demo.schoolId;
  student = demo.studentIds[0];
  const base = { studentId: student, subjectId: demo.subjectIds[0], termId: demo.termIds[0] };
  handScore = makeRecord(storage(), schoolId, 'grade_records', { ...base, type: 'CASS', percentage: 40 }).id;
  examScore = makeRecord(storage(), schoolId, 'grade_records', {
    ...base,
    questionId: 'f'.repeat(24),
    percentage: 70,
  }).id;
});

afterAll(() => h?.close());

describe('access', () => {
  it('the administrator reads and checks; a teacher without the key neither', async () => {
    expect((await h.gql(ACCESS, {}, admin.token)).data.myLedgerAccess).toMatchObject({
      canView: true,
      canVerify: true,
    });
    expect((await h.gql(ACCESS, {}, teacher.token)).data.myLedgerAccess).toEqual({
      canView: false,
      canVerify: false,
      groups: [],
    });
    for (const [query, variables] of [
      [EVENTS, {}],
      [HISTORY, { model: 'Payment', id: 'x' }],
      [VERIFY, {}],
      [GRADES, { input: { student } }],
    ] as const) {
      expect(codeOf(await h.gql(query, variables, teacher.token))).toBe('FORBIDDEN');
    }
    expect(codeOf(await h.gql(EVENTS, {}, null))).toBe('UNAUTHENTICATED');
  });

  it('a teacher holding VIEW_AUDIT_LEDGER reads but does not check', async () => {
    await h.gql(PERMISSIONS, { staffId: teacher.id, permissions: ['VIEW_AUDIT_LEDGER'] }, admin.token);
    expect((await h.gql(ACCESS, {}, teacher.token)).data.myLedgerAccess).toMatchObject({
      canView: true,
      canVerify: false,
    });
    expect((await h.gql(EVENTS, { limit: 5 }, teacher.token)).errors).toBeUndefined();
    expect(codeOf(await h.gql(VERIFY, {}, teacher.token))).toBe('FORBIDDEN');
    expect(codeOf(await h.gql(SEND, {}, teacher.token))).toBe('FORBIDDEN');
    await h.gql(PERMISSIONS, { staffId: teacher.id, permissions: [] }, admin.token);
  });
});

describe('score corrections', () => {
  it('offers the student scores with their names and marks those from exam questions', async () => {
    const items = (await h.gql(GRADES, { input: { student, limit: 200 } }, admin.token)).data.grades.items;
    expect(items.find((g: { id: string }) => g.id === handScore)).toMatchObject({ percentage: 40, question: null });
    expect(items.find((g: { id: string }) => g.id === examScore).question).toEqual({ id: 'f'.repeat(24) });
  });

  it.each([
    [
      'a score from an exam question',
      () => ({ id: examScore, percentage: 50, reason: 'Marked wrongly' }),
      'BAD_USER_INPUT',
    ],
    ['101', () => ({ id: handScore, percentage: 101, reason: 'Marked wrongly' }), 'BAD_USER_INPUT'],
    ['-1', () => ({ id: handScore, percentage: -1, reason: 'Marked wrongly' }), 'BAD_USER_INPUT'],
    ['a reason of blanks', () => ({ id: handScore, percentage: 50, reason: '      ' }), 'BAD_USER_INPUT'],
    ['no reason', () => ({ id: handScore, percentage: 50 }), 'BAD_USER_INPUT'],
    ['the current score', () => ({ id: handScore, percentage: 40, reason: 'Marked wrongly' }), 'BAD_USER_INPUT'],
    [
      "another school's score",
      () => ({
        id: makeRecord(storage(), 'b'.repeat(24), 'grade_records', { percentage: 10 }).id,
        percentage: 50,
        reason: 'Marked wrongly',
      }),
      'NOT_FOUND',
    ],
  ])('refuses %s', async (_name, variables, code) => {
    expect(codeOf(await h.gql(CORRECT, variables(), admin.token))).toBe(code);
    expect(storage().getRecord('grade_records', handScore)!.data.percentage).toBe(40);
  });

  it('sets the score and writes the entry with the reason, actor from the token', async () => {
    const answer = await h.gql(
      CORRECT,
      { id: handScore, percentage: 55, reason: '  Added the missed page  ' },
      admin.token,
    );
    expect(answer.data.correctGrade).toEqual({ id: handScore, percentage: 55 });
    expect(await newest()).toMatchObject({
      action: 'SCORE_CORRECTED',
      reason: 'Added the missed page',
      actor: { model: 'School', role: 'Admin' },
      record: { model: 'GradeRecord', id: handScore },
      changes: [{ field: 'percentage', label: 'Score', from: 40, to: 55 }],
      reportTiming: expect.any(String),
    });
    expect(codeOf(await h.gql(CORRECT, { id: handScore, percentage: 60, reason: 'Another one' }, teacher.token))).toBe(
      'FORBIDDEN',
    );
  });
});

describe('payment corrections', () => {
  it('reverses a payment once, and a reversed payment no longer counts', async () => {
    const invoice = makeRecord(storage(), schoolId, 'invoices', {
      studentId: student,
      totalAmount: 30_000,
      items: [],
    }).id;
    const id = payment({ invoice: { id: invoice }, amount: 30_000 });
    const answer = await h.gql(REVERSE, { id, reason: 'Cheque bounced' }, admin.token);
    expect(answer.data.reversePayment).toMatchObject({ id, status: 'REVERSED', reversalReason: 'Cheque bounced' });
    expect(codeOf(await h.gql(REVERSE, { id, reason: 'Cheque bounced' }, admin.token))).toBe('CONFLICT');
    expect(
      (await h.gql(`query($id: ID!) { invoice(id: $id) { amountPaid } }`, { id: invoice }, admin.token)).data.invoice,
    ).toEqual({
      amountPaid: 0,
    });
    const history = (await h.gql(HISTORY, { model: 'Payment', id }, admin.token)).data.recordHistory;
    expect(history).toEqual([expect.objectContaining({ action: 'PAYMENT_REVERSED', reason: 'Cheque bounced' })]);
  });

  it.each([
    ['an empty list of ids', { ids: [], reference: 'STMT-1' }],
    ['a blank reference', { ids: ['x'], reference: '   ' }],
  ])('refuses to reconcile with %s', async (_name, input) => {
    expect(codeOf(await h.gql(RECONCILE, { input }, admin.token))).toBe('BAD_USER_INPUT');
  });

  it('reconciles payments as one entry linking each, and undoes one with a reason', async () => {
    const ids = [payment(), payment()];
    const answer = await h.gql(RECONCILE, { input: { ids, reference: 'STMT-0042', note: null } }, admin.token);
    expect(answer.data.reconcilePayments).toHaveLength(2);
    expect(await newest()).toMatchObject({
      action: 'PAYMENTS_RECONCILED',
      record: { model: 'Payment', id: 'many' },
      links: ids.map((id) => ({ model: 'Payment', id })),
    });
    expect((await h.gql(HISTORY, { model: 'Payment', id: ids[1] }, admin.token)).data.recordHistory).toHaveLength(1);
    const undone = await h.gql(UNRECONCILE, { id: ids[0], reason: 'Wrong statement' }, admin.token);
    expect(undone.data.unreconcilePayment).toEqual({ id: ids[0], reconciledAt: null, reconciliationRef: null });
    expect(codeOf(await h.gql(UNRECONCILE, { id: ids[0], reason: 'Wrong statement' }, admin.token))).toBe(
      'BAD_USER_INPUT',
    );
  });
});

describe('entries the server writes as records change', () => {
  it('a pushed payment is recorded as coming from offline changes; a pushed reversal is refused', async () => {
    const answer = await h.gql(
      pushDoc('syncPayment'),
      {
        input: {
          storeName: 'payments',
          changes: [
            {
              changeId: 'ledger-push-1',
              tempId: 'local_ledger_1',
              operation: 'create',
              data: { student: { id: student }, amount: 1500, paymentMethod: 'CASH', status: 'SUCCESSFUL' },
            },
          ],
        },
      },
      admin.token,
    );
    const id = answer.data.syncPayment.syncedIds[0];
    expect(await newest()).toMatchObject({
      action: 'PAYMENT_RECORDED',
      via: { kind: 'SYNC' },
      record: { model: 'Payment', id },
      changes: expect.arrayContaining([{ field: 'amount', label: 'Amount', from: null, to: 1500 }]),
    });
    const reversal = await h.gql(
      pushDoc('syncPayment'),
      {
        input: {
          storeName: 'payments',
          changes: [{ changeId: 'ledger-push-2', id, operation: 'update', data: { status: 'REVERSED' } }],
        },
      },
      admin.token,
    );
    expect(reversal.data.syncPayment.conflicts[0]).toMatchObject({ kind: 'REJECTED' });
  });

  it('an acknowledged incident writes an entry', async () => {
    const incident = makeRecord(storage(), schoolId, 'disciplinary_records', {
      studentId: student,
      title: 'Late to class',
      acknowledgments: [],
    }).id;
    expect(
      (await h.gql(ACKNOWLEDGE, { id: incident, note: 'Spoke to the student' }, admin.token)).errors,
    ).toBeUndefined();
    expect(await newest()).toMatchObject({
      action: 'INCIDENT_ACKNOWLEDGED',
      recordLabel: 'Late to class',
      reason: 'Spoke to the student',
    });
  });
});

describe('the ledger page', () => {
  it('pages newest first and filters by group, search and time', async () => {
    const first = (await h.gql(EVENTS, { limit: 2 }, admin.token)).data.ledgerEvents;
    expect(first.items[0].seq).toBeGreaterThan(first.items[1].seq);
    const next = (await h.gql(EVENTS, { limit: 2, before: first.nextBefore }, admin.token)).data.ledgerEvents;
    expect(next.items[0].seq).toBe(first.items[1].seq - 1);
    const scores = (await h.gql(EVENTS, { filter: { group: 'scores', search: 'missed PAGE' } }, admin.token)).data;
    expect(scores.ledgerEvents.items.map((e: { action: string }) => e.action)).toEqual(['SCORE_CORRECTED']);
    const sqlish = await h.gql(EVENTS, { filter: { search: "' OR 1=1 --" } }, admin.token);
    expect(sqlish.data.ledgerEvents).toEqual({ nextBefore: null, items: [] });
    const backwards = await h.gql(
      EVENTS,
      { filter: { from: '2031-05-02T00:00:00Z', to: '2031-05-01T23:59:59Z' } },
      admin.token,
    );
    expect(backwards.data.ledgerEvents.items).toEqual([]);
  });

  it('checks the whole ledger, and a checkpoint compares against the entry it names', async () => {
    expect((await h.gql(VERIFY, {}, admin.token)).data.verifyLedger).toMatchObject({ ok: true, problem: null });
    const sent = (await h.gql(SEND, {}, admin.token)).data.sendLedgerCheckpoint;
    const mail = storage().db.prepare('SELECT subject, body FROM outbox ORDER BY seq DESC LIMIT 1').get() as {
      subject: string;
      body: string;
    };
    expect(mail.subject).toBe(`Ledger checkpoint: entry #${sent.seq}`);
    const code = /Its code: ([0-9a-f]{64})/.exec(mail.body)![1];
    expect((await h.gql(CHECK, { seq: sent.seq, hash: code }, admin.token)).data.checkLedgerEntry.result).toBe(
      'FOUND_MATCH',
    );
    expect((await h.gql(CHECK, { seq: sent.seq + 1000, hash: code }, admin.token)).data.checkLedgerEntry).toEqual({
      result: 'NOT_FOUND',
      at: null,
    });
    expect(codeOf(await h.gql(CHECK, { seq: 0, hash: code }, admin.token))).toBe('BAD_USER_INPUT');
  });
});
