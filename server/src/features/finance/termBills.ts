/** The students a term bills, where each sits, and their term bills as stored and as answered. */
import type { Identity } from '../../graphql/context.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { calendarTerms } from '../grades/index.js';
import { live } from '../../shared/schoolDay.js';
import { INVOICES, actorRef, invoiceFigures, paidByInvoice, type InvoiceLine } from './financeRecords.js';
import { text, type Data, type FeeLine } from './feeChecks.js';

interface Placement {
  classId: string | null;
  className: string;
  classNum: number | null;
  section: string;
  retired: boolean;
}

/** Where a student sits: the section they are in and its class. */
export function placementsOf(storage: Storage, schoolId: string): (student: StoredRecord) => Placement {
  const sections = new Map(live(storage, 'class_sections', schoolId).map((s) => [s.id, s]));
  const classes = new Map(live(storage, 'classes', schoolId).map((c) => [c.id, c]));
  return (student) => {
    const sectionId = refId(student.data.classId) ?? refId(student.data.class);
    const section = sectionId ? sections.get(sectionId) : undefined;
    const classId = section ? refId(section.data.classId ?? section.data.class) : null;
    const klass = classId ? classes.get(classId) : undefined;
    return {
      classId: classId ?? null,
      className: text(klass?.data.name),
      classNum: typeof klass?.data.classNum === 'number' ? klass.data.classNum : null,
      section: text(section?.data.section ?? section?.data.name),
      retired: klass?.data.status === 'RETIRED',
    };
  };
}

/** The students a term bills: current, in a class still taught. */
export function billedStudents(storage: Storage, schoolId: string) {
  const placeOf = placementsOf(storage, schoolId);
  return live(storage, 'students', schoolId)
    .map((student) => ({ student, place: placeOf(student) }))
    .filter(
      ({ student, place }) =>
        student.data.isActive !== false &&
        !['GRADUATED', 'WITHDRAWN', 'INACTIVE'].includes(String(student.data.status ?? '')) &&
        place.classId &&
        !place.retired,
    );
}

/** The school's term bills (not its other charges) of one term, by student. */
export function termBills(storage: Storage, schoolId: string, termId: string): Map<string, StoredRecord> {
  const bills = new Map<string, StoredRecord>();
  for (const invoice of live(storage, INVOICES, schoolId)) {
    if (invoice.data.kind === 'OTHER' || refId(invoice.data.term) !== termId) continue;
    const studentId = refId(invoice.data.student);
    if (studentId && !bills.has(studentId)) bills.set(studentId, invoice);
  }
  return bills;
}

export const billLines = (lines: readonly FeeLine[]): InvoiceLine[] =>
  lines.map((l) => ({ description: l.name, amount: l.amount }));

export const sameLines = (a: unknown, b: readonly InvoiceLine[]) =>
  Array.isArray(a) &&
  a.length === b.length &&
  a.every((line: Data, i) => line?.description === b[i].description && line?.amount === b[i].amount);

/** The fields of a student's new bill for a term, before its lines. */
export function newTermBill(identity: Identity, studentId: string, term: StoredRecord, dueDate: string | null): Data {
  return {
    schoolId: identity.schoolId,
    school: { id: identity.schoolId },
    student: { id: studentId },
    term: { id: term.id },
    session: { id: refId(term.data.sessionId) ?? refId(term.data.session) },
    kind: 'TERM',
    adjusted: false,
    note: null,
    dueDate,
    createdBy: actorRef(identity),
  };
}

export function billAnswer(
  storage: Storage,
  schoolId: string,
  bill: StoredRecord,
  nowMs: number,
  paid: ReadonlyMap<string, number> = paidByInvoice(storage, schoolId),
  terms = calendarTerms(storage, schoolId),
) {
  const termId = refId(bill.data.term);
  const term = termId ? terms.find((t) => t.id === termId) : undefined;
  return {
    id: bill.id,
    termId,
    termName: term?.name ?? null,
    sessionLabel: term?.sessionLabel ?? null,
    // A charge that belongs to no term is never a term bill, whatever it was created as.
    kind: termId ? String(bill.data.kind ?? 'TERM') : 'OTHER',
    items: bill.data.items ?? [],
    ...invoiceFigures(bill, paid, nowMs),
    dueDate: bill.data.dueDate ?? null,
    adjusted: bill.data.adjusted === true,
    note: bill.data.note ?? null,
    isCurrentTerm: term?.isCurrent ?? false,
  };
}
