import { useState } from 'react';
import { KitButton, KitField, KitInput, KitModal, KitTextArea } from '@/core/ui/compact/kit';
import styles from './CurriculumReview.module.css';

/** Whether a revision request may be sent: a whole week from 1 to the last, and a comment. */
export function canSendRevision(week: string, comment: string, totalWeeks: number): boolean {
  const n = Number(week);
  return week.trim() !== '' && Number.isInteger(n) && n >= 1 && n <= totalWeeks && comment.trim() !== '';
}

/** Asks which week to send back and why; what was typed stays when sending fails. */
export function RequestRevisionDialog({
  initialWeek,
  totalWeeks,
  sending,
  onSend,
  onClose,
}: {
  initialWeek: number | null;
  totalWeeks: number;
  sending: boolean;
  /** Rejects when the request failed. */
  onSend: (request: { week: number; comment: string }) => Promise<void>;
  onClose: () => void;
}) {
  const [week, setWeek] = useState(String(initialWeek ?? 1));
  const [comment, setComment] = useState('');
  const ready = canSendRevision(week, comment, totalWeeks) && !sending;
  return (
    <KitModal
      label="Request Revision"
      title="Request Revision"
      onClose={onClose}
      footer={
        <>
          <KitButton kind="ghost" onClick={onClose}>
            Cancel
          </KitButton>
          <KitButton
            disabled={!ready}
            onClick={() => void onSend({ week: Number(week), comment: comment.trim() }).catch(() => undefined)}
          >
            {sending ? 'Sending…' : 'Send Request'}
          </KitButton>
        </>
      }
    >
      <p className={styles.note}>
        The flagged week will be re-opened for editing. Co-authors will need to address your note and re-sign-off before
        the scheme comes back for approval.
      </p>
      <KitField label="Week">
        <KitInput
          type="number"
          min={1}
          max={totalWeeks}
          step={1}
          value={week}
          onChange={(event) => setWeek(event.target.value)}
        />
      </KitField>
      <KitField label="Comment">
        <KitTextArea
          required
          autoFocus
          placeholder="What needs to change in this week?"
          value={comment}
          onChange={(event) => setComment(event.target.value)}
        />
      </KitField>
    </KitModal>
  );
}
