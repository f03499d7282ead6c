/**
 * The library: the catalogue of titles, loans of copies to students and staff, and returns, for the
 * administrator and for staff holding MANAGE_LIBRARY. The school is always the token's; who issued a
 * loan is the caller; the copies free to lend are worked out from the loans.
 */
import { RETURN_CONDITIONS, copiesProblem, utcDayOf } from '@qen/contract';
import type { Context, Identity } from '../../graphql/context.js';
import { badInput, coded, forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { PushRule } from '../../sync/pushRules.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { refId } from '../../sync/projection.js';
import { requirePermission } from '../permissions/index.js';
import { live, liveRecord, schoolNow } from '../../shared/schoolDay.js';
import {
  BOOKS,
  BOOK_WRITABLE,
  LOANS,
  LOAN_WRITABLE,
  bookAnswer,
  bookChanges,
  borrowerRecord,
  copiesOnLoan,
  loanAnswer,
  loanChangeProblem,
  loanIsOverdue,
  loansOf,
} from './libraryRecords.js';

const BOOK_FIELDS = `title: String, author: String, isbn: String, publisher: String, category: String,
  publicationYear: Int, totalCopies: Int, image: String`;

const typeDefs = `
type LibrarySchool { id: ID! }
type Library {
  id: ID!, title: String!, author: String, isbn: String, category: String!, publisher: String,
  publicationYear: Int, totalCopies: Int!, availableCopies: Int!, image: String, status: String!,
  school: LibrarySchool, updatedAt: String
}
type LibraryPage { items: [Library!]!, total: Int! }
type LibraryLoanBook { id: ID!, title: String }
type LibraryBorrower { id: ID!, model: String, firstName: String, lastName: String }
type LibraryLoan {
  id: ID!, status: String!, dateBorrowed: String, dueDate: String, dateReturned: String,
  conditionOnReturn: String, notes: String, updatedAt: String, book: LibraryLoanBook, borrower: LibraryBorrower
}
type LibraryLoanPage { items: [LibraryLoan!]!, total: Int! }
type LibraryDeleteResult { success: Boolean!, message: String }
type LibraryMostBorrowed { borrowCount: Int!, currentlyOnLoan: Int!, book: LibraryLoanBookDetail }
type LibraryLoanBookDetail { id: ID!, title: String, author: String }
type LibraryTopBorrower {
  borrowerId: ID!, borrowerModel: String, totalBorrowed: Int!, currentlyBorrowed: Int!, overdueCount: Int!
}
type LibraryStats {
  totalTitles: Int!, totalCopies: Int!, totalAvailableCopies: Int!, activeLoans: Int!, overdueLoans: Int!,
  loansInRange: Int!, mostBorrowedBooks: [LibraryMostBorrowed!]!, topBorrowers: [LibraryTopBorrower!]!
}
"The school is taken from the sign-in; a school named here must be the caller's."
input CreateLibraryInput { school: ID, ${BOOK_FIELDS} }
"Only the fields sent change."
input UpdateLibraryInput { id: ID!, ${BOOK_FIELDS} }
input LibraryBorrowerInput { id: ID!, model: String! }
input BorrowBookInput { book: ID!, borrower: LibraryBorrowerInput!, dueDate: String }
input ReturnBookInput { id: ID!, conditionOnReturn: String, notes: String }
input LibraryQueryInput { school: ID, search: String, limit: Int }
"overdueOnly: loans still out whose due day is before today's (UTC)."
input BookLoanQueryInput { school: ID, status: String, overdueOnly: Boolean, book: ID, limit: Int }
extend type Query {
  libraries(input: LibraryQueryInput!): LibraryPage!
  bookLoans(input: BookLoanQueryInput!): LibraryLoanPage!
  libraryStats(schoolId: ID!, startDate: String, endDate: String): LibraryStats!
}
extend type Mutation {
  createLibrary(input: CreateLibraryInput!): Library!
  updateLibrary(input: UpdateLibraryInput!): Library!
  deleteLibrary(id: ID!): LibraryDeleteResult!
  borrowBook(input: BorrowBookInput!): LibraryLoan!
  returnBook(input: ReturnBookInput!): LibraryLoan!
}
`;

type Data = Record<string, unknown>;

const LIBRARY_KEYS = ['MANAGE_LIBRARY'];
const MAX_LIST = 500;

/** The caller, when they run the library; a school named in the request must be theirs. */
function librarian(ctx: Context, school?: unknown): Identity {
  const identity = requirePermission(ctx, LIBRARY_KEYS);
  if (school != null && school !== '' && school !== identity.schoolId)
    throw forbidden('You may only use your own school.');
  return identity;
}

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

const limitOf = (value: unknown, fallback: number) =>
  typeof value === 'number' && Number.isInteger(value) && value > 0 ? Math.min(value, MAX_LIST) : fallback;

function createLibrary(_: unknown, { input }: { input: Data }, ctx: Context) {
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

function updateLibrary(_: unknown, { input }: { input: Data & { id: string } }, ctx: Context) {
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
function deleteLibrary(_: unknown, { id }: { id: string }, ctx: Context) {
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

function borrowBook(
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

function returnBook(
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

/** The desk's catalogue: titles, authors and ISBNs holding the search text, by title. */
function libraries(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = librarian(ctx, input.school);
  const { storage } = ctx.services;
  const search = typeof input.search === 'string' ? input.search.trim().toLowerCase() : '';
  const books = live(storage, BOOKS, schoolId).filter(
    (book) =>
      !search ||
      ['title', 'author', 'isbn'].some((field) =>
        String(book.data[field] ?? '')
          .toLowerCase()
          .includes(search),
      ),
  );
  books.sort((a, b) => String(a.data.title ?? '').localeCompare(String(b.data.title ?? '')));
  const onLoan = new Map<string, number>();
  for (const loan of loansOf(storage, schoolId)) {
    const bookId = refId(loan.data.book);
    if (bookId && loan.data.status === 'BORROWED') onLoan.set(bookId, (onLoan.get(bookId) ?? 0) + 1);
  }
  return {
    items: books.slice(0, limitOf(input.limit, 200)).map((book) => bookAnswer(book, onLoan.get(book.id) ?? 0)),
    total: books.length,
  };
}

/**
 * The school's loans: `status` narrows to one stored status, `overdueOnly` to loans still out past
 * their due day; the soonest due first.
 */
function bookLoans(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = librarian(ctx, input.school);
  const { storage } = ctx.services;
  const now = schoolNow(ctx.services);
  const status = typeof input.status === 'string' && input.status ? input.status : null;
  const loans = loansOf(storage, schoolId, typeof input.book === 'string' ? input.book : undefined).filter(
    (loan) =>
      (input.overdueOnly !== true || loanIsOverdue(loan, now)) &&
      (!status || (status === 'OVERDUE' ? loanIsOverdue(loan, now) : loan.data.status === status)),
  );
  loans.sort((a, b) => String(a.data.dueDate ?? '').localeCompare(String(b.data.dueDate ?? '')));
  return {
    items: loans.slice(0, limitOf(input.limit, 300)).map((loan) => loanAnswer(storage, loan, now)),
    total: loans.length,
  };
}

function libraryStats(
  _: unknown,
  args: { schoolId: string; startDate?: string | null; endDate?: string | null },
  ctx: Context,
) {
  const { schoolId } = librarian(ctx, args.schoolId);
  const { storage } = ctx.services;
  const now = schoolNow(ctx.services);
  const books = live(storage, BOOKS, schoolId);
  const loans = loansOf(storage, schoolId);
  const byBook = new Map<string, { count: number; out: number }>();
  const byBorrower = new Map<string, { model: string; total: number; out: number; overdue: number }>();
  for (const loan of loans) {
    const out = loan.data.status === 'BORROWED';
    const overdue = loanIsOverdue(loan, now);
    const bookId = refId(loan.data.book);
    if (bookId) {
      const entry = byBook.get(bookId) ?? { count: 0, out: 0 };
      byBook.set(bookId, { count: entry.count + 1, out: entry.out + (out ? 1 : 0) });
    }
    const borrower = (loan.data.borrower ?? {}) as { id?: string; model?: string };
    if (borrower.id) {
      const entry = byBorrower.get(borrower.id) ?? {
        model: String(borrower.model ?? ''),
        total: 0,
        out: 0,
        overdue: 0,
      };
      entry.total += 1;
      entry.out += out ? 1 : 0;
      entry.overdue += overdue ? 1 : 0;
      byBorrower.set(borrower.id, entry);
    }
  }
  const start = args.startDate ? utcDayOf(args.startDate) : '';
  const end = args.endDate ? utcDayOf(args.endDate) : '';
  const inRange = loans.filter((loan) => {
    const day = utcDayOf(loan.data.dateBorrowed as string);
    return (!start || day >= start) && (!end || day <= end);
  });
  const totalCopies = books.reduce(
    (sum, b) => sum + (typeof b.data.totalCopies === 'number' ? b.data.totalCopies : 1),
    0,
  );
  const available = books.reduce((sum, b) => sum + bookAnswer(b, byBook.get(b.id)?.out ?? 0).availableCopies, 0);
  const bookById = new Map(books.map((b) => [b.id, b]));
  return {
    totalTitles: books.length,
    totalCopies,
    totalAvailableCopies: available,
    activeLoans: loans.filter((loan) => loan.data.status === 'BORROWED').length,
    overdueLoans: loans.filter((loan) => loanIsOverdue(loan, now)).length,
    loansInRange: inRange.length,
    mostBorrowedBooks: [...byBook.entries()]
      .filter(([id]) => bookById.has(id))
      .sort((a, b) => b[1].count - a[1].count)
      .slice(0, 5)
      .map(([id, entry]) => {
        const book = bookById.get(id)!;
        return {
          borrowCount: entry.count,
          currentlyOnLoan: entry.out,
          book: { id, title: book.data.title ?? null, author: book.data.author ?? null },
        };
      }),
    topBorrowers: [...byBorrower.entries()]
      .sort((a, b) => b[1].total - a[1].total)
      .slice(0, 5)
      .map(([id, entry]) => ({
        borrowerId: id,
        borrowerModel: entry.model || null,
        totalBorrowed: entry.total,
        currentlyBorrowed: entry.out,
        overdueCount: entry.overdue,
      })),
  };
}

const pick = (data: Data, fields: readonly string[]) =>
  Object.fromEntries(Object.entries(data).filter(([field]) => fields.includes(field)));

/**
 * A pushed book: the administrator's fields only, checked as the operations check them, never fewer
 * copies than are out; the school and the copies free to lend stay the server's.
 */
const bookPushRule: PushRule = {
  schoolFromToken: true,
  validate: ({ identity, operation, data, stored, record, storage }) => {
    if (identity.role !== 'admin') return 'Only the administrator keeps the library catalogue.';
    const onLoan = stored ? copiesOnLoan(storage, identity.schoolId, stored.id) : 0;
    if (operation === 'delete') return onLoan > 0 ? 'Copies are out on loan. Record their return first.' : null;
    let values: Data;
    try {
      values = bookChanges(pick(data, BOOK_WRITABLE));
    } catch (err) {
      if (err instanceof RangeError) return err.message;
      throw err;
    }
    const title = values.title ?? stored?.data.title;
    if (typeof title !== 'string' || !title.trim()) return "Enter the book's title.";
    const problem = copiesProblem(values.totalCopies ?? stored?.data.totalCopies ?? 1, onLoan);
    if (problem) return problem;
    const kept: Data = stored ? { ...stored.data } : { category: 'OTHER', totalCopies: 1, status: 'ACTIVE' };
    for (const field of Object.keys(record)) delete record[field];
    Object.assign(record, kept, values, { schoolId: identity.schoolId, school: { id: identity.schoolId } });
    return null;
  },
};

/**
 * A pushed loan: only the administrator's change of an existing loan's due date or return. Loans are
 * made by `borrowBook`, so its borrower, book and issuer are never taken from a push.
 */
const loanPushRule: PushRule = {
  schoolFromToken: true,
  validate: ({ identity, operation, data, stored, record }) => {
    if (identity.role !== 'admin') return 'Only the administrator keeps library loans.';
    if (!stored) return 'A loan is recorded by lending the book.';
    if (operation === 'delete') return 'Loans are kept as the library’s record.';
    const values = pick(data, LOAN_WRITABLE);
    const problem = loanChangeProblem(values);
    if (problem) return problem;
    for (const field of Object.keys(record)) delete record[field];
    Object.assign(record, stored.data, values, { schoolId: identity.schoolId, school: { id: identity.schoolId } });
    return null;
  },
};

/** The library's catalogue, loans and figures. */
export function libraryModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { libraries, bookLoans, libraryStats },
      Mutation: { createLibrary, updateLibrary, deleteLibrary, borrowBook, returnBook },
    },
    pushRules: { [BOOKS]: bookPushRule, [LOANS]: loanPushRule },
  };
}
