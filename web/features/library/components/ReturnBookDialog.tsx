import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import type { OperationAnswer } from '@/core/ui/compact/kitHelpers';
import { KitField, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import { RETURN_BOOK } from '../api/libraryOperations';
import {
  RETURN_CONDITIONS,
  RETURN_CONDITION_LABELS,
  libraryDate,
  type BookLoan,
  type LibraryBook,
} from '../utils/libraryRules';
import { LibraryModal } from './LibraryModal';
import styles from './AdminLibraryCatalog.module.css';

export interface ReturnBookDialogProps {
  book: LibraryBook;
  loan: BookLoan;
  /** The borrower as the catalogue names them: name, code and kind. */
  borrower: { name: string; code: string; kind: string };
  onClose: () => void;
  /** Sends the return; answers whether it was recorded. */
  onReturn: (send: () => Promise<OperationAnswer<unknown>>, lost: boolean) => Promise<boolean>;
}

/** Takes a copy back, in the condition it came back in, or marks it lost. */
export function ReturnBookDialog({ book, loan, borrower, onClose, onReturn }: ReturnBookDialogProps) {
  const client = useApolloClient();
  const [condition, setCondition] = useState('GOOD');
  const [notes, setNotes] = useState('');
  const [saving, setSaving] = useState(false);
  const lost = condition === 'LOST';

  const confirm = async () => {
    setSaving(true);
    const trimmed = notes.trim();
    const done = await onReturn(
      () =>
        client.mutate({
          mutation: RETURN_BOOK,
          variables: { input: { id: loan.id, conditionOnReturn: condition, ...(trimmed ? { notes: trimmed } : {}) } },
          errorPolicy: 'all',
        }),
      lost,
    );
    setSaving(false);
    if (done) onClose();
  };

  return (
    <LibraryModal
      title={`Return "${book.title}"`}
      onClose={onClose}
      onAct={() => void confirm()}
      actionLabel={lost ? 'Mark as lost' : 'Confirm return'}
      busy={saving}
      canAct
    >
      <dl className={styles.details}>
        <dt>Returned by</dt>
        <dd>
          {borrower.name} {borrower.code && <span className={styles.hint}>{borrower.code}</span>} · {borrower.kind}
        </dd>
        <dt>Borrowed</dt>
        <dd>{libraryDate(loan.dateBorrowed)}</dd>
        <dt>Due</dt>
        <dd>
          {libraryDate(loan.dueDate)} {loan.status === 'OVERDUE' && <span className={styles.tag}>Overdue</span>}
        </dd>
      </dl>
      <KitField label="Condition">
        <KitSelect
          options={RETURN_CONDITIONS.map((c) => [c, RETURN_CONDITION_LABELS[c]] as const)}
          value={condition}
          onChange={(e) => setCondition(e.target.value)}
        />
      </KitField>
      <KitField label="Notes">
        <KitTextArea placeholder="Optional" value={notes} onChange={(e) => setNotes(e.target.value)} />
      </KitField>
    </LibraryModal>
  );
}
