import type { LocalLessonNote } from '../types';
import { isFlagged, lessonNoteLabel, openFlagOf } from '../utils/lessonNotes';
import styles from './LessonNotes.module.css';

/** The notes the administrator flagged, each opening its note. */
export function LessonNoteFlagBanner({
  notes,
  onOpenNote,
}: {
  notes: readonly LocalLessonNote[];
  onOpenNote: (note: LocalLessonNote) => void;
}) {
  const flagged = notes.filter(isFlagged);
  if (flagged.length === 0) return null;
  return (
    <section className={styles.banner} aria-label="Admin flagged">
      <div className={styles.bannerTitle}>
        <span>Admin flagged</span>
        <span>{flagged.length === 1 ? '1 note' : `${flagged.length} notes`}</span>
      </div>
      {flagged.map((note) => (
        <button key={note.id} type="button" className={styles.bannerEntry} onClick={() => onOpenNote(note)}>
          {lessonNoteLabel(note)}: {openFlagOf(note)?.comment ?? ''}
        </button>
      ))}
    </section>
  );
}
