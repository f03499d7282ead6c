/**
 * The subjects a student form has chosen, with the button that opens the subject picker and, after a
 * refused save, how many more are needed beside how many are chosen so far.
 */
import { titleCase } from '@/core/format/textCase';
import { Button } from '@/core/ui/kit/Button';
import type { SubjectOption } from './SubjectPicker';
import type { FieldProblem } from '../utils/studentForm';
import styles from './StudentForm.module.css';

export interface SelectedSubjectsProps {
  subjects: readonly SubjectOption[];
  /** The ids chosen, which may name subjects the lists no longer hold. */
  chosenCount: number;
  /** Shown only once a save was tried. */
  problem: FieldProblem | undefined;
  onEdit: () => void;
}

export function SelectedSubjects({ subjects, chosenCount, problem, onEdit }: SelectedSubjectsProps) {
  return (
    <div className={styles.subjects}>
      <h3>Selected subjects</h3>
      <ul>
        {subjects.map((s) => (
          <li key={s.id}>{titleCase(String(s.name ?? ''))}</li>
        ))}
      </ul>
      <Button onClick={onEdit}>{chosenCount > 0 ? 'Edit subjects' : 'Add subjects'}</Button>
      {problem && (
        <p className={styles.problem} id="student-problem-subjects">
          {`${problem.need} ${chosenCount} chosen so far.`}
        </p>
      )}
    </div>
  );
}
