/** Changes to the catalogue (titles added, changed, deleted) and to loans (a copy lent, a copy back). */
import { RETURN_CONDITIONS, copiesProblem, utcDayOf } from '@qen/contract';
import type { Context } from '../../graphql/context.js';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { liveRecord, schoolNow } from '../../shared/schoolDay.js';
import { librarian } from './librarian.js';
import { BOOKS, LOANS, bookAnswer, bookChanges, borrowerRecord, copiesOnLoan, loanAnswer } from './libraryRecords.js';

type Data = Record<string, unknown>;

function changesOf(input: Data): Data {
  try {
    return bookChanges(input);
  } catch (err) {
    if (err instanceof RangeError) throw badInput(err.message);
    throw err;
  }
}

function ownBook(ctx: Context, schoolId: string, id: string) {
  const book = liveRecord(ctx.services.storage, BOOKS, schoolId, id);
  if (!book) throw notFound('Book not found.');
  return book;
}

export function createLibrary(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = librarian(ctx, input.school);
  const { school: _school, ...fields } = input;
  const values = changesOf({ category: 'OTHER', totalCopies: 1, ...fields });
  if (!values.title) throw badInput("Enter the book's title.");
  const saved = saveDocument(ctx.services, {
    collection: BOOKS,
    schoolId,
    data: { status: 'ACTIVE', ...values, schoolId, school: { id: schoolId } },
  });
  return bookAnswer(saved, 0);
}

export function updateLibrary(_: unknown, { input }: { input: Data & { id: string } }, ctx: Context) {
  const { schoolId } = librarian(ctx);
  const { id, ...fields } = input;
  const values = changesOf(fields);
  const { storage } = ctx.services;
  return storage.transaction(() => {
    const stored = ownBook(ctx, schoolId, id);
    const onLoan = copiesOnLoan(storage, schoolId, stored.id);
    const problem = copiesProblem(values.totalCopies ?? stored.data.totalCopies ?? 1, onLoan);
    if (problem) throw coded('CONFLICT', problem);
    const saved = saveDocument(ctx.services, {
      collection: BOOKS,
      schoolId,
      id: stored.id,
      data: { ...stored.data, ...values },
    });
    return bookAnswer(saved, onLoan);
  });
}

/** Deletes a title none of whose copies is out; a refusal is answered, not thrown. */
export function deleteLibrary(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = librarian(ctx);
  const { storage } = ctx.services;
  return storage.transaction(() => {
    const stored = ownBook(ctx, schoolId, id);
    const onLoan = copiesOnLoan(storage, schoolId, stored.id);
    if (onLoan > 0) {
      return {
        success: false,
        message: `${onLoan} ${onLoan === 1 ? 'copy is' : 'copies are'} out on loan. Record their return first.`,
      };
    }
    markDeleted(storage, stored);
    ctx.services.bus.publish({ schoolId, collections: [BOOKS] });
    return { success: true, message: `"${String(stored.data.title)}" deleted.` };
  });
}

/** A due date as an ISO instant, refused when missing, unreadable or before today. */
function dueDateOf(value: unknown, nowMs: number): string {
  const due = typeof value === 'string' && value.trim() ? new Date(value) : null;
  if (!due || Number.isNaN(due.getTime())) throw badInput('Enter a due date.');
  if (utcDayOf(due) < utcDayOf(nowMs)) throw badInput("The due date can't be before today.");
  return due.toISOString();
}

export function borrowBook(
  _: unknown,
  { input }: { input: { book: string; borrower: { id: string; model: string }; dueDate?: string } },
  ctx: Context,
) {
  const identity = librarian(ctx);
  const { schoolId } = identity;
  const { storage } = ctx.services;
  const now = schoolNow(ctx.services);
  const dueDate = dueDateOf(input.dueDate, now);
  const model = String(input.borrower.model).toUpperCase();
  if (!borrowerRecord(storage, schoolId, model, input.borrower.id))
    throw badInput('No student or staff member of your school has that id.');
  return storage.transaction(() => {
    const book = ownBook(ctx, schoolId, input.book);
    const total = typeof book.data.totalCopies === 'number' ? book.data.totalCopies : 1;
    if (copiesOnLoan(storage, schoolId, book.id) >= total)
      throw coded('CONFLICT', `No copy of "${String(book.data.title)}" is free to lend.`);
    const issuedBy =
      identity.role === 'admin' ? { id: schoolId, model: 'SCHOOL' } : { id: identity.userId, model: 'STAFF' };
    const saved = saveDocument(ctx.services, {
      collection: LOANS,
      schoolId,
      data: {
        schoolId,
        school: { id: schoolId },
        book: { id: book.id },
        borrower: { id: input.borrower.id, model },
        issuedBy,
        dateBorrowed: new Date(now).toISOString(),
        dueDate,
        dateReturned: null,
        status: 'BORROWED',
      },
    });
    return loanAnswer(storage, saved, now);
  });
}

export function returnBook(
  _: unknown,
  { input }: { input: { id: string; conditionOnReturn?: string | null; notes?: string | null } },
  ctx: Context,
) {
  const { schoolId } = librarian(ctx);
  const { storage } = ctx.services;
  const condition = input.conditionOnReturn ?? 'GOOD';
  if (!(RETURN_CONDITIONS as readonly string[]).includes(condition)) throw badInput('Unknown return condition.');
  const now = schoolNow(ctx.services);
  return storage.transaction(() => {
    const loan = liveRecord(storage, LOANS, schoolId, input.id);
    if (!loan) throw notFound('Loan not found.');
    if (loan.data.status !== 'BORROWED') throw coded('CONFLICT', 'This book has already been returned.');
    const notes = typeof input.notes === 'string' && input.notes.trim() ? input.notes.trim() : null;
    const saved = saveDocument(ctx.services, {
      collection: LOANS,
      schoolId,
      id: loan.id,
      data: {
        ...loan.data,
        status: condition === 'LOST' ? 'LOST' : 'RETURNED',
        conditionOnReturn: condition,
        dateReturned: new Date(now).toISOString(),
        ...(notes ? { notes } : {}),
      },
    });
    return loanAnswer(storage, saved, now);
  });
}
