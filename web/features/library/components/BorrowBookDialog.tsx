import { useApolloClient } from '@apollo/client';
import { useMemo, useState } from 'react';
import type { OperationAnswer } from '@/core/ui/compact/kitHelpers';
import { KitButton, KitField, KitInput, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import { BORROW_BOOK } from '../api/libraryOperations';
import {
  defaultDueDate,
  dueDateInstant,
  searchBorrowers,
  type BorrowerModel,
  type LibraryBook,
  type LibraryPerson,
} from '../utils/libraryRules';
import { LibraryModal } from './LibraryModal';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

const KIND_WORD: Record<BorrowerModel, string> = { STUDENT: 'student', STAFF: 'staff member' };

export interface BorrowBookDialogProps {
  book: LibraryBook;
  directory: readonly LibraryPerson[];
  onClose: () => void;
  /** Sends the loan; answers whether it was recorded. */
  onLend: (send: () => Promise<OperationAnswer<unknown>>) => Promise<boolean>;
}

/** Lends a copy to a student or staff member found in this computer's records. */
export function BorrowBookDialog({ book, directory, onClose, onLend }: BorrowBookDialogProps) {
  const client = useApolloClient();
  const [model, setModel] = useState<BorrowerModel>('STUDENT');
  const [text, setText] = useState('');
  const [person, setPerson] = useState<LibraryPerson | null>(null);
  const [due, setDue] = useState(defaultDueDate());
  const [saving, setSaving] = useState(false);
  const matches = useMemo(() => searchBorrowers(directory, model, text), [directory, model, text]);

  const confirm = async () => {
    const dueDate = dueDateInstant(due);
    if (!person || !dueDate) return;
    setSaving(true);
    const done = await onLend(() =>
      client.mutate({
        mutation: BORROW_BOOK,
        variables: { input: { book: book.id, borrower: { id: person.id, model: person.model }, dueDate } },
        errorPolicy: 'all',
      }),
    );
    setSaving(false);
    if (done) onClose();
  };

  return (
    <LibraryModal
      title={`Borrow "${book.title}"`}
      onClose={onClose}
      onAct={() => void confirm()}
      actionLabel="Confirm loan"
      busy={saving}
      canAct={Boolean(person && dueDateInstant(due))}
    >
      <KitField label="Borrower type">
        <KitSelect
          options={[
            ['STUDENT', 'Student'],
            ['STAFF', 'Staff'],
          ]}
          value={model}
          onChange={(e) => {
            setModel(e.target.value as BorrowerModel);
            setPerson(null);
            setText('');
          }}
        />
      </KitField>
      <KitField label="Borrower">
        {person ? (
          <div className={kitStyles.picked}>
            <strong>{person.name}</strong> <span className={kitStyles.hint}>{person.code}</span>{' '}
            <KitButton kind="ghost" onClick={() => setPerson(null)}>
              Change
            </KitButton>
          </div>
        ) : (
          <div>
            <KitInput
              value={text}
              placeholder={`Search a ${KIND_WORD[model]} by name or ID…`}
              onChange={(e) => setText(e.target.value)}
            />
            {text.trim() && (
              <div className={kitStyles.results}>
                {matches.length > 0 ? (
                  matches.map((match) => (
                    <button key={match.id} type="button" className={kitStyles.result} onClick={() => setPerson(match)}>
                      <strong>{match.name}</strong> {match.code}
                    </button>
                  ))
                ) : (
                  <EmptyState>{`No ${KIND_WORD[model]} matches "${text.trim()}".`}</EmptyState>
                )}
              </div>
            )}
          </div>
        )}
      </KitField>
      <KitField label="Due date">
        <KitInput type="date" value={due} onChange={(e) => setDue(e.target.value)} />
      </KitField>
    </LibraryModal>
  );
}
