/**
 * A term's fee structure: the one it bills by (its own or an earlier term's copy), saving it, and
 * applying it to the billed students as their term bills.
 */
import type { Context, Identity } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { calendarTerms } from '../grades/index.js';
import { live, liveRecord, schoolNow } from '../../shared/schoolDay.js';
import { FEE_STRUCTURES, INVOICES, dueDateOf, totalOf } from './financeRecords.js';
import { bursar, feeLinesOf, ownTerm, type Data, type FeeLine } from './feeChecks.js';
import { billLines, billedStudents, newTermBill, sameLines, termBills } from './termBills.js';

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
export function effectiveStructure(storage: Storage, schoolId: string, termId: string) {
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
export function linesFor(structure: { defaults: unknown; classOverrides: unknown }, classId: string | null): FeeLine[] {
  const own = (structure.classOverrides as Array<{ classId: string; items: FeeLine[] }>).find(
    (o) => o.classId === classId,
  );
  return own ? own.items : (structure.defaults as FeeLine[]);
}

export function feeStructure(_: unknown, { term }: { term: string }, ctx: Context) {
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

export function saveFeeStructure(_: unknown, { input }: { input: SaveInput }, ctx: Context) {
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
