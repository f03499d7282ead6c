import { useQuery } from '@apollo/client';
import { mdiBookPlusOutline, mdiBookArrowRightOutline } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useCallback, useMemo, useState } from 'react';
import { Link } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { titleCase } from '@/core/format/textCase';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, KitInput } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { GET_LIBRARY_STATS, type LibraryStats } from '../api/libraryOperations';
import { useLibraryRecords } from '../hooks/useLibraryRecords';
import { useLoanAction } from '../hooks/useLoanAction';
import {
  CATALOG_FILTERS,
  catalogCounts,
  catalogFigures,
  emptyCatalogText,
  filterCatalog,
  libraryDate,
  personName,
  type BookLoan,
  type CatalogFilter,
  type LibraryBook,
  type LibraryPerson,
} from '../utils/libraryRules';
import { AddBookDialog } from './AddBookDialog';
import { BorrowBookDialog } from './BorrowBookDialog';
import { ReturnBookDialog } from './ReturnBookDialog';
import styles from './AdminLibraryCatalog.module.css';

/** How a loan names its borrower: the directory's entry, else the loan's own copy of the person. */
function borrowerOf(loan: BookLoan, byId: ReadonlyMap<string, LibraryPerson>) {
  const entry = loan.borrower?.id ? byId.get(loan.borrower.id) : undefined;
  const model = entry?.model ?? loan.borrower?.model;
  return {
    name: entry?.name ?? personName(loan.borrower),
    code: entry?.code ?? String(loan.borrower?.studentId ?? ''),
    kind: model === 'STAFF' ? 'Staff' : 'Student',
  };
}

/** The administrator's library: figures, the catalogue with its filters, and lending and returns. */
export function AdminLibraryCatalog({ addOnOpen = false }: { addOnOpen?: boolean }) {
  const schoolId = useSchoolIdForRole('admin');
  const isOnline = useOnlineStatus();
  const { books, directory, activeByBook, refresh } = useLibraryRecords();
  const stats = useQuery<{ libraryStats: LibraryStats | null }>(GET_LIBRARY_STATS, {
    variables: { schoolId },
    skip: !isOnline || !schoolId,
    errorPolicy: 'all',
  });
  const { refetch: refetchStats } = stats;
  const after = useCallback(async () => {
    await refresh();
    if (isOnline) await refetchStats().catch(() => undefined);
  }, [refresh, isOnline, refetchStats]);
  const runLoan = useLoanAction(after);

  const [search, setSearch] = useState('');
  const [filter, setFilter] = useState<CatalogFilter>('ALL');
  const [adding, setAdding] = useState(addOnOpen);
  const [lending, setLending] = useState<LibraryBook | null>(null);
  const [returning, setReturning] = useState<{ book: LibraryBook; loan: BookLoan } | null>(null);

  const byId = useMemo(() => new Map(directory.map((person) => [person.id, person])), [directory]);
  const counts = useMemo(() => catalogCounts(books.items), [books.items]);
  const shown = useMemo(() => filterCatalog(books.items, filter, search), [books.items, filter, search]);
  const serverStats = isOnline ? stats.data?.libraryStats : null;
  const figures = useMemo(() => catalogFigures(books.items), [books.items]);

  return (
    <div className={styles.page}>
      <header className={styles.topBar}>
        <div>
          <h1 className={styles.title}>Library</h1>
          <p className={styles.hint}>Catalog, circulation, and usage</p>
        </div>
        <KitButton onClick={() => setAdding(true)}>
          <Icon path={mdiBookPlusOutline} size={0.7} /> Add book
        </KitButton>
      </header>

      <div className={styles.figures}>
        <Figure label="Titles" value={figures.titles} />
        <Figure label="Available copies" value={figures.available} />
        {/* These two count copies while the list's chips count titles: the unit says so. */}
        <Figure label="On loan" value={figures.onLoan} unit="copies" />
        <Figure label="Overdue" value={figures.overdue} unit="copies" amber />
      </div>
      {serverStats && serverStats.mostBorrowedBooks.length > 0 && (
        <section className={styles.card} aria-label="Most borrowed">
          <strong>Most borrowed</strong>
          <ul className={styles.loans}>
            {serverStats.mostBorrowedBooks.map((entry) => (
              <li key={entry.book?.id}>{`${entry.book?.title ?? 'Book'} · ${entry.borrowCount}×`}</li>
            ))}
          </ul>
        </section>
      )}

      <div className={styles.toolbar}>
        <KitInput
          type="search"
          placeholder="Search title, author, or ISBN…"
          value={search}
          onChange={(e) => setSearch(e.target.value)}
        />
        {CATALOG_FILTERS.map(([value, label]) => (
          <button
            key={value}
            type="button"
            aria-pressed={filter === value}
            className={`${styles.chip} ${filter === value ? styles.chipActive : ''}`}
            onClick={() => setFilter(value)}
          >
            {`${label} (${counts[value]})`}
          </button>
        ))}
      </div>

      {books.loading && books.items.length === 0 ? (
        <Spinner />
      ) : shown.length === 0 ? (
        <p className={styles.hint}>{emptyCatalogText(books.items.length, filter, search)}</p>
      ) : (
        <ul className={styles.list} aria-label="Books">
          {shown.map((book) => (
            <BookCard
              key={book.id}
              book={book}
              loans={activeByBook.get(book.id) ?? []}
              byId={byId}
              isOnline={isOnline}
              onBorrow={() => setLending(book)}
              onReturn={(loan) => setReturning({ book, loan })}
            />
          ))}
        </ul>
      )}

      {adding && <AddBookDialog schoolId={schoolId} onClose={() => setAdding(false)} reload={books.reload} />}
      {lending && (
        <BorrowBookDialog
          book={lending}
          directory={directory}
          onClose={() => setLending(null)}
          onLend={(send) => runLoan(send, 'Could not record the loan.', 'Loan recorded')}
        />
      )}
      {returning && (
        <ReturnBookDialog
          book={returning.book}
          loan={returning.loan}
          borrower={borrowerOf(returning.loan, byId)}
          onClose={() => setReturning(null)}
          onReturn={(send, lost) =>
            runLoan(send, 'Could not record the return.', lost ? 'Book marked as lost' : 'Book returned')
          }
        />
      )}
    </div>
  );
}

