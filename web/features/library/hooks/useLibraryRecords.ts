import { useCallback, useMemo } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { borrowerDirectory, loanStatusNow, type BookLoan, type LibraryBook } from '../utils/libraryRules';

/**
 * The catalogue's local records: the books and loans from their views (read again on every sync of
 * the tables behind them), and the people who may borrow. `refresh` pulls the loans at once after a
 * loan or a return, so the copies and overdue counts the views work out are current.
 */
export function useLibraryRecords() {
  const engine = useOptionalSyncEngine();
  const books = useLoadFromDB<LibraryBook>({
    store: 'library_books_with_details',
    pageSize: 300,
    orderBy: 'title ASC',
  });
  const loans = useLoadFromDB<BookLoan>({ store: 'book_loans_with_details', pageSize: 2000 });
  const students = useLoadFromDB<Record<string, unknown>>({ store: 'students', pageSize: 5000, live: false });
  const staff = useLoadFromDB<Record<string, unknown>>({ store: 'staff', pageSize: 1000, live: false });
  const directory = useMemo(() => borrowerDirectory(students.items, staff.items), [students.items, staff.items]);

  // A page left open past midnight still shows yesterday's due loans as overdue.
  const activeByBook = useMemo(() => {
    const byBook = new Map<string, BookLoan[]>();
    for (const loan of loans.items) {
      const status = loanStatusNow(loan);
      if (status !== 'BORROWED' && status !== 'OVERDUE') continue;
      const bookId = String(loan.bookId ?? loan.book?.id ?? '');
      byBook.set(bookId, [...(byBook.get(bookId) ?? []), { ...loan, status }]);
    }
    return byBook;
  }, [loans.items]);

  const { reload: reloadBooks } = books;
  const { reload: reloadLoans } = loans;
  const refresh = useCallback(async () => {
    await engine?.syncOne('book_loans').catch(() => undefined);
    await Promise.all([reloadBooks(), reloadLoans()]);
  }, [engine, reloadBooks, reloadLoans]);

  return { books, loans, directory, activeByBook, refresh };
}
