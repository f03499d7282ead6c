/** The desk's reads: the catalogue, the school's loans and the library's figures. */
import { utcDayOf } from '@qen/contract';
import type { Context } from '../../graphql/context.js';
import { refId } from '../../sync/projection.js';
import { live, schoolNow } from '../../shared/schoolDay.js';
import { librarian } from './librarian.js';
import { BOOKS, bookAnswer, loanAnswer, loanIsOverdue, loansOf } from './libraryRecords.js';

type Data = Record<string, unknown>;

const MAX_LIST = 500;

const limitOf = (value: unknown, fallback: number) =>
  typeof value === 'number' && Number.isInteger(value) && value > 0 ? Math.min(value, MAX_LIST) : fallback;

/** The desk's catalogue: titles, authors and ISBNs holding the search text, by title. */
export function libraries(_: unknown, { input }: { input: Data }, ctx: Context) {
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
export function bookLoans(_: unknown, { input }: { input: Data }, ctx: Context) {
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

export function libraryStats(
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
