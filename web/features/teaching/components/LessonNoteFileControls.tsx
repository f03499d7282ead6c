import { useLessonNoteFileCopy } from '../hooks/useLessonNoteFileCopy';
import type { LessonNote } from '../types';
import { attachmentKindLabel, attachmentOf } from '../utils/lessonNotes';
import styles from './CurriculumReview.module.css';
import { FileCopyControls } from './FileCopyControls';

/** The attachment buttons of a note under review: open the file, or keep a copy on this computer. */
export function LessonNoteFileControls({ note }: { note: LessonNote }) {
  const attachment = attachmentOf(note);
  const copy = useLessonNoteFileCopy(note.id, attachment?.url);
  if (!attachment) return null;
  const name = attachment.fileName ? `: ${attachment.fileName}` : '';
  return (
    <FileCopyControls
      copy={copy}
      openText={`Open ${attachmentKindLabel(attachment)} file${name}`}
      rowClassName={styles.file}
      errorClassName={styles.error}
    />
  );
}
