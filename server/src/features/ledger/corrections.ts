/**
 * Changes to records that count, made only here and only with a reason, each written to the ledger
 * in the same transaction: correcting a hand-entered score, reversing a payment, and marking
 * payments reconciled with the bank or undoing that. The caller and school are the token's.
 */
import { MIN_CORRECTION_REASON } from '@qen/contract';
import type { Context, Identity } from '../../graphql/context.js';
import { requireIdentity } from '../../graphql/context.js';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { refOf, textOf, type Data } from '../grades/index.js';
import { requirePermission } from '../permissions/index.js';
import { liveRecord, schoolNow } from '../../shared/schoolDay.js';
import {
  FOLLOWED,
  GRADES,
  PAYMENTS,
  actorOf,
  recordLedgerEntry,
  reportPublished,
  scoreLabel,
  studentOf,
} from './ledgerRecords.js';
import { withOwnEntries } from './ledgerWriteModes.js';

const MIN_REASON = MIN_CORRECTION_REASON;
const MAX_REASON = 500;

/** A reason trimmed, or an error saying it is missing or too long. */
function reasonOf(value: unknown): string {
  const reason = textOf(value).trim();
  if (reason.length < MIN_REASON) throw badInput(`Give a reason of at least ${MIN_REASON} characters.`);
  if (reason.length > MAX_REASON) throw badInput(`A reason may be at most ${MAX_REASON} characters.`);
  return reason;
}

/** Only the administrator corrects payments. */
const administrator = (ctx: Context): Identity => requireIdentity(ctx, ['admin']);

function payment(ctx: Context, schoolId: string, id: unknown): StoredRecord {
  const stored = liveRecord(ctx.services.storage, PAYMENTS, schoolId, textOf(id));
  if (!stored) throw notFound('Payment not found.');
  return stored;
}

/** The entry parts every payment correction shares. */
function paymentEntry(ctx: Context, identity: Identity, stored: StoredRecord) {
  const student = studentOf(ctx.services.storage, identity.schoolId, stored.data);
  return {
    actor: actorOf(ctx.services.storage, identity),
    recordLabel: FOLLOWED[PAYMENTS].label(ctx.services.storage, identity.schoolId, stored.data),
    studentName: student.name,
    student: student.id,
    term: refOf(stored.data, 'term'),
    at: new Date(schoolNow(ctx.services)).toISOString(),
  };
}

function savePayment(ctx: Context, identity: Identity, stored: StoredRecord, fields: Data): Data {
  const saved = saveDocument(ctx.services, {
    collection: PAYMENTS,
    schoolId: identity.schoolId,
    id: stored.id,
    data: { ...stored.data, ...fields },
  });
  return { id: saved.id, ...saved.data };
}

/** Which scores the correction window offers: the student's grade records with names filled in. */
export function grades(_: unknown, args: { input: Data }, ctx: Context) {
  const identity = requirePermission(ctx, ['EDIT_RESULTS']);
  const { storage } = ctx.services;
  const input = args.input ?? {};
  const studentId = textOf(input.student);
  if (!studentId) throw badInput('Name the student whose scores to read.');
  const limit = input.limit == null ? 200 : Number(input.limit);
  if (!Number.isInteger(limit) || limit < 1) throw badInput('limit must be a positive whole number.');
  const records = storage.listLive({
    collection: GRADES,
    schoolId: identity.schoolId,
    where: [{ paths: ['$.studentId', '$.student', '$.student.id'], value: studentId }],
    offset: 0,
    limit: Math.min(limit, 500),
  }).items;
  const named = (collection: string, id: string | null) => {
    const record = liveRecord(storage, collection, identity.schoolId, id);
    return record ? { id: record.id, name: textOf(record.data.name) || null } : null;
  };
  return {
    items: records.map((record) => {
      const question = refOf(record.data, 'question');
      return {
        id: record.id,
        percentage: typeof record.data.percentage === 'number' ? record.data.percentage : null,
        subject: named('subjects', refOf(record.data, 'subject')),
        cass: named('cass', refOf(record.data, 'cass')),
        term: named('terms', refOf(record.data, 'term')),
        question: question ? { id: question } : null,
      };
    }),
  };
}

/**
 * Sets a hand-entered score to a new value with a reason. Scores from a marked exam question are
 * refused (their script is regraded instead), and so are values outside 0–100 and the current value.
 */
export function correctGrade(
  _: unknown,
  args: { id: string; percentage: number; reason?: string | null },
  ctx: Context,
) {
  const identity = requirePermission(ctx, ['EDIT_RESULTS']);
  const { storage } = ctx.services;
  const reason = reasonOf(args.reason);
  const value = args.percentage;
  if (typeof value !== 'number' || !Number.isFinite(value) || value < 0 || value > 100)
    throw badInput('A score must be a number from 0 to 100.');
  return withOwnEntries(ctx.services, () => {
    const stored = liveRecord(storage, GRADES, identity.schoolId, textOf(args.id));
    if (!stored) throw notFound('Score not found.');
    if (refOf(stored.data, 'question'))
      throw badInput('This score came from a marked exam question; regrade the script instead.');
    const before = typeof stored.data.percentage === 'number' ? stored.data.percentage : null;
    if (before === value) throw badInput('That is already the score.');
    const saved = saveDocument(ctx.services, {
      collection: GRADES,
      schoolId: identity.schoolId,
      id: stored.id,
      data: { ...stored.data, percentage: value },
    });
    const student = studentOf(storage, identity.schoolId, stored.data);
    const term = refOf(stored.data, 'term');
    recordLedgerEntry(ctx.services, identity.schoolId, {
      action: 'SCORE_CORRECTED',
      actionLabel: 'Score corrected',
      actor: actorOf(storage, identity),
      record: { model: FOLLOWED[GRADES].model, id: stored.id },
      recordLabel: scoreLabel(storage, identity.schoolId, stored.data),
      studentName: student.name,
      student: student.id,
      term,
      reason,
      flags: reportPublished(storage, identity.schoolId, student.id, term) ? ['AFTER_REPORT_PUBLISHED'] : [],
      changes: [{ field: 'percentage', label: 'Score', from: before, to: value }],
      at: new Date(schoolNow(ctx.services)).toISOString(),
    });
    return { id: saved.id, percentage: value };
  });
}

