import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import type { LessonNote } from '../types';
import { isApproved, sectionName } from '../utils/lessonNoteReview';
import { attachmentOf, htmlToSnippet, lessonNoteLabel, openFlagOf, reviewLabel } from '../utils/lessonNotes';
import styles from './CurriculumReview.module.css';
import { LessonNoteFileControls } from './LessonNoteFileControls';

export interface NoteActions {
  /** Any flag, dismissal, approval or send-back is running: every row's buttons wait. */
  busy: boolean;
  onToggle: (id: string) => void;
  onRead: (note: LessonNote) => void;
  onApprove: (note: LessonNote) => void;
  onSendBack: (note: LessonNote) => void;
  onFlag: (note: LessonNote) => void;
  onDismissFlag: (note: LessonNote, flagId: string) => void;
}

/** One note of the review list: what it is, its file, a line of its text, its open flag and the actions. */
export function AdminLessonNoteRow({
  note,
  selected,
  actions,
}: {
  note: LessonNote;
  selected: boolean;
  actions: NoteActions;
}) {
  const snippet = htmlToSnippet(note.content);
  const flag = openFlagOf(note);
  const returned = note.reviewStatus === 'RETURNED';
  const { busy } = actions;
  return (
    <article
      className={[styles.row, note.hasOpenFlag ? styles.rowFlagged : ''].filter(Boolean).join(' ')}
      aria-label={`${lessonNoteLabel(note)} · ${note.subject?.name ?? ''} · ${sectionName(note)}`}
    >
      <div className={styles.rowHead}>
        {!isApproved(note) && (
          <input
            type="checkbox"
            aria-label="Select this note"
            checked={selected}
            disabled={busy}
            onChange={() => actions.onToggle(note.id)}
          />
        )}
        <span>
          {lessonNoteLabel(note)} · {note.subject?.name ?? ''}
        </span>
        {note.hasOpenFlag && <KitBadge tone="bad">Flagged</KitBadge>}
        <KitBadge tone={returned ? 'bad' : isApproved(note) ? 'ok' : 'muted'}>
          {reviewLabel(note.reviewStatus)}
        </KitBadge>
      </div>
      <div className={styles.muted}>
        {sectionName(note)} · Updated {formatDate(note.updatedAt)}
        {returned && note.reviewNote && ` · Sent back: ${note.reviewNote}`}
      </div>
      <LessonNoteFileControls note={note} />
      {snippet ? (
        <button
          type="button"
          className={styles.snippet}
          title="Read the whole note"
          onClick={() => actions.onRead(note)}
        >
          {snippet}
        </button>
      ) : (
        !attachmentOf(note) && <span className={styles.muted}>No content written yet</span>
      )}
      {flag && <div className={styles.flagText}>Open flag: {flag.comment}</div>}
      <div className={styles.actions}>
        {snippet && (
          <KitButton kind="ghost" disabled={busy} onClick={() => actions.onRead(note)}>
            Read note
          </KitButton>
        )}
        {!isApproved(note) && (
          <KitButton disabled={busy} onClick={() => actions.onApprove(note)}>
            Approve
          </KitButton>
        )}
        {!returned && (
          <KitButton kind="ghost" disabled={busy} onClick={() => actions.onSendBack(note)}>
            Send back
          </KitButton>
        )}
        {flag ? (
          <KitButton kind="ghost" disabled={busy} onClick={() => actions.onDismissFlag(note, flag.id)}>
            Dismiss Flag
          </KitButton>
        ) : (
          <KitButton kind="danger" disabled={busy} onClick={() => actions.onFlag(note)}>
            Flag
          </KitButton>
        )}
      </div>
    </article>
  );
}
