import { useState } from 'react';
import { KitField, KitInput, KitModal } from '@/core/ui/compact/kit';
import { titleCase } from '@/core/format/textCase';
import type { QuestionSetRow } from '../utils/questionSet';

/** Asks the reason for disapproving one set or a selection; a blank reason cannot be sent. */
export function DisapproveDialog({
  sets,
  selection,
  busy,
  onClose,
  onDisapprove,
}: {
  sets: readonly QuestionSetRow[];
  /** The sets are the list's selection rather than one row. */
  selection: boolean;
  busy: boolean;
  onClose: () => void;
  onDisapprove: (reason: string) => void;
}) {
  const [reason, setReason] = useState('');
  const many = selection;
  const one = sets[0];
  return (
    <KitModal
      title={many ? `Disapprove ${sets.length} Questions` : 'Disapprove Question'}
      onClose={onClose}
      onSave={() => {
        const given = reason;
        setReason('');
        onDisapprove(given);
      }}
      saving={busy}
      saveLabel={many ? `Disapprove ${sets.length}` : 'Disapprove'}
      canSave={reason.trim() !== '' && !busy}
    >
      <p>
        {many
          ? `This reason will be applied to all ${sets.length} selected questions.`
          : `${titleCase(one?.subject?.name ?? '', true)} · ${titleCase(one?.paper ?? '')}`}
      </p>
      <KitField label="Enter a reason">
        <KitInput autoFocus value={reason} onChange={(event) => setReason(event.target.value)} />
      </KitField>
    </KitModal>
  );
}
