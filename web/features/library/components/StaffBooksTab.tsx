import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitBadge, KitButton, KitField, KitInput, KitTable, KitToolbar, type KitColumn } from '@/core/ui/compact/kit';
import { confirmDelete, humanizeEnum, useNotify, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { DELETE_LIBRARY, LIBRARY_BOOKS, type DeskBook, type LibraryAnswers } from '../api/libraryOperations';
import { LendBookDialog } from './LendBookDialog';
import { StaffBookDialog } from './StaffBookDialog';

/** The desk's catalogue, searched on the server, with adding, editing, lending and deleting. */
export function StaffBooksTab({ schoolId }: { schoolId: string | undefined }) {
  const client = useApolloClient();
  const run = useRunMutation();
  const notify = useNotify();
  const [text, setText] = useState('');
  const [editing, setEditing] = useState<DeskBook | null | 'new'>(null);
  const [lending, setLending] = useState<DeskBook | null>(null);
  const search = text.trim();
  const query = useQuery<{ libraries: { items: DeskBook[] } }>(LIBRARY_BOOKS, {
    variables: { input: { school: schoolId, ...(search ? { search } : {}), limit: 200 } },
    fetchPolicy: 'network-only',
    skip: !schoolId,
  });
  const refetch = () => query.refetch().catch(() => undefined);

  const remove = async (book: DeskBook) => {
    if (!(await confirmDelete(`Delete "${book.title}" from the catalog?`))) return;
    const data = await run<LibraryAnswers>(client.mutate({ mutation: DELETE_LIBRARY, variables: { id: book.id } }));
    if (!data) return;
    const result = (data as LibraryAnswers).deleteLibrary;
    // The server may refuse with an answer rather than an error: that is no deletion either.
    if (!result?.success) return notify('error', result?.message || 'Could not delete the book.');
    notify('success', 'Book deleted');
    void refetch();
  };

  const columns: Array<KitColumn<DeskBook>> = [
    {
      head: 'Book',
      cell: (book) => (
        <div>
          <strong>{book.title}</strong>
          <div>{[book.author, book.isbn].filter(Boolean).join(' · ')}</div>
        </div>
      ),
    },
    { head: 'Category', cell: (book) => humanizeEnum(book.category ?? 'OTHER') },
    {
      head: 'Copies',
      cell: (book) => (
        <KitBadge tone={book.availableCopies > 0 ? 'ok' : 'bad'}>
          {`${book.availableCopies} of ${book.totalCopies} in`}
        </KitBadge>
      ),
    },
    {
      head: 'Actions',
      cell: (book) => (
        <>
          {book.availableCopies > 0 && (
            <KitButton kind="ghost" onClick={() => setLending(book)}>
              Lend
            </KitButton>
          )}
          <KitButton kind="ghost" onClick={() => setEditing(book)}>
            Edit
          </KitButton>
          <KitButton kind="danger" onClick={() => void remove(book)}>
            Delete
          </KitButton>
        </>
      ),
    },
  ];

  return (
    <>
      <KitToolbar>
        <KitField label="Search">
          <KitInput value={text} placeholder="Title, author or ISBN" onChange={(e) => setText(e.target.value)} />
        </KitField>
        <KitButton onClick={() => setEditing('new')}>Add a book</KitButton>
      </KitToolbar>
      <KitTable
        columns={columns}
        rows={query.data?.libraries.items}
        state={{ loading: query.loading, error: query.error }}
        empty="No books in the catalog."
      />
      {editing && (
        <StaffBookDialog
          book={editing === 'new' ? null : editing}
          schoolId={schoolId}
          onClose={() => setEditing(null)}
          onSaved={refetch}
        />
      )}
      {lending && <LendBookDialog book={lending} onClose={() => setLending(null)} onSaved={refetch} />}
    </>
  );
}
