import { useState } from 'react';
import { KitButton, KitField, KitModal, KitTextArea } from '@/core/ui/compact/kit';
import type { LessonNote } from '../types';
import { sectionName } from '../utils/lessonNoteReview';
import { lessonNoteLabel } from '../utils/lessonNotes';
import styles from './CurriculumReview.module.css';

export interface CommentUse {
  verb: string;
  help: string;
  question: string;
  submitLabel: string;
  busyLabel: string;
}

export const FLAG_USE: CommentUse = {
  verb: 'Flag',
  help: "The teacher will get a notification with your comment. They can edit the note and either of you can clear the flag once it's been addressed.",
  question: "What's off about this note?",
  submitLabel: 'Flag Note',
  busyLabel: 'Flagging…',
};

export const SEND_BACK_USE: CommentUse = {
  verb: 'Send back',
  help: "The teacher is told your reason. Students won't see the note until the teacher changes it and you approve it.",
  question: 'What should the teacher change?',
  submitLabel: 'Send back',
  busyLabel: 'Sending…',
};

/**
 * Asks for a comment on a note (a flag, or the reason for sending it back) and hands over the note
 * id and the trimmed text. What was typed stays when the submission fails.
 */
export function LessonNoteCommentDialog({
  note,
  use,
  onSubmit,
  onClose,
}: {
  note: LessonNote;
  use: CommentUse;
  /** Resolves once handled; a rejection keeps the dialog open. */
  onSubmit: (id: string, text: string) => Promise<void>;
  onClose: () => void;
}) {
  const [text, setText] = useState('');
  const [submitting, setSubmitting] = useState(false);
  const trimmed = text.trim();
  const submit = async () => {
    setSubmitting(true);
    try {
      await onSubmit(note.id, trimmed);
    } catch {
      // The caller has shown why; the dialog keeps what was typed.
    } finally {
      setSubmitting(false);
    }
  };
  return (
    <KitModal
      label={use.verb}
      onClose={onClose}
      title={`${use.verb} ${sectionName(note)} · ${lessonNoteLabel(note)}`}
      footer={
        <>
          <KitButton kind="ghost" onClick={onClose}>
            Cancel
          </KitButton>
          <KitButton disabled={!trimmed || submitting} onClick={() => void submit()}>
            {submitting ? use.busyLabel : use.submitLabel}
          </KitButton>
        </>
      }
    >
      <p className={styles.note}>{use.help}</p>
      <KitField label={use.question}>
        <KitTextArea
          placeholder="Describe the issue…"
          autoFocus
          value={text}
          onChange={(event) => setText(event.target.value)}
        />
      </KitField>
    </KitModal>
  );
}
