import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { KitField, KitModal, KitSelect, KitTextArea, kitStyles } from '@/core/ui/compact/kit';
import { formatDate, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { RETURN_BOOK, type DeskLoan } from '../api/libraryOperations';
import { RETURN_CONDITIONS, personName } from '../utils/libraryRules';

/** Takes a loaned copy back at the desk, with its condition. */
export function StaffReturnDialog({
  loan,
  onClose,
  onSaved,
}: {
  loan: DeskLoan;
  onClose: () => void;
  onSaved: () => unknown;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [condition, setCondition] = useState('GOOD');
  const [notes, setNotes] = useState('');
  const [saving, setSaving] = useState(false);

  const giveBack = async () => {
    const trimmed = notes.trim();
    setSaving(true);
    const done = await run(
      client.mutate({
        mutation: RETURN_BOOK,
        variables: { input: { id: loan.id, conditionOnReturn: condition, ...(trimmed ? { notes: trimmed } : {}) } },
      }),
      'Book returned',
    );
    setSaving(false);
    if (!done) return;
    onClose();
    onSaved();
  };

  return (
    <KitModal
      title={`Return "${loan.book?.title || 'book'}"`}
      onClose={onClose}
      onSave={() => void giveBack()}
      saving={saving}
      saveLabel="Return"
    >
      <p className={kitStyles.hint}>
        {`Borrowed by ${personName(loan.borrower, '')} on ${formatDate(loan.dateBorrowed)}, due ${formatDate(loan.dueDate)}.`}
      </p>
      <KitField label="Condition">
        <KitSelect options={RETURN_CONDITIONS} value={condition} onChange={(e) => setCondition(e.target.value)} />
      </KitField>
      <KitField label="Notes">
        <KitTextArea value={notes} onChange={(e) => setNotes(e.target.value)} />
      </KitField>
    </KitModal>
  );
}
