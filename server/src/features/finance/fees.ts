/**
 * Term fees: each term's fee structure (lines for all classes, a class's own lines, a due date),
 * applying it to the students as their term bills, the term's students with their bills, one
 * student's bill set by hand or put back, and the school's fee types. For the administrator and
 * staff holding MANAGE_FINANCES; the fee types are changed by the administrator alone.
 */
import type { Context, Identity } from '../../graphql/context.js';
import { requireIdentity } from '../../graphql/context.js';
import { badInput, coded, forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { calendarTerms } from '../grades/index.js';
import { requirePermission } from '../permissions/index.js';
import { live, liveRecord, schoolNow } from '../../shared/schoolDay.js';
import {
  FEE_STRUCTURES,
  INVOICES,
  MANAGE_FINANCES,
  PAYMENTS,
  actorRef,
  AMOUNT_TOO_LARGE,
  amountOf,
  amountTooLarge,
  dueDateOf,
  invoiceFigures,
  linesOf,
  money,
  paidByInvoice,
  totalOf,
  type InvoiceLine,
} from './financeRecords.js';

const typeDefs = `
type FeeType { name: String!, isVisible: Boolean!, order: Int! }
type FeeLine { name: String!, amount: Float! }
type ClassFeeLines { classId: ID!, items: [FeeLine!]! }
type TermFeeStructure {
  id: ID, termId: ID!, defaults: [FeeLine!]!, classOverrides: [ClassFeeLines!]!, dueDate: String,
  appliedAt: String, copiedFromTermId: ID, updatedAt: String
}
type FeeApplyCounts { created: Int!, updated: Int!, adjusted: Int!, unchanged: Int! }
type SavedFeeStructure { structure: TermFeeStructure!, applied: FeeApplyCounts }
type FeeBillLine { description: String!, amount: Float! }
type TermStudentFee {
  studentId: ID!, studentName: String!, studentNumber: String, classId: ID, className: String, classNum: Int,
  section: String, invoiceId: ID, items: [FeeBillLine!]!, totalAmount: Float!, amountPaid: Float!, balance: Float!,
  status: String!, adjusted: Boolean!, note: String, previousBalance: Float!
}
type StudentFeeInvoice {
  id: ID!, termId: ID, termName: String, sessionLabel: String, kind: String!, items: [FeeBillLine!]!,
  totalAmount: Float!, amountPaid: Float!, balance: Float!, status: String!, dueDate: String, adjusted: Boolean!,
  note: String, isCurrentTerm: Boolean!
}
input FeeLineInput { name: String!, amount: Float! }
input ClassFeeLinesInput { classId: ID!, items: [FeeLineInput!]! }
input SaveFeeStructureInput {
  term: ID!, defaults: [FeeLineInput!]!, classOverrides: [ClassFeeLinesInput!], dueDate: String, apply: Boolean
}
input SetStudentTermFeesInput { student: ID!, term: ID!, items: [InvoiceItemInput!]!, note: String }
input AddFeeTypeInput { name: String! }
input RenameFeeTypeInput { oldName: String!, newName: String! }
extend type Query {
  feeTypes(includeHidden: Boolean): [FeeType!]!
  feeStructure(term: ID!): TermFeeStructure
  termStudentFees(term: ID!): [TermStudentFee!]!
}
extend type Mutation {
  saveFeeStructure(input: SaveFeeStructureInput!): SavedFeeStructure!
  setStudentTermFees(input: SetStudentTermFeesInput!): StudentFeeInvoice!
  resetStudentTermFees(invoice: ID!): StudentFeeInvoice!
  addFeeType(input: AddFeeTypeInput!): [FeeType!]!
  renameFeeType(input: RenameFeeTypeInput!): [FeeType!]!
  setFeeTypeVisibility(name: String!, isVisible: Boolean!): [FeeType!]!
}
`;

type Data = Record<string, unknown>;
interface FeeLine {
  name: string;
  amount: number;
}
interface FeeType {
  name: string;
  isVisible: boolean;
  order: number;
}

const bursar = (ctx: Context) => requirePermission(ctx, [MANAGE_FINANCES]);
const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');
const MAX_NAME = 60;

function ownTerm(storage: Storage, schoolId: string, termId: unknown) {
  const term = liveRecord(storage, 'terms', schoolId, text(termId));
  if (!term) throw badInput('No term of your school has that id.');
  return term;
}

/** Fee lines as stored: trimmed names, amounts of 0 or more, no name twice (ignoring case). */
function feeLinesOf(items: unknown): FeeLine[] {
  const lines = (Array.isArray(items) ? items : []).map((item: Data | null) => {
    const name = text(item?.name);
    if (!name) throw badInput('Every fee line needs a name.');
    if (name.length > MAX_NAME) throw badInput(`Keep fee names to ${MAX_NAME} characters.`);
    const amount = amountOf(item?.amount);
    if (amountTooLarge(item?.amount)) throw badInput(`${AMOUNT_TOO_LARGE.slice(0, -1)} for "${name}".`);
    if (amount === null) throw badInput(`Enter an amount of 0 or more for "${name}".`);
    return { name, amount };
  });
  const names = lines.map((l) => l.name.toLowerCase());
  if (new Set(names).size !== names.length) throw badInput('Two fee lines have the same name.');
  return lines;
}

// ---- Students, classes and bills -------------------------------------------------------------

interface Placement {
  classId: string | null;
  className: string;
  classNum: number | null;
  section: string;
  retired: boolean;
}

/** Where a student sits: the section they are in and its class. */
function placementsOf(storage: Storage, schoolId: string): (student: StoredRecord) => Placement {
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
function billedStudents(storage: Storage, schoolId: string) {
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
function termBills(storage: Storage, schoolId: string, termId: string): Map<string, StoredRecord> {
  const bills = new Map<string, StoredRecord>();
  for (const invoice of live(storage, INVOICES, schoolId)) {
    if (invoice.data.kind === 'OTHER' || refId(invoice.data.term) !== termId) continue;
    const studentId = refId(invoice.data.student);
    if (studentId && !bills.has(studentId)) bills.set(studentId, invoice);
  }
  return bills;
}

const billLines = (lines: readonly FeeLine[]): InvoiceLine[] =>
  lines.map((l) => ({ description: l.name, amount: l.amount }));

const sameLines = (a: unknown, b: readonly InvoiceLine[]) =>
  Array.isArray(a) &&
  a.length === b.length &&
  a.every((line: Data, i) => line?.description === b[i].description && line?.amount === b[i].amount);

/** The fields of a student's new bill for a term, before its lines. */
function newTermBill(identity: Identity, studentId: string, term: StoredRecord, dueDate: string | null): Data {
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

// ---- Structures ------------------------------------------------------------------------------

function ownStructure(storage: Storage, schoolId: string, termId: string): StoredRecord | null {
  return live(storage, FEE_STRUCTURES, schoolId).find((s) => s.data.termId === termId) ?? null;
}

const structureAnswer = (record: StoredRecord | null, data: Data, termId: string, copiedFrom: string | null) => ({
  id: record?.id ?? null,
  termId,
  defaults: data.defaults ?? [],
  classOverrides: data.classOverrides ?? [],
  dueDate: data.dueDate ?? null,
  appliedAt: record ? (data.appliedAt ?? null) : null,
  copiedFromTermId: copiedFrom,
  updatedAt: record ? (data.updatedAt ?? null) : null,
});

/** The school's term ids from the earliest session's first term to the latest session's last. */
export function termsOldestFirst(storage: Storage, schoolId: string): string[] {
  const bySession = new Map<string, string[]>();
  for (const term of calendarTerms(storage, schoolId))
    bySession.set(term.sessionId, [...(bySession.get(term.sessionId) ?? []), term.id]);
  // The calendar lists the latest session first, each session's terms in their own order.
  return [...bySession.values()].reverse().flat();
}

/**
 * The structure a term bills by: its own, else the nearest earlier term's as a copy (not stored
 * until saved), else none.
 */
function effectiveStructure(storage: Storage, schoolId: string, termId: string) {
  const own = ownStructure(storage, schoolId, termId);
  if (own) return structureAnswer(own, own.data, termId, (own.data.copiedFromTermId as string) ?? null);
  const terms = termsOldestFirst(storage, schoolId);
  const at = terms.indexOf(termId);
  for (const earlier of at > 0 ? terms.slice(0, at).reverse() : []) {
    const found = ownStructure(storage, schoolId, earlier);
    if (found) return structureAnswer(null, found.data, termId, earlier);
  }
  return null;
}

/** The lines a student owes by a structure: their class's own, else the defaults. */
function linesFor(structure: { defaults: unknown; classOverrides: unknown }, classId: string | null): FeeLine[] {
  const own = (structure.classOverrides as Array<{ classId: string; items: FeeLine[] }>).find(
    (o) => o.classId === classId,
  );
  return own ? own.items : (structure.defaults as FeeLine[]);
}

function feeStructure(_: unknown, { term }: { term: string }, ctx: Context) {
  const { schoolId } = bursar(ctx);
  const { storage } = ctx.services;
  ownTerm(storage, schoolId, term);
  return effectiveStructure(storage, schoolId, term);
}

interface SaveInput {
  term: string;
  defaults: unknown;
  classOverrides?: Array<{ classId: string; items: unknown }> | null;
  dueDate?: string | null;
  apply?: boolean | null;
}

function saveFeeStructure(_: unknown, { input }: { input: SaveInput }, ctx: Context) {
  const identity = bursar(ctx);
  const { schoolId } = identity;
  const { storage } = ctx.services;
  const term = ownTerm(storage, schoolId, input.term);
  const defaults = feeLinesOf(input.defaults);
  const classIds = new Set<string>();
  const classOverrides = (input.classOverrides ?? []).map((o) => {
    if (!liveRecord(storage, 'classes', schoolId, o.classId)) throw badInput('No class of your school has that id.');
    if (classIds.has(o.classId)) throw badInput('A class has its own fees only once.');
    classIds.add(o.classId);
    return { classId: o.classId, items: feeLinesOf(o.items) };
  });
  let dueDate: string | null;
  try {
    dueDate = dueDateOf(input.dueDate);
  } catch (err) {
    throw badInput((err as Error).message);
  }
  const now = new Date(schoolNow(ctx.services)).toISOString();
  return storage.transaction(() => {
    const stored = ownStructure(storage, schoolId, term.id);
    const copied = stored ? null : effectiveStructure(storage, schoolId, term.id)?.copiedFromTermId;
    const saved = saveDocument(ctx.services, {
      collection: FEE_STRUCTURES,
      schoolId,
      id: stored?.id,
      data: {
        ...(stored?.data ?? { copiedFromTermId: copied ?? null }),
        schoolId,
        termId: term.id,
        defaults,
        classOverrides,
        dueDate,
        ...(input.apply ? { appliedAt: now } : {}),
      },
    });
    const applied = input.apply ? applyStructure(ctx, identity, term, saved.data) : null;
    return {
      structure: structureAnswer(saved, saved.data, term.id, (saved.data.copiedFromTermId as string) ?? null),
      applied,
    };
  });
}

/**
 * Writes each billed student's bill for the term from the structure, leaving bills set by hand;
 * answers how many were created, updated, left as adjusted and left unchanged.
 */
function applyStructure(ctx: Context, identity: Identity, term: StoredRecord, structure: Data) {
  const { storage } = ctx.services;
  const { schoolId } = identity;
  const bills = termBills(storage, schoolId, term.id);
  const counts = { created: 0, updated: 0, adjusted: 0, unchanged: 0 };
  const dueDate = (structure.dueDate as string | null) ?? null;
  for (const { student, place } of billedStudents(storage, schoolId)) {
    const bill = bills.get(student.id);
    const items = billLines(linesFor(structure as { defaults: unknown; classOverrides: unknown }, place.classId));
    if (bill?.data.adjusted === true) {
      counts.adjusted += 1;
      continue;
    }
    if (bill && sameLines(bill.data.items, items) && (bill.data.dueDate ?? null) === dueDate) {
      counts.unchanged += 1;
      continue;
    }
    if (!bill && items.length === 0) continue;
    storage.saveDocument(INVOICES, bill?.id ?? newId(), schoolId, {
      ...(bill?.data ?? newTermBill(identity, student.id, term, null)),
      items,
      totalAmount: totalOf(items),
      dueDate,
    });
    counts[bill ? 'updated' : 'created'] += 1;
  }
  if (counts.created + counts.updated > 0) ctx.services.bus.publish({ schoolId, collections: [INVOICES] });
  return counts;
}

// ---- The term's students ---------------------------------------------------------------------

function termStudentFees(_: unknown, { term }: { term: string }, ctx: Context) {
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

function setStudentTermFees(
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

function resetStudentTermFees(_: unknown, { invoice }: { invoice: string }, ctx: Context) {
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

// ---- Fee types -------------------------------------------------------------------------------

function feeTypesOf(storage: Storage, schoolId: string): FeeType[] {
  const stored = storage.getRecord('schools', schoolId)?.data.feeTypes;
  const list = (Array.isArray(stored) ? stored : []) as Array<Partial<FeeType>>;
  return list
    .filter((t) => typeof t?.name === 'string' && t.name)
    .map((t, i) => ({
      name: t.name!,
      isVisible: t.isVisible !== false,
      order: typeof t.order === 'number' ? t.order : i,
    }))
    .sort((a, b) => a.order - b.order);
}

function saveFeeTypes(ctx: Context, schoolId: string, list: FeeType[]): FeeType[] {
  const school = ctx.services.storage.getRecord('schools', schoolId);
  if (!school) throw notFound('School not found.');
  saveDocument(ctx.services, {
    collection: 'schools',
    schoolId,
    id: schoolId,
    data: { ...school.data, feeTypes: list },
  });
  return list;
}

function administrator(ctx: Context): Identity {
  const identity = requireIdentity(ctx);
  if (identity.role !== 'admin') throw forbidden("Only the school's administrator changes its fee types.");
  return identity;
}

function feeTypeName(value: unknown): string {
  const name = text(value);
  if (!name) throw badInput('Enter a name for the fee type.');
  if (name.length > MAX_NAME) throw badInput(`Keep fee type names to ${MAX_NAME} characters.`);
  return name;
}

function feeTypes(_: unknown, { includeHidden }: { includeHidden?: boolean | null }, ctx: Context) {
  const { schoolId } = bursar(ctx);
  const list = feeTypesOf(ctx.services.storage, schoolId);
  return includeHidden ? list : list.filter((t) => t.isVisible);
}

function addFeeType(_: unknown, { input }: { input: { name: string } }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const name = feeTypeName(input.name);
  const list = feeTypesOf(ctx.services.storage, schoolId);
  if (list.some((t) => t.name.toLowerCase() === name.toLowerCase()))
    throw coded('CONFLICT', `A fee type named "${name}" already exists.`);
  const order = list.reduce((top, t) => Math.max(top, t.order + 1), 0);
  return saveFeeTypes(ctx, schoolId, [...list, { name, isVisible: true, order }]);
}

/**
 * Renames a fee type and, with it, the type of the school's payments and the lines of its invoices
 * and fee structures that carry the old name.
 */
function renameFeeType(_: unknown, { input }: { input: { oldName: string; newName: string } }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { storage } = ctx.services;
  const oldName = text(input.oldName);
  const newName = feeTypeName(input.newName);
  if (newName === oldName) throw badInput('Enter a different name.');
  return storage.transaction(() => {
    const list = feeTypesOf(storage, schoolId);
    const type = list.find((t) => t.name === oldName);
    if (!type) throw notFound(`No fee type is named "${oldName}".`);
    if (list.some((t) => t !== type && t.name.toLowerCase() === newName.toLowerCase()))
      throw coded('CONFLICT', `A fee type named "${newName}" already exists.`);
    const changed = new Set<string>();
    for (const payment of live(storage, PAYMENTS, schoolId)) {
      if (payment.data.paymentType !== oldName) continue;
      storage.saveDocument(PAYMENTS, payment.id, schoolId, { ...payment.data, paymentType: newName });
      changed.add(PAYMENTS);
    }
    const renameLine = (line: Data, field: 'description' | 'name') =>
      line?.[field] === oldName ? { ...line, [field]: newName } : line;
    for (const invoice of live(storage, INVOICES, schoolId)) {
      const items = Array.isArray(invoice.data.items) ? (invoice.data.items as Data[]) : [];
      if (!items.some((l) => l?.description === oldName)) continue;
      storage.saveDocument(INVOICES, invoice.id, schoolId, {
        ...invoice.data,
        items: items.map((l) => renameLine(l, 'description')),
      });
      changed.add(INVOICES);
    }
    for (const structure of live(storage, FEE_STRUCTURES, schoolId)) {
      const lines = (items: unknown) => (Array.isArray(items) ? items.map((l: Data) => renameLine(l, 'name')) : []);
      storage.saveDocument(FEE_STRUCTURES, structure.id, schoolId, {
        ...structure.data,
        defaults: lines(structure.data.defaults),
        classOverrides: (Array.isArray(structure.data.classOverrides) ? structure.data.classOverrides : []).map(
          (o: Data) => ({ ...o, items: lines(o.items) }),
        ),
      });
    }
    if (changed.size) ctx.services.bus.publish({ schoolId, collections: [...changed] });
    return saveFeeTypes(
      ctx,
      schoolId,
      list.map((t) => (t === type ? { ...t, name: newName } : t)),
    );
  });
}

function setFeeTypeVisibility(_: unknown, { name, isVisible }: { name: string; isVisible: boolean }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const list = feeTypesOf(ctx.services.storage, schoolId);
  if (!list.some((t) => t.name === name)) throw notFound(`No fee type is named "${name}".`);
  return saveFeeTypes(
    ctx,
    schoolId,
    list.map((t) => (t.name === name ? { ...t, isVisible } : t)),
  );
}

/** Term fees and fee types. */
export function feesModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { feeTypes, feeStructure, termStudentFees },
      Mutation: {
        saveFeeStructure,
        setStudentTermFees,
        resetStudentTermFees,
        addFeeType,
        renameFeeType,
        setFeeTypeVisibility,
      },
    },
  };
}
