import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { titleCase } from '@/core/format/textCase';
import { KitField, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { CREATE_LIBRARY, type LibraryAnswers } from '../api/libraryOperations';
import { LIBRARY_CATEGORIES, copiesOrOne } from '../utils/libraryRules';
import { LibraryModal } from './LibraryModal';

const CATEGORY_OPTIONS = LIBRARY_CATEGORIES.map((c) => [c, titleCase(c)] as const);

/** A book's id made on this computer until the first push replaces it. */
const newBookId = () => globalThis.crypto?.randomUUID?.() ?? `book_${Date.now()}`;

/** Adds a title: to the server while online, else to this computer for the next push. */
export function AddBookDialog({
  schoolId,
  onClose,
  reload,
}: {
  schoolId: string | undefined;
  onClose: () => void;
  reload: () => unknown;
}) {
  const client = useApolloClient();
  const { save } = useOfflineSave({ store: 'library_books', reload });
  const [form, setForm] = useState({ title: '', author: '', isbn: '', category: 'OTHER', copies: '1' });
  const [adding, setAdding] = useState(false);
  const set = (field: keyof typeof form) => (value: string) => setForm((f) => ({ ...f, [field]: value }));

  const add = async () => {
    const fields = {
      title: form.title.trim(),
      author: form.author.trim(),
      isbn: form.isbn.trim(),
      category: form.category,
      totalCopies: copiesOrOne(form.copies),
    };
    setAdding(true);
    const saved = await save<LibraryAnswers>({
      mutate: () =>
        client.mutate({
          mutation: CREATE_LIBRARY,
          variables: { input: { ...fields, school: schoolId } },
          errorPolicy: 'all',
        }),
      pickRecord: (data) => (data?.createLibrary ? { ...data.createLibrary, school: schoolId } : null),
      localRecord: { id: newBookId(), ...fields, school: schoolId, status: 'ACTIVE' },
      successMessage: `${fields.title} added to the catalog`,
    });
    setAdding(false);
    if (saved) onClose();
  };

  return (
    <LibraryModal
      title="Add a book"
      onClose={onClose}
      onAct={() => void add()}
      actionLabel="Add book"
      busyLabel="Adding…"
      busy={adding}
      canAct={form.title.trim() !== ''}
    >
      <KitField label="Title *">
        <KitInput autoFocus value={form.title} onChange={(e) => set('title')(e.target.value)} />
      </KitField>
      <KitField label="Author">
        <KitInput value={form.author} onChange={(e) => set('author')(e.target.value)} />
      </KitField>
      <KitField label="ISBN">
        <KitInput value={form.isbn} onChange={(e) => set('isbn')(e.target.value)} />
      </KitField>
      <KitField label="Category">
        <KitSelect options={CATEGORY_OPTIONS} value={form.category} onChange={(e) => set('category')(e.target.value)} />
      </KitField>
      <KitField label="Copies">
        <KitInput type="number" min={1} value={form.copies} onChange={(e) => set('copies')(e.target.value)} />
      </KitField>
    </LibraryModal>
  );
}