/** Marks a payment REVERSED with a reason, once; it stays on record but no longer counts towards the bill. */
export function reversePayment(_: unknown, args: { id: string; reason: string }, ctx: Context) {
  const identity = administrator(ctx);
  const reason = reasonOf(args.reason);
  return withOwnEntries(ctx.services, () => {
    const stored = payment(ctx, identity.schoolId, args.id);
    if (stored.data.status === 'REVERSED') throw coded('CONFLICT', 'This payment has already been reversed.');
    const base = paymentEntry(ctx, identity, stored);
    const answer = savePayment(ctx, identity, stored, {
      status: 'REVERSED',
      reversedAt: base.at,
      reversalReason: reason,
    });
    recordLedgerEntry(ctx.services, identity.schoolId, {
      ...base,
      action: 'PAYMENT_REVERSED',
      actionLabel: 'Payment reversed',
      record: { model: 'Payment', id: stored.id },
      reason,
      snapshot: { amount: stored.data.amount ?? null, receipt: stored.data.receiptNumber ?? null },
      changes: [{ field: 'status', label: 'Status', from: stored.data.status ?? null, to: 'REVERSED' }],
    });
    return answer;
  });
}

/** Marks payments reconciled against one bank statement or till reference; all of them or none. */
export function reconcilePayments(_: unknown, args: { input: Data }, ctx: Context) {
  const identity = administrator(ctx);
  const input = args.input ?? {};
  const ids = Array.isArray(input.ids) ? [...new Set(input.ids.map((id) => textOf(id)).filter(Boolean))] : [];
  if (ids.length === 0) throw badInput('Choose at least one payment to reconcile.');
  const reference = textOf(input.reference).trim();
  if (!reference) throw badInput('Give the bank statement or till reference.');
  if (reference.length > 120) throw badInput('A reference may be at most 120 characters.');
  const note = textOf(input.note).trim() || null;
  return withOwnEntries(ctx.services, () => {
    const payments = ids.map((id) => payment(ctx, identity.schoolId, id));
    for (const stored of payments) {
      if (stored.data.status === 'REVERSED')
        throw badInput(
          `${FOLLOWED[PAYMENTS].label(ctx.services.storage, identity.schoolId, stored.data)} was reversed.`,
        );
      if (stored.data.reconciledAt)
        throw coded(
          'CONFLICT',
          `${FOLLOWED[PAYMENTS].label(ctx.services.storage, identity.schoolId, stored.data)} is already reconciled.`,
        );
    }
    const first = paymentEntry(ctx, identity, payments[0]);
    const answers = payments.map((stored) =>
      savePayment(ctx, identity, stored, { reconciledAt: first.at, reconciliationRef: reference }),
    );
    const one = payments.length === 1;
    recordLedgerEntry(ctx.services, identity.schoolId, {
      ...(one ? first : { actor: first.actor, at: first.at, recordLabel: `${payments.length} payments` }),
      action: 'PAYMENTS_RECONCILED',
      actionLabel: one ? 'Payment reconciled' : 'Payments reconciled',
      record: { model: 'Payment', id: one ? payments[0].id : 'many' },
      reason: note,
      changes: [{ field: 'reconciliationRef', label: 'Reconciled against', from: null, to: reference }],
      links: one
        ? []
        : payments.map((stored) => ({
            model: 'Payment',
            id: stored.id,
            label: FOLLOWED[PAYMENTS].label(ctx.services.storage, identity.schoolId, stored.data),
          })),
    });
    return answers;
  });
}

/** Clears a payment's reconciliation with a reason. */
export function unreconcilePayment(_: unknown, args: { id: string; reason: string }, ctx: Context) {
  const identity = administrator(ctx);
  const reason = reasonOf(args.reason);
  return withOwnEntries(ctx.services, () => {
    const stored = payment(ctx, identity.schoolId, args.id);
    if (!stored.data.reconciledAt) throw badInput('This payment is not reconciled.');
    const base = paymentEntry(ctx, identity, stored);
    const answer = savePayment(ctx, identity, stored, { reconciledAt: null, reconciliationRef: null });
    recordLedgerEntry(ctx.services, identity.schoolId, {
      ...base,
      action: 'PAYMENT_UNRECONCILED',
      actionLabel: 'Reconciliation undone',
      record: { model: 'Payment', id: stored.id },
      reason,
      changes: [
        {
          field: 'reconciliationRef',
          label: 'Reconciled against',
          from: stored.data.reconciliationRef ?? null,
          to: null,
        },
      ],
    });
    return answer;
  });
}