function Figure({
  label,
  value,
  unit,
  amber = false,
}: {
  label: string;
  value: number;
  unit?: string;
  amber?: boolean;
}) {
  return (
    <div className={`${styles.figure} ${amber ? styles.amber : ''}`} role="group" aria-label={label}>
      <span className={styles.hint}>{label}</span>
      <strong>{value}</strong>
      {unit && <span className={styles.hint}>{unit}</span>}
    </div>
  );
}

function BookCard({
  book,
  loans,
  byId,
  isOnline,
  onBorrow,
  onReturn,
}: {
  book: LibraryBook;
  loans: readonly BookLoan[];
  byId: ReadonlyMap<string, LibraryPerson>;
  isOnline: boolean;
  onBorrow: () => void;
  onReturn: (loan: BookLoan) => void;
}) {
  const overdue = Number(book.overdueCount) || 0;
  return (
    <li className={styles.card} aria-label={book.title}>
      <div className={styles.row}>
        <div>
          <Link to={adminLinks.libraryBook(book.id)}>
            <strong>{book.title}</strong>
          </Link>
          <p className={styles.hint}>
            {book.author || 'Unknown author'}
            {book.category ? ` · ${titleCase(book.category)}` : ''}
          </p>
        </div>
        <div className={styles.row}>
          <span>
            {`${book.availableCopies}/${book.totalCopies} available`}
            {overdue > 0 && <span className={styles.overdue}>{` · ${overdue} overdue`}</span>}
          </span>
          <KitButton kind="ghost" disabled={!isOnline || Number(book.availableCopies) <= 0} onClick={onBorrow}>
            <Icon path={mdiBookArrowRightOutline} size={0.7} /> Borrow
          </KitButton>
        </div>
      </div>
      {loans.length > 0 && (
        <ul className={styles.loans} aria-label={`Loans of ${book.title}`}>
          {loans.map((loan) => {
            const person = borrowerOf(loan, byId);
            return (
              <li key={loan.id} className={styles.row}>
                <span>
                  {person.name} {person.code && <span className={styles.hint}>{person.code}</span>}
                  {` · due ${libraryDate(loan.dueDate)}`}{' '}
                  {loan.status === 'OVERDUE' && <span className={styles.tag}>Overdue</span>}
                </span>
                <KitButton kind="ghost" disabled={!isOnline} onClick={() => onReturn(loan)}>
                  Return
                </KitButton>
              </li>
            );
          })}
        </ul>
      )}
    </li>
  );
}
