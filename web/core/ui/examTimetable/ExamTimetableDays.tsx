/**
 * An exam's timetable day by day, as the school server lays it out: each day's label and subjects,
 * then each paper with its time, subjects, classes and time allowed. The exam page and the
 * administrator's home show it beside their publishing buttons.
 */
import type { ExamTimetable, ExamTimetablePaper, ExamTimetableSubject } from './examTimetable';
import styles from './ExamTimetableDays.module.css';

export type { ExamTimetable, ExamTimetableDay, ExamTimetablePaper, ExamTimetableSubject } from './examTimetable';

const names = (subjects: ExamTimetableSubject[] | null | undefined) =>
  (subjects ?? [])
    .map((subject) => subject.name ?? '')
    .filter(Boolean)
    .join(', ');

/** "09:00 – 10:30", the start alone without an end, "Time not set" without a start. */
export function paperTimeText(paper: Pick<ExamTimetablePaper, 'startLabel' | 'endLabel'>): string {
  if (!paper.startLabel) return 'Time not set';
  return paper.endLabel ? `${paper.startLabel} – ${paper.endLabel}` : paper.startLabel;
}

/** The classes, then the time allowed: "JSS 1, JSS 2 · 90 min". */
export function paperDetailText(paper: Pick<ExamTimetablePaper, 'classes' | 'timeAllowed'>): string {
  const classes = (paper.classes ?? []).join(', ');
  const time = paper.timeAllowed !== null && paper.timeAllowed !== undefined ? `${paper.timeAllowed} min` : '';
  return [classes, time].filter(Boolean).join(' · ');
}

export function ExamTimetableDays({ timetable }: { timetable: ExamTimetable | null | undefined }) {
  const days = timetable?.days ?? [];
  if (days.length === 0) return <p className={styles.empty}>No papers yet.</p>;
  return (
    <ol className={styles.days} aria-label="Exam timetable">
      {days.map((day) => {
        const subjects = names(day.subjects);
        return (
          <li key={day.date} className={styles.day}>
            <div className={styles.dayHead}>
              <strong>{day.label || day.date}</strong>
              {subjects && <span className={styles.muted}>{subjects}</span>}
            </div>
            <ul className={styles.papers}>
              {(day.papers ?? []).map((paper) => {
                const detail = paperDetailText(paper);
                return (
                  <li key={paper.id} className={styles.paper} data-testid="timetable-paper">
                    <div className={styles.paperHead}>
                      <span>{paper.name}</span>
                      <span className={styles.time}>{paperTimeText(paper)}</span>
                    </div>
                    <span className={styles.muted}>{names(paper.subjects) || 'No subjects yet'}</span>
                    {detail && <span className={styles.muted}>{detail}</span>}
                  </li>
                );
              })}
            </ul>
          </li>
        );
      })}
    </ol>
  );
}
