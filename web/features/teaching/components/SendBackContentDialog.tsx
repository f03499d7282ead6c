import { useState } from 'react';
import { KitButton, KitField, KitModal, KitTextArea } from '@/core/ui/compact/kit';
import type { LearningContent } from '../utils/learningContent';

/**
 * Asks what the author should change. `onSend` answers whether the send-back went through: the
 * dialog closes only then, so a failure keeps the typed note.
 */
export function SendBackContentDialog({
  content,
  onSend,
  onClose,
  sending,
}: {
  content: Pick<LearningContent, 'title'>;
  onSend: (note: string) => Promise<boolean>;
  onClose: () => void;
  sending: boolean;
}) {
  const [note, setNote] = useState('');
  const send = async () => {
    if (await onSend(note.trim())) onClose();
  };
  return (
    <KitModal
      title={`Send back “${content.title}”`}
      onClose={onClose}
      footer={
        <>
          <KitButton kind="ghost" onClick={onClose}>
            Cancel
          </KitButton>
          <KitButton disabled={!note.trim() || sending} onClick={() => void send()}>
            Send back
          </KitButton>
        </>
      }
    >
      <KitField label="Tell the author what to change">
        <KitTextArea
          rows={4}
          autoFocus
          value={note}
          placeholder="e.g. Add a picture and check the spelling in paragraph 2"
          onChange={(e) => setNote(e.target.value)}
        />
      </KitField>
    </KitModal>
  );
}
