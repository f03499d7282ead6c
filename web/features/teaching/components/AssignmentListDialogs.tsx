import { useState, type ReactNode } from 'react';
import { KitButton, KitDialog, kitStyles } from '@/core/ui/compact/kit';
import type { Assignment, RosterStudent } from '../types';
import { gradeMapOf, maxScoreOf, shortDate, studentIdOf } from '../utils/assignments';
import { entriesOf, scoresProblem, submissionFigures, type NewEntry } from '../utils/teacherAssignments';
import styles from './Assignments.module.css';

/** A dialog that a click outside it, "×" or the given buttons close. */
function Dialog({
  label,
  title,
  onClose,
  closable = true,
  children,
  foot,
}: {
  label: string;
  title: ReactNode;
  onClose: () => void;
  closable?: boolean;
  children: ReactNode;
  foot: ReactNode;
}) {
  const close = () => {
    if (closable) onClose();
  };
  return (
    <KitDialog label={label} onClose={close} outsideCloses>
      <div className={styles.header}>
        <h2 className={kitStyles.modalTitle}>{title}</h2>
        <KitButton kind="ghost" aria-label="Close" onClick={close}>
          ×
        </KitButton>
      </div>
      <div className={kitStyles.modalBody}>{children}</div>
      <div className={kitStyles.modalFoot}>{foot}</div>
    </KitDialog>
  );
}

const nameOf = (s: RosterStudent) => [s.firstName, s.lastName].filter(Boolean).join(' ');

export interface AssignmentGradesModalProps {
  assignment: Assignment;
  students: readonly RosterStudent[];
  isSaving: boolean;
  onSave: (entries: NewEntry[]) => void;
  onClose: () => void;
}

