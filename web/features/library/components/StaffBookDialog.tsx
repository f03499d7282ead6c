import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { KitField, KitInput, KitModal, KitRow, KitSelect } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { CREATE_LIBRARY, UPDATE_LIBRARY, type DeskBook } from '../api/libraryOperations';
import { LIBRARY_CATEGORIES, copiesOrOne } from '../utils/libraryRules';

/** Adds a title to the server's catalogue, or edits one. */
export function StaffBookDialog({
  book,
  schoolId,
  onClose,
  onSaved,
}: {
  book: DeskBook | null;
  schoolId: string | undefined;
  onClose: () => void;
  onSaved: () => unknown;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [form, setForm] = useState({
    title: book?.title ?? '',
    author: book?.author ?? '',
    isbn: book?.isbn ?? '',
    category: book?.category ?? 'OTHER',
    copies: String(book?.totalCopies ?? 1),
  });
  const [saving, setSaving] = useState(false);
  const set = (field: keyof typeof form) => (value: string) => setForm((f) => ({ ...f, [field]: value }));

  const save = async () => {
    const fields = {
      title: form.title.trim(),
      author: form.author.trim(),
      isbn: form.isbn.trim(),
      category: form.category,
      totalCopies: copiesOrOne(form.copies),
    };
    setSaving(true);
    const done = book
      ? await run(
          client.mutate({ mutation: UPDATE_LIBRARY, variables: { input: { id: book.id, ...fields } } }),
          'Book updated',
        )
      : await run(
          client.mutate({ mutation: CREATE_LIBRARY, variables: { input: { school: schoolId, ...fields } } }),
          'Book added',
        );
    setSaving(false);
    if (!done) return;
    onClose();
    onSaved();
  };

  return (
    <KitModal
      title={book ? 'Edit book' : 'Add a book'}
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={form.title.trim() !== ''}
    >
      <KitField label="Title">
        <KitInput value={form.title} onChange={(e) => set('title')(e.target.value)} />
      </KitField>
      <KitRow>
        <KitField label="Author">
          <KitInput value={form.author} onChange={(e) => set('author')(e.target.value)} />
        </KitField>
        <KitField label="ISBN">
          <KitInput value={form.isbn} onChange={(e) => set('isbn')(e.target.value)} />
        </KitField>
      </KitRow>
      <KitRow>
        <KitField label="Category">
          <KitSelect
            options={LIBRARY_CATEGORIES}
            value={form.category}
            onChange={(e) => set('category')(e.target.value)}
          />
        </KitField>
        <KitField label="Copies">
          <KitInput type="number" min={1} value={form.copies} onChange={(e) => set('copies')(e.target.value)} />
        </KitField>
      </KitRow>
    </KitModal>
  );
}
