/**
 * How the student form shows what is still missing after a refused save: a note beside each field,
 * and a summary naming every field above the button. Both go as soon as the field is right.
 */
import type { FieldProblem } from '../utils/studentForm';
import styles from './StudentForm.module.css';

/** What a field still needs, beside it, once a save was tried; gone as soon as the field is right. */
export function FieldNote({ problem }: { problem: FieldProblem | undefined }) {
  if (!problem) return null;
  return (
    <p className={styles.problem} id={`student-problem-${problem.field}`}>
      {problem.need}
    </p>
  );
}

/** Every field still wanting, by name, kept under the form until the last one is right. */
export function ProblemSummary({ problems }: { problems: readonly FieldProblem[] }) {
  return (
    <div role="alert" className={styles.summary}>
      <p>Not saved yet. Still needed:</p>
      <ul>
        {problems.map((problem) => (
          <li key={problem.field}>
            <strong>{problem.label}</strong>: {problem.need}
          </li>
        ))}
      </ul>
    </div>
  );
}