/** Scores for the whole class at once; a blank score skips the student. */
export function AssignmentGradesModal({ assignment, students, isSaving, onSave, onClose }: AssignmentGradesModalProps) {
  const total = maxScoreOf(assignment);
  const marks = gradeMapOf(assignment.gradeEntries);
  // Kept by student, not by place: the class list may still be arriving when the dialog opens, and a
  // score typed for a student listed later must be kept, and kept as theirs.
  const [edited, setEdited] = useState<Readonly<Record<string, { score: string; feedback: string }>>>({});
  const rows = students.map((s) => {
    const mark = marks.get(s.id);
    const stored = {
      score: mark?.score === null || mark?.score === undefined ? '' : String(mark.score),
      feedback: mark?.feedback ?? '',
    };
    return { studentId: s.id, ...(edited[s.id] ?? stored) };
  });
  const [problem, setProblem] = useState<string | null>(null);
  const edit = (index: number, field: 'score' | 'feedback', value: string) => {
    const { studentId, ...row } = rows[index];
    setEdited((all) => ({ ...all, [studentId]: { ...(all[studentId] ?? row), [field]: value } }));
  };
  const save = () => {
    const wrong = scoresProblem(rows, total);
    setProblem(wrong);
    if (wrong) return;
    const entries = entriesOf(rows, total);
    if (entries.length > 0) onSave(entries);
  };
  return (
    <Dialog
      label="Grades"
      title={`Grades — ${assignment.title}`}
      onClose={onClose}
      closable={!isSaving}
      foot={
        <>
          <KitButton kind="ghost" onClick={onClose} disabled={isSaving}>
            Cancel
          </KitButton>
          <KitButton onClick={save} disabled={isSaving}>
            {isSaving ? 'Saving…' : 'Save Grades'}
          </KitButton>
        </>
      }
    >
      <p className={styles.muted}>Max score: {total} pts. Leave blank to skip a student.</p>
      {problem && (
        <p className={styles.red} role="alert">
          {problem}
        </p>
      )}
      <table className={styles.gradeTable}>
        <thead>
          <tr>
            <th>Student</th>
            <th>Score / {total}</th>
            <th>Feedback (optional)</th>
          </tr>
        </thead>
        <tbody>
          {students.map((student, index) => (
            <tr key={student.id}>
              <td>
                {nameOf(student)}
                {student.studentId && <em> #{student.studentId}</em>}
              </td>
              <td>
                <input
                  type="number"
                  min={0}
                  max={total}
                  placeholder="—"
                  aria-label={`Score of ${nameOf(student)}`}
                  value={rows[index]?.score ?? ''}
                  onChange={(e) => edit(index, 'score', e.target.value)}
                />
              </td>
              <td>
                <input
                  placeholder="Good work…"
                  aria-label={`Feedback for ${nameOf(student)}`}
                  value={rows[index]?.feedback ?? ''}
                  onChange={(e) => edit(index, 'feedback', e.target.value)}
                />
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </Dialog>
  );
}

export interface AssignmentSubmissionsModalProps {
  assignment: Assignment;
  students: readonly RosterStudent[];
  onClose: () => void;
}

/** Who handed in, on time or late, and their marks; read only. */
export function AssignmentSubmissionsModal({ assignment, students, onClose }: AssignmentSubmissionsModalProps) {
  const total = maxScoreOf(assignment);
  const figures = submissionFigures(assignment);
  const marks = gradeMapOf(assignment.gradeEntries);
  const handedIn = new Map((assignment.submissions ?? []).map((s) => [studentIdOf(s), s]));
  const figure = (label: string, value: ReactNode, className = '') => (
    <div className={styles.figure} role="group" aria-label={label}>
      <strong className={className}>{value}</strong>
      <span className={styles.figureLabel}>{label}</span>
    </div>
  );
  return (
    <Dialog
      label="Submissions"
      title={`Submissions — ${assignment.title}`}
      onClose={onClose}
      foot={
        <KitButton kind="ghost" onClick={onClose}>
          Close
        </KitButton>
      }
    >
      <div className={styles.strip}>
        {figure('Students', students.length)}
        {figure('Submitted', figures.submitted, styles.blue)}
        {figure('Graded', figures.graded, styles.ok)}
        {figure('Avg Score', figures.average, styles.purple)}
      </div>
      <table className={styles.gradeTable}>
        <thead>
          <tr>
            <th>Student</th>
            <th>Status</th>
            <th>Submitted</th>
            <th>Score</th>
            <th>Feedback</th>
          </tr>
        </thead>
        <tbody>
          {students.map((student) => {
            const submission = handedIn.get(student.id);
            const mark = marks.get(student.id);
            return (
              <tr key={student.id}>
                <td>{nameOf(student)}</td>
                <td>
                  {submission ? (
                    submission.isLate ? (
                      <span className={styles.late}>Late</span>
                    ) : (
                      <span className={styles.ok}>On time</span>
                    )
                  ) : (
                    <span className={styles.muted}>Not submitted</span>
                  )}
                </td>
                <td>{shortDate(submission?.submittedAt)}</td>
                <td>{mark ? `${mark.score ?? 0} / ${total}` : '—'}</td>
                <td>{mark?.feedback || '—'}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </Dialog>
  );
}

export interface DeleteAssignmentPromptProps {
  assignment: Assignment;
  isDeleting: boolean;
  onConfirm: () => void;
  onCancel: () => void;
}

/** What a delete does to the assignment, as the prompt names it. */
const DELETE_KINDS = {
  archive: {
    title: 'Delete Assignment?',
    button: 'Delete',
    outcome: 'will be archived and removed from the student view',
  },
  permanent: {
    title: 'Permanently Delete?',
    button: 'Delete Permanently',
    outcome: 'will be permanently removed from the database',
  },
} as const;

/** Asks before a delete; a click outside cancels, except while it runs. */
function AssignmentDeletePrompt({
  kind,
  assignment,
  isDeleting,
  onConfirm,
  onCancel,
}: DeleteAssignmentPromptProps & { kind: keyof typeof DELETE_KINDS }) {
  const words = DELETE_KINDS[kind];
  return (
    <Dialog
      label={words.title}
      title={words.title}
      onClose={onCancel}
      closable={!isDeleting}
      foot={
        <>
          <KitButton kind="ghost" onClick={onCancel} disabled={isDeleting}>
            Cancel
          </KitButton>
          <KitButton kind="danger" onClick={onConfirm} disabled={isDeleting}>
            {isDeleting ? 'Deleting…' : words.button}
          </KitButton>
        </>
      }
    >
      <p>
        <strong>{assignment.title}</strong> {words.outcome}. This cannot be undone.
      </p>
    </Dialog>
  );
}

/** The teacher's delete, which archives the assignment out of the students' view. */
export function DeleteAssignmentPrompt(props: DeleteAssignmentPromptProps) {
  return <AssignmentDeletePrompt kind="archive" {...props} />;
}

/** The administrator's delete, which removes the assignment for good. */
export function PermanentDeletePrompt(props: DeleteAssignmentPromptProps) {
  return <AssignmentDeletePrompt kind="permanent" {...props} />;
}
