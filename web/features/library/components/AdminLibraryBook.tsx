import { useApolloClient } from '@apollo/client';
import { mdiBookOpenVariant } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useEffect, useState } from 'react';
import { useLocation, useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { DB } from '@/core/data/DB';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, KitField, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { failureMessage } from '@/core/ui/compact/kitHelpers';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { DELETE_LIBRARY, UPDATE_LIBRARY, type LibraryAnswers } from '../api/libraryOperations';
import {
  LIBRARY_CATEGORIES,
  LOAN_STATUS_LABELS,
  bookEditProblem,
  bookFormOf,
  libraryDate,
  loanStatusNow,
  personName,
  updateLibraryInput,
  type BookForm,
  type BookLoan,
  type LibraryBook,
} from '../utils/libraryRules';
import styles from './AdminLibraryCatalog.module.css';

const CATEGORY_OPTIONS = LIBRARY_CATEGORIES.map((c) => [c, titleCase(c)] as const);
const shown = (value: unknown) => (value === null || value === undefined || value === '' ? '—' : String(value));

/** One book of the catalogue: its figures, details (edited here) and every loan of it. */
export function AdminLibraryBook() {
  const { id = '' } = useParams();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const client = useApolloClient();
  const notify = useNotify();
  const isOnline = useOnlineStatus();
  const schoolId = useSchoolIdForRole('admin');
  const read = useLoadFromDB<LibraryBook>({ store: 'library_books_with_details', id, enabled: !!id });
  const loans = useLoadFromDB<BookLoan>({
    store: 'book_loans_with_details',
    filters: { bookId: id },
    orderBy: 'date_borrowed DESC',
    pageSize: 200,
    enabled: !!id,
  });
  const book = read.items.find((item) => String(item.id) === id) ?? null;
  const { save } = useOfflineSave({ store: 'library_books', reload: read.reload });

  // The book's page and its edit address share this screen: going from one to the other keeps it
  // mounted, so the mode follows the address rather than only starting from it.
  const editAddress = pathname.includes('/library/edit/');
  const [editing, setEditing] = useState(editAddress);
  useEffect(() => setEditing(editAddress), [editAddress, id]);
  const [form, setForm] = useState<BookForm>(bookFormOf(book));
  const [saving, setSaving] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [seenRead, setSeenRead] = useState(false);
  useEffect(() => {
    if (read.loading) setSeenRead(true);
  }, [read.loading]);

  // The form follows the stored book whenever it changes, by a sync or a save.
  useEffect(() => {
    if (book) setForm(bookFormOf(book));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [book?.id, book?.updatedAt]);

  if (!book) {
    if (!seenRead || read.loading) return <Spinner />;
    return <p className={styles.page}>This book could not be found on this device.</p>;
  }

  const onLoan = Number(book.currentlyOnLoan) || 0;
  const set = (field: keyof BookForm) => (value: string) => setForm((f) => ({ ...f, [field]: value }));

  const saveChanges = async () => {
    const problem = bookEditProblem(form, onLoan);
    if (problem) return notify('error', problem);
    const input = updateLibraryInput(book.id, form);
    setSaving(true);
    const saved = await save<LibraryAnswers>({
      mutate: () => client.mutate({ mutation: UPDATE_LIBRARY, variables: { input }, errorPolicy: 'all' }),
      pickRecord: (data) => (data?.updateLibrary ? { ...input, id: book.id, school: schoolId } : null),
      localRecord: input,
      successMessage: 'Book updated',
    });
    setSaving(false);
    if (saved) setEditing(false);
  };

  const remove = async () => {
    setDeleting(true);
    let message: string | undefined;
    try {
      const answer = await client.mutate<LibraryAnswers>({
        mutation: DELETE_LIBRARY,
        variables: { id: book.id },
        errorPolicy: 'all',
      });
      const result = answer.data?.deleteLibrary;
      // A refusal may come as an error or as an answer that is not a success: both are failures.
      if (answer.errors?.length) message = failureMessage(answer) || 'Could not delete the book.';
      else if (!result?.success) message = result?.message || 'Could not delete the book.';
    } catch (error) {
      message = failureMessage({ error }) || 'Could not delete the book.';
    }
    setDeleting(false);
    if (message) {
      setConfirming(false);
      return notify('error', message);
    }
    await DB.removeMany('library_books', [book.id]).catch(() => undefined);
    notify('success', `${book.title} deleted`);
    navigate(adminLinks.assetLibrary());
  };

  const deleteBlocked = !isOnline
    ? 'Connect to the internet to delete'
    : onLoan > 0
      ? 'Copies are out on loan. Record their return first.'
      : '';

  return (
    <div className={styles.page}>
      <header className={styles.topBar}>
        <div>
          <h1 className={styles.title}>
            <Icon path={mdiBookOpenVariant} size={0.9} /> {book.title}
          </h1>
          <p className={styles.hint}>
            {book.author || 'Unknown author'}
            {book.category ? ` · ${titleCase(book.category)}` : ''}
          </p>
        </div>
        <div className={styles.row}>
          {confirming ? (
            <>
              <KitButton kind="danger" disabled={deleting} onClick={() => void remove()}>
                {deleting ? 'Deleting…' : 'Yes, delete this book'}
              </KitButton>
              <KitButton kind="ghost" disabled={deleting} onClick={() => setConfirming(false)}>
                Cancel
              </KitButton>
            </>
          ) : (
            <>
              {!editing && (
                <KitButton kind="ghost" onClick={() => setEditing(true)}>
                  Edit
                </KitButton>
              )}
              <KitButton
                kind="danger"
                disabled={Boolean(deleteBlocked)}
                title={deleteBlocked || undefined}
                onClick={() => setConfirming(true)}
              >
                Delete
              </KitButton>
            </>
          )}
        </div>
      </header>

      <div className={styles.figures}>
        {(
          [
            ['Copies', book.totalCopies],
            ['Available', book.availableCopies],
            ['On loan', onLoan],
            ['Overdue', book.overdueCount],
            ['Times borrowed', book.borrowCount],
          ] as const
        ).map(([label, value]) => (
          <div
            key={label}
            role="group"
            aria-label={label}
            className={`${styles.figure} ${label === 'Overdue' ? styles.amber : ''}`}
          >
            <span className={styles.hint}>{label}</span>
            <strong>{Number(value) || 0}</strong>
          </div>
        ))}
      </div>

      <section className={styles.card} aria-label="Details">
        <strong>Details</strong>
        {editing ? (
          <>
            <KitField label="Title *">
              <KitInput value={form.title} onChange={(e) => set('title')(e.target.value)} />
            </KitField>
            <KitField label="Author">
              <KitInput value={form.author} onChange={(e) => set('author')(e.target.value)} />
            </KitField>
            <KitField label="ISBN">
              <KitInput value={form.isbn} onChange={(e) => set('isbn')(e.target.value)} />
            </KitField>
            <KitField label="Category">
              <KitSelect
                options={CATEGORY_OPTIONS}
                value={form.category}
                onChange={(e) => set('category')(e.target.value)}
              />
            </KitField>
            <KitField label="Publisher">
              <KitInput value={form.publisher} onChange={(e) => set('publisher')(e.target.value)} />
            </KitField>
            <KitField label="Year">
              <KitInput
                type="number"
                value={form.publicationYear}
                onChange={(e) => set('publicationYear')(e.target.value)}
              />
            </KitField>
            <KitField label="Copies">
              <KitInput
                type="number"
                min={1}
                value={form.totalCopies}
                onChange={(e) => set('totalCopies')(e.target.value)}
              />
            </KitField>
            <div className={styles.row}>
              <KitButton
                kind="ghost"
                disabled={saving}
                onClick={() => {
                  setForm(bookFormOf(book));
                  setEditing(false);
                }}
              >
                Cancel
              </KitButton>
              <KitButton disabled={saving} onClick={() => void saveChanges()}>
                {saving ? 'Saving…' : 'Save changes'}
              </KitButton>
            </div>
          </>
        ) : (
          <dl className={styles.details}>
            <dt>Author</dt>
            <dd>{shown(book.author)}</dd>
            <dt>ISBN</dt>
            <dd>{shown(book.isbn)}</dd>
            <dt>Category</dt>
            <dd>{book.category ? titleCase(book.category) : '—'}</dd>
            <dt>Publisher</dt>
            <dd>{shown(book.publisher)}</dd>
            <dt>Year</dt>
            <dd>{shown(book.publicationYear)}</dd>
            <dt>Status</dt>
            <dd>{book.status ? titleCase(book.status) : '—'}</dd>
          </dl>
        )}
      </section>

      <section className={styles.card} aria-label="Loans">
        <strong>{`Loans (${loans.items.length})`}</strong>
        {loans.items.length === 0 ? (
          <p className={styles.hint}>This book hasn't been borrowed yet.</p>
        ) : (
          <ul className={styles.loans}>
            {loans.items.map((loan) => {
              const status = loanStatusNow(loan);
              return (
                <li key={loan.id} className={styles.row}>
                  <span>
                    <strong>{personName(loan.borrower)}</strong>{' '}
                    <span className={styles.hint}>
                      {`Borrowed ${libraryDate(loan.dateBorrowed)} · due ${libraryDate(loan.dueDate)}`}
                      {loan.dateReturned ? ` · returned ${libraryDate(loan.dateReturned)}` : ''}
                    </span>
                  </span>
                  <span className={status === 'OVERDUE' || status === 'LOST' ? styles.overdue : undefined}>
                    {LOAN_STATUS_LABELS[status] ?? titleCase(status)}
                  </span>
                </li>
              );
            })}
          </ul>
        )}
      </section>
    </div>
  );
}
