/**
 * Library books and loans as the stand-in keeps them: which fields of a book the administrator or a
 * librarian writes and how each is kept, the copies out on loan, and the answers the operations give.
 * The server alone works out available copies and sets who issued a loan.
 */
import { LIBRARY_CATEGORIES, RETURN_CONDITIONS, isLoanOverdue, shownLoanStatus } from '@qen/contract';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { iso } from '../../sync/records.js';
import { refId } from '../../sync/projection.js';
import { live, liveRecord } from '../../shared/schoolDay.js';

export const BOOKS = 'library_books';
export const LOANS = 'book_loans';

/** What a caller sets of a book; `school`, `availableCopies` and loans are the server's. */
export const BOOK_WRITABLE = [
  'title',
  'author',
  'isbn',
  'publisher',
  'category',
  'publicationYear',
  'totalCopies',
  'image',
  'status',
] as const;

/** What the administrator may change of a loan by a push: its due date and its return. */
export const LOAN_WRITABLE = ['dueDate', 'dateReturned', 'status', 'conditionOnReturn', 'notes'] as const;

type Data = Record<string, unknown>;

const has = (input: Data, field: string) =>
  Object.prototype.hasOwnProperty.call(input, field) && input[field] !== undefined;
const text = (value: unknown) => (value == null ? null : String(value).trim() || null);

/**
 * The writable fields present in `input`, in the shape the store keeps them; fields not sent stay
 * out, so an update changes only those. Throws a RangeError with the user's message on a value that
 * cannot be kept. The copies are checked against the loans by the caller, which knows them.
 */
export function bookChanges(input: Data): Data {
  const out: Data = {};
  if (has(input, 'title')) {
    const title = text(input.title);
    if (!title) throw new RangeError("Enter the book's title.");
    out.title = title;
  }
  for (const field of ['author', 'isbn', 'publisher', 'image'] as const) {
    if (has(input, field)) out[field] = text(input[field]);
  }
  if (has(input, 'category')) {
    const category = input.category == null || input.category === '' ? 'OTHER' : String(input.category);
    if (!(LIBRARY_CATEGORIES as readonly string[]).includes(category)) throw new RangeError('Unknown book category.');
    out.category = category;
  }
  if (has(input, 'publicationYear')) {
    const year = input.publicationYear;
    if (year === null || year === '') out.publicationYear = null;
    else if (typeof year !== 'number' || !Number.isInteger(year) || year < 0 || year > 9999)
      throw new RangeError('The year must be a whole number.');
    else out.publicationYear = year;
  }
  if (has(input, 'totalCopies')) {
    const copies = input.totalCopies;
    if (typeof copies !== 'number' || !Number.isInteger(copies) || copies < 1)
      throw new RangeError('Copies must be a whole number, 1 or more.');
    out.totalCopies = copies;
  }
  if (has(input, 'status')) out.status = text(input.status) ?? 'ACTIVE';
  return out;
}

/** The school's live loans, optionally of one book. */
export function loansOf(storage: Storage, schoolId: string, bookId?: string): StoredRecord[] {
  const loans = live(storage, LOANS, schoolId);
  return bookId ? loans.filter((loan) => refId(loan.data.book) === bookId) : loans;
}

/** Copies of a book out on loan now: its loans stored as BORROWED. */
export function copiesOnLoan(storage: Storage, schoolId: string, bookId: string): number {
  return loansOf(storage, schoolId, bookId).filter((loan) => loan.data.status === 'BORROWED').length;
}

/** The book as the operations answer it, with the copies free to lend. */
export function bookAnswer(record: StoredRecord, onLoan: number) {
  const d = record.data;
  const total = typeof d.totalCopies === 'number' ? d.totalCopies : 1;
  return {
    id: record.id,
    title: d.title,
    author: d.author ?? null,
    isbn: d.isbn ?? null,
    category: d.category ?? 'OTHER',
    publisher: d.publisher ?? null,
    publicationYear: typeof d.publicationYear === 'number' ? d.publicationYear : null,
    totalCopies: total,
    availableCopies: Math.max(total - onLoan, 0),
    image: d.image ?? null,
    status: d.status ?? 'ACTIVE',
    school: { id: record.schoolId },
    updatedAt: iso(record.updatedMs),
  };
}

const PERSON_COLLECTIONS = { STUDENT: ['students'], STAFF: ['teachers', 'non_teaching_staff'] } as const;

/** The live person a borrower reference names in the school, or null. */
export function borrowerRecord(storage: Storage, schoolId: string, model: string, id: string): StoredRecord | null {
  const collections = PERSON_COLLECTIONS[model as keyof typeof PERSON_COLLECTIONS] ?? [];
  for (const collection of collections) {
    const record = liveRecord(storage, collection, schoolId, id);
    if (record) return record;
  }
  return null;
}

/** A loan as the operations answer it: the book's title and the borrower's name spelt out. */
export function loanAnswer(storage: Storage, record: StoredRecord, nowMs: number) {
  const d = record.data;
  const schoolId = record.schoolId ?? '';
  const bookId = refId(d.book);
  const book = bookId ? storage.getRecord(BOOKS, bookId) : null;
  const borrower = (d.borrower ?? {}) as { id?: string; model?: string };
  const person = borrower.id ? borrowerRecord(storage, schoolId, String(borrower.model), borrower.id) : null;
  return {
    id: record.id,
    status: shownLoanStatus(d, nowMs),
    dateBorrowed: d.dateBorrowed ?? null,
    dueDate: d.dueDate ?? null,
    dateReturned: d.dateReturned ?? null,
    conditionOnReturn: d.conditionOnReturn ?? null,
    notes: d.notes ?? null,
    updatedAt: iso(record.updatedMs),
    book: bookId ? { id: bookId, title: book?.data.title ?? null } : null,
    borrower: borrower.id
      ? {
          id: borrower.id,
          model: borrower.model ?? null,
          firstName: person?.data.firstName ?? null,
          lastName: person?.data.lastName ?? null,
        }
      : null,
  };
}

/** Why a loan's pushed due date or return cannot be kept, or null. */
export function loanChangeProblem(values: Data): string | null {
  if (has(values, 'dueDate') && Number.isNaN(new Date(String(values.dueDate)).getTime())) return 'Enter a due date.';
  if (has(values, 'status') && !['BORROWED', 'RETURNED', 'LOST'].includes(String(values.status)))
    return 'Unknown loan status.';
  if (
    values.conditionOnReturn != null &&
    !(RETURN_CONDITIONS as readonly string[]).includes(String(values.conditionOnReturn))
  )
    return 'Unknown return condition.';
  return null;
}

/** Whether a stored loan is out and past its due day at `nowMs`. */
export const loanIsOverdue = (record: StoredRecord, nowMs: number) => isLoanOverdue(record.data, nowMs);
