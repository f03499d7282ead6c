import { useState } from 'react';
import { KitField, KitModal, KitTextArea } from '@/core/ui/compact/kit';

export const NOTE_MAX = 1000;

interface DismissAlertDialogProps {
  title: string;
  saving: boolean;
  onClose: () => void;
  /** Gets the trimmed note, or null when it is blank. */
  onDismiss: (note: string | null) => void;
}

export function DismissAlertDialog({ title, saving, onClose, onDismiss }: DismissAlertDialogProps) {
  const [note, setNote] = useState('');
  return (
    <KitModal
      title="Dismiss this alert?"
      saveLabel="Dismiss"
      saving={saving}
      onClose={onClose}
      onSave={() => onDismiss(note.trim() || null)}
    >
      <p>&quot;{title}&quot; will be hidden for the rest of the term. It comes back only if it gets more serious.</p>
      <KitField label="Why (optional)" hint="For example: known reason, already dealt with.">
        <KitTextArea value={note} maxLength={NOTE_MAX} onChange={(event) => setNote(event.target.value)} />
      </KitField>
    </KitModal>
  );
}
