/** The term's students with their bills, and one student's bill set by hand or put back to the structure. */
import type { Context } from '../../graphql/context.js';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { live, liveRecord, schoolNow } from '../../shared/schoolDay.js';
import {
  INVOICES,
  invoiceFigures,
  linesOf,
  money,
  paidByInvoice,
  totalOf,
  type InvoiceLine,
} from './financeRecords.js';
import { bursar, ownTerm, text } from './feeChecks.js';
import { effectiveStructure, linesFor, termsOldestFirst } from './feeStructures.js';
import { billAnswer, billLines, billedStudents, newTermBill, placementsOf, termBills } from './termBills.js';

export function termStudentFees(_: unknown, { term }: { term: string }, ctx: Context) {
  const { schoolId } = bursar(ctx);
  const { storage } = ctx.services;
  const chosen = ownTerm(storage, schoolId, term);
  const nowMs = schoolNow(ctx.services);
  const paid = paidByInvoice(storage, schoolId);
  const order = termsOldestFirst(storage, schoolId);
  const earlier = new Set(order.slice(0, Math.max(0, order.indexOf(chosen.id))));
  const owedBefore = new Map<string, number>();
  for (const invoice of live(storage, INVOICES, schoolId)) {
    if (!earlier.has(refId(invoice.data.term) ?? '')) continue;
    const balance = invoiceFigures(invoice, paid, nowMs).balance;
    const studentId = refId(invoice.data.student) ?? '';
    if (balance > 0) owedBefore.set(studentId, money((owedBefore.get(studentId) ?? 0) + balance));
  }
  const bills = termBills(storage, schoolId, chosen.id);
  const rows = billedStudents(storage, schoolId).map(({ student, place }) => {
    const bill = bills.get(student.id);
    const figures = bill
      ? invoiceFigures(bill, paid, nowMs)
      : { totalAmount: 0, amountPaid: 0, balance: 0, status: 'UNPAID' };
    return {
      studentId: student.id,
      studentName: `${text(student.data.firstName)} ${text(student.data.lastName)}`.trim(),
      studentNumber: text(student.data.studentId) || null,
      classId: place.classId,
      className: place.className,
      classNum: place.classNum,
      section: place.section || null,
      invoiceId: bill?.id ?? null,
      items: bill ? (bill.data.items ?? []) : [],
      ...figures,
      adjusted: bill?.data.adjusted === true,
      note: bill ? (bill.data.note ?? null) : null,
      previousBalance: owedBefore.get(student.id) ?? 0,
    };
  });
  return rows.sort(
    (a, b) =>
      (a.classNum ?? 0) - (b.classNum ?? 0) ||
      String(a.section).localeCompare(String(b.section)) ||
      a.studentName.localeCompare(b.studentName),
  );
}

export function setStudentTermFees(
  _: unknown,
  { input }: { input: { student: string; term: string; items: unknown; note?: string | null } },
  ctx: Context,
) {
  const identity = bursar(ctx);
  const { schoolId } = identity;
  const { storage } = ctx.services;
  const term = ownTerm(storage, schoolId, input.term);
  const student = liveRecord(storage, 'students', schoolId, text(input.student));
  if (!student) throw badInput('No student of your school has that id.');
  let items: InvoiceLine[];
  try {
    items = linesOf(input.items);
  } catch (err) {
    throw badInput((err as Error).message);
  }
  const note = text(input.note) || null;
  return storage.transaction(() => {
    const bill = termBills(storage, schoolId, term.id).get(student.id);
    const structure = bill ? null : effectiveStructure(storage, schoolId, term.id);
    const saved = saveDocument(ctx.services, {
      collection: INVOICES,
      schoolId,
      id: bill?.id,
      data: {
        ...(bill?.data ?? newTermBill(identity, student.id, term, (structure?.dueDate as string | null) ?? null)),
        items,
        totalAmount: totalOf(items),
        note,
        adjusted: true,
      },
    });
    return billAnswer(storage, schoolId, saved, schoolNow(ctx.services));
  });
}

export function resetStudentTermFees(_: unknown, { invoice }: { invoice: string }, ctx: Context) {
  const { schoolId } = bursar(ctx);
  const { storage } = ctx.services;
  return storage.transaction(() => {
    const bill = liveRecord(storage, INVOICES, schoolId, invoice);
    if (!bill || bill.data.kind === 'OTHER') throw notFound('Bill not found.');
    const termId = refId(bill.data.term) ?? '';
    const structure = effectiveStructure(storage, schoolId, termId);
    if (!structure) throw coded('CONFLICT', 'This term has no fee structure to go back to.');
    const student = liveRecord(storage, 'students', schoolId, refId(bill.data.student));
    const place = student ? placementsOf(storage, schoolId)(student) : null;
    const items = billLines(linesFor(structure, place?.classId ?? null));
    const saved = saveDocument(ctx.services, {
      collection: INVOICES,
      schoolId,
      id: bill.id,
      data: { ...bill.data, items, totalAmount: totalOf(items), dueDate: structure.dueDate, adjusted: false },
    });
    return billAnswer(storage, schoolId, saved, schoolNow(ctx.services));
  });
}
