import { KitDialog } from '@/core/ui/compact/kit';
import { ExamTimetableView } from './ExamTimetableView';
import styles from './Upcoming.module.css';

export interface ExamTimetableDialogProps {
  examId: string;
  title: string | null;
  onClose: () => void;
}

/** The timetable of one exam over the whole window; a click outside closes it. */
export function ExamTimetableDialog({ examId, title, onClose }: ExamTimetableDialogProps) {
  const heading = title || 'Exam timetable';
  return (
    <KitDialog
      className={styles.dialog}
      backdropClassName={styles.overlay}
      label={heading}
      onClose={onClose}
      outsideCloses
    >
      <div className={styles.dialogHead}>
        <h2>{heading}</h2>
        <button type="button" className={styles.close} aria-label="Close" onClick={onClose}>
          ×
        </button>
      </div>
      <ExamTimetableView examId={examId} />
    </KitDialog>
  );
}
