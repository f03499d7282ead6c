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
    <div className={styles.overlay} onClick={onClose} data-testid="exam-timetable-overlay">
      <div
        className={styles.dialog}
        role="dialog"
        aria-modal="true"
        aria-label={heading}
        onClick={(event) => event.stopPropagation()}
      >
        <div className={styles.dialogHead}>
          <h2>{heading}</h2>
          <button type="button" className={styles.close} aria-label="Close" onClick={onClose}>
            ×
          </button>
        </div>
        <ExamTimetableView examId={examId} />
      </div>
    </div>
  );
}
