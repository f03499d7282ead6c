import { KitButton, KitModal } from '@/core/ui/compact/kit';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import type { LessonNote } from '../types';
import { isApproved, sectionName } from '../utils/lessonNoteReview';
import { htmlToSnippet, lessonNoteLabel } from '../utils/lessonNotes';
import styles from './CurriculumReview.module.css';
import { LessonNoteFileControls } from './LessonNoteFileControls';

/** The reading dialog of a note under review, with its file, its text and the review actions. */
export function LessonNoteReader({
  note,
  busy,
  onClose,
  onApprove,
  onSendBack,
}: {
  note: LessonNote;
  busy: boolean;
  onClose: () => void;
  onApprove: (note: LessonNote) => void;
  onSendBack: (note: LessonNote) => void;
}) {
  return (
    <KitModal
      label="Lesson note"
      onClose={onClose}
      title={
        <>
          {lessonNoteLabel(note)} · {note.subject?.name ?? ''}
          <div className={styles.muted}>{sectionName(note)}</div>
        </>
      }
      footer={
        <>
          {note.reviewStatus !== 'RETURNED' && (
            <KitButton kind="ghost" disabled={busy} onClick={() => onSendBack(note)}>
              Send back
            </KitButton>
          )}
          {!isApproved(note) && (
            <KitButton disabled={busy} onClick={() => onApprove(note)}>
              Approve
            </KitButton>
          )}
          <KitButton kind="ghost" onClick={onClose}>
            Close
          </KitButton>
        </>
      }
    >
      <LessonNoteFileControls note={note} />
      {htmlToSnippet(note.content) ? (
        <RenderHTML text={note.content} />
      ) : (
        <p className={styles.muted}>No text in this note. Open the file to read it.</p>
      )}
    </KitModal>
  );
}
