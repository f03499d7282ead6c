import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { KitField, KitInput, KitModal, PersonPicker, type PickedPerson } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { BORROW_BOOK, type DeskBook } from '../api/libraryOperations';
import { defaultDeskDueDate, dueDateInstant } from '../utils/libraryRules';

/** Lends a copy to a student or staff member found on the server. */
export function LendBookDialog({
  book,
  onClose,
  onSaved,
}: {
  book: DeskBook;
  onClose: () => void;
  onSaved: () => unknown;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [person, setPerson] = useState<PickedPerson | null>(null);
  const [due, setDue] = useState(defaultDeskDueDate());
  const [saving, setSaving] = useState(false);
  const dueDate = dueDateInstant(due);

  const lend = async () => {
    if (!person || !dueDate) return;
    setSaving(true);
    const done = await run(
      client.mutate({
        mutation: BORROW_BOOK,
        variables: { input: { book: book.id, borrower: { id: person.id, model: person.kind }, dueDate } },
      }),
      'Book lent',
    );
    setSaving(false);
    if (!done) return;
    onClose();
    onSaved();
  };

  return (
    <KitModal
      title={`Lend "${book.title}"`}
      onClose={onClose}
      onSave={() => void lend()}
      saving={saving}
      saveLabel="Lend"
      canSave={Boolean(person && dueDate)}
    >
      <KitField label="Borrower">
        <PersonPicker value={person} onChange={(picked) => setPerson(picked ?? null)} />
      </KitField>
      <KitField label="Due back">
        <KitInput type="date" value={due} onChange={(e) => setDue(e.target.value)} />
      </KitField>
    </KitModal>
  );
}
