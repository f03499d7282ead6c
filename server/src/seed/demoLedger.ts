import { DAY_MS } from '@qen/contract';
import type { Storage, StoredRecord } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { appendLedgerEntry, ledgerHead, type LedgerActor, type LedgerInput } from '../features/ledger/ledgerChain.js';
import {
  GRADES,
  INCIDENTS,
  PAYMENTS,
  describeChange,
  paymentLabel,
  scoreLabel,
  studentOf,
} from '../features/ledger/ledgerRecords.js';

/** Hand-entered component scores in the ledger; the rest of the term's sheet came before it was switched on. */
const COMPONENT_SCORES = 60;

const live = (storage: Storage, collection: string, schoolId: string): StoredRecord[] =>
  storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 100_000 }).items;

const timeOf = (record: StoredRecord, field: string, latest: number) => {
  const ms = Date.parse(String(record.data[field] ?? record.data.createdAt ?? ''));
  return Number.isFinite(ms) ? Math.min(ms, latest) : latest;
};

/**
 * The demo school's ledger: an entry for each payment, disciplinary record and hand-entered score as
 * it was recorded, in time order; then a score corrected and a payment reversed, each with its
 * reason, and a checkpoint e-mailed to the school the day before.
 */
export function seedDemoLedger(
  storage: Storage,
  {
    schoolId,
    studentIds,
    today,
    currentTermId,
  }: { schoolId: string; studentIds: readonly string[]; today: Date; currentTermId: string },
): void {
  const now = today.getTime();
  const school = storage.getRecord('schools', schoolId)?.data ?? {};
  const actor: LedgerActor = { id: schoolId, model: 'School', name: String(school.name ?? '') || null, role: 'Admin' };
  const latest = now - 6 * DAY_MS;
  // A payment made outside the term's bills, reversed below; its receipt is not in the RCP- series.
  const reversal = studentIds[0]
    ? storage.saveDocument(PAYMENTS, newId(), schoolId, {
        schoolId,
        school: { id: schoolId },
        student: { id: studentIds[0] },
        amount: 15_000,
        paymentType: 'Uniform',
        paymentMethod: 'BANK_TRANSFER',
        receiptNumber: 'TRF-000417',
        status: 'SUCCESSFUL',
        description: 'Second set of uniforms',
        date: new Date(now - 5 * DAY_MS).toISOString(),
        recordedBy: { id: schoolId, model: 'SCHOOL' },
      }).id
    : null;
  const grades = live(storage, GRADES, schoolId).filter((g) => !g.data.questionId && !g.data.question);
  const cass = grades.filter((g) => g.data.type === 'CASS');
  // The score corrected below is one of this term's: last session's reports were published on the
  // scores they had then.
  const corrected = cass.find((g) => g.data.termId === currentTermId);
  const components = [...(corrected ? [corrected] : []), ...cass.filter((g) => g !== corrected)].slice(
    0,
    COMPONENT_SCORES,
  );
  const followed: Array<[string, StoredRecord, number]> = [
    ...live(storage, PAYMENTS, schoolId).map(
      (p) => [PAYMENTS, p, timeOf(p, 'date', latest)] as [string, StoredRecord, number],
    ),
    ...live(storage, INCIDENTS, schoolId).map(
      (d) => [INCIDENTS, d, timeOf(d, 'date', latest)] as [string, StoredRecord, number],
    ),
    ...[...grades.filter((g) => g.data.type !== 'CASS'), ...components].map(
      (g) => [GRADES, g, timeOf(g, 'createdAt', latest)] as [string, StoredRecord, number],
    ),
  ];
  followed.sort((a, b) => a[2] - b[2]);
  const append = (input: LedgerInput) => appendLedgerEntry(storage, schoolId, input, { key: null });
  for (const [store, record, at] of followed) {
    const input = describeChange(storage, schoolId, store, record.id, 'create', null, record.data, {
      actor,
      at: new Date(at).toISOString(),
    });
    if (input) append(input);
  }

  if (corrected && typeof corrected.data.percentage === 'number') {
    const from = corrected.data.percentage;
    const to = Math.min(100, from + 8);
    storage.saveDocument(GRADES, corrected.id, schoolId, { ...corrected.data, percentage: to });
    const student = studentOf(storage, schoolId, corrected.data);
    append({
      action: 'SCORE_CORRECTED',
      actionLabel: 'Score corrected',
      actor,
      record: { model: 'GradeRecord', id: corrected.id },
      recordLabel: scoreLabel(storage, schoolId, corrected.data),
      studentName: student.name,
      student: student.id,
      term: String(corrected.data.termId ?? '') || null,
      reason: 'Second page of the script was not added to the total when it was first marked.',
      changes: [{ field: 'percentage', label: 'Score', from, to }],
      at: new Date(now - 2 * DAY_MS).toISOString(),
    });
  }

  if (reversal) {
    const at = new Date(now - 2 * DAY_MS + 3_600_000).toISOString();
    const reason = 'Transfer recalled by the bank: it came from the wrong account.';
    const data = storage.getRecord(PAYMENTS, reversal)!.data;
    storage.saveDocument(PAYMENTS, reversal, schoolId, {
      ...data,
      status: 'REVERSED',
      reversedAt: at,
      reversalReason: reason,
    });
    const student = studentOf(storage, schoolId, data);
    append({
      action: 'PAYMENT_REVERSED',
      actionLabel: 'Payment reversed',
      actor,
      record: { model: 'Payment', id: reversal },
      recordLabel: paymentLabel(data),
      studentName: student.name,
      student: student.id,
      reason,
      snapshot: { amount: data.amount ?? null, receipt: data.receiptNumber ?? null },
      changes: [{ field: 'status', label: 'Status', from: 'SUCCESSFUL', to: 'REVERSED' }],
      at,
    });
  }

  // The payments the bursar matched to a statement, as the reconciliation records them.
  for (const reconciled of live(storage, PAYMENTS, schoolId).filter((p) => p.data.reconciledAt)) {
    const student = studentOf(storage, schoolId, reconciled.data);
    append({
      action: 'PAYMENTS_RECONCILED',
      actionLabel: 'Payment reconciled',
      actor,
      record: { model: 'Payment', id: reconciled.id },
      recordLabel: paymentLabel(reconciled.data),
      studentName: student.name,
      student: student.id,
      changes: [
        { field: 'reconciliationRef', label: 'Reconciled against', from: null, to: reconciled.data.reconciliationRef },
      ],
      at: String(reconciled.data.reconciledAt),
    });
  }

  // The checkpoint of the day before; its e-mail was sent then, so none waits in today's outbox.
  const head = ledgerHead(storage, schoolId);
  if (head.lastSeq > 0) {
    const at = new Date(now - DAY_MS).toISOString();
    const to = typeof school.email === 'string' ? school.email : null;
    storage.db
      .prepare(
        'INSERT INTO ledger_checkpoints (id, school_id, seq, hash, at, emailed_to, emailed_at) VALUES (?, ?, ?, ?, ?, ?, ?)',
      )
      .run(newId(), schoolId, head.lastSeq, head.lastHash, at, to, to ? at : null);
  }
}
