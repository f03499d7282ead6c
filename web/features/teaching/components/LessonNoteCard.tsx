import { KitBadge } from '@/core/ui/compact/kit';
import type { LocalLessonNote } from '../types';
import { attachmentOf, htmlToSnippet, isFlagged, lessonNoteLabel } from '../utils/lessonNotes';
import styles from './LessonNotes.module.css';

/** One note of the list: its label, its file and flag tags, and a line of its text. */
export function LessonNoteCard({ note, onOpen }: { note: LocalLessonNote; onOpen: (note: LocalLessonNote) => void }) {
  const attachment = attachmentOf(note);
  const flagged = isFlagged(note);
  const snippet =
    htmlToSnippet(note.content) || (attachment ? attachment.fileName || 'Attached file' : 'No notes written yet');
  return (
    <button
      type="button"
      className={[styles.card, flagged ? styles.flaggedCard : ''].filter(Boolean).join(' ')}
      data-flagged={flagged || undefined}
      onClick={() => onOpen(note)}
    >
      <span className={styles.cardHead}>
        {lessonNoteLabel(note)}
        {attachment && <KitBadge>{attachment.kind === 'PDF' ? 'PDF file' : 'Word file'}</KitBadge>}
        {flagged && <KitBadge tone="bad">Flagged</KitBadge>}
      </span>
      <span className={styles.snippet}>{snippet}</span>
    </button>
  );
}
