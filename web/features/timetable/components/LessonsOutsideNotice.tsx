import { outsideHeading, outsideLessonText, type OutsideGroup } from '../utils/availabilityEditor';
import styles from './Availability.module.css';

/** The lessons on approved timetables that the (new) times leave outside. */
export function LessonsOutsideNotice({ groups, saved }: { groups: readonly OutsideGroup[]; saved: boolean }) {
  const total = groups.reduce((sum, group) => sum + group.lessons.length, 0);
  if (total === 0) return null;
  const several = groups.filter((group) => group.lessons.length > 0).length > 1;
  return (
    <section className={styles.warning} aria-label="Lessons outside">
      <strong>{outsideHeading(total, saved)}</strong>
      <p className={styles.note}>
        {saved
          ? "Their class teachers are told. Those timetables can't be submitted again until the lessons get another teacher or time."
          : "If you save, their class teachers are told, and those timetables can't be submitted again until the lessons move."}
      </p>
      <ul className={styles.list}>
        {groups.flatMap((group) =>
          group.lessons.map((lesson) => (
            <li key={`${group.teacherId}:${lesson.key}`}>
              {several && <strong>{group.name}: </strong>}
              <strong>{lesson.classLabel ?? 'A class'}</strong>
              {outsideLessonText(lesson)}
            </li>
          )),
        )}
      </ul>
    </section>
  );
}
