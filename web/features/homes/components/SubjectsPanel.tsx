import { classNameOf, subjectNameOf } from '../utils/teacherHome';
import { HomePanel } from './HomePanel';
import styles from './StaffHome.module.css';

type AnyRecord = Record<string, unknown>;

/** "Subjects": each subject the teacher takes with the names of its classes. */
export function SubjectsPanel({
  subjects,
  classes,
}: {
  subjects: readonly AnyRecord[];
  classes: readonly AnyRecord[];
}) {
  return (
    <HomePanel title="Subjects">
      {subjects.length === 0 ? (
        <p className={styles.muted}>No subjects assigned</p>
      ) : (
        <ul className={styles.rows}>
          {subjects.map((entry, i) => (
            <li key={String(entry.id ?? i)} className={styles.row}>
              <span className={styles.rowMain}>
                <strong>{subjectNameOf(entry)}</strong>
                <span className={styles.muted}>
                  {(Array.isArray(entry.classes) ? entry.classes : []).map((c) => classNameOf(c, classes)).join(' · ')}
                </span>
              </span>
            </li>
          ))}
        </ul>
      )}
    </HomePanel>
  );
}
