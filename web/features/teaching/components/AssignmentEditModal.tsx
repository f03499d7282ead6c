import { useState } from 'react';
import { KitButton, KitDialog, KitField, KitInput, kitStyles, KitTextArea } from '@/core/ui/compact/kit';
import { toDateTimeLocal } from '@/core/ui/compact/kitHelpers';
import type { UpdateAssignmentInput } from '../api/assignments';
import type { Assignment, AssignmentQuestion } from '../types';
import { maxScoreOf, readDateMs, toAssignmentQuestionInput } from '../utils/assignments';
import { editedTotalPoints, questionsTotal } from '../utils/assignmentQuestions';
import { AssignmentQuestionBuilder } from './AssignmentQuestionBuilder';
import { SmallSpinner } from './AssignmentBadges';
import styles from './Assignments.module.css';

export interface AssignmentEditModalProps {
  assignment: Assignment;
  saving: boolean;
  onSave: (input: UpdateAssignmentInput) => void;
  onCancel: () => void;
}

const truthy = (value: unknown) => value === true || value === 1;

/** The detail screen's edit of an assignment: texts, due date, points, questions and the two switches. */
export function AssignmentEditModal({ assignment, saving, onSave, onCancel }: AssignmentEditModalProps) {
  const due = readDateMs(assignment.dueDate);
  const startDue = due === null ? '' : toDateTimeLocal(due);
  const [title, setTitle] = useState(assignment.title ?? '');
  const [description, setDescription] = useState(assignment.description ?? '');
  const [instructions, setInstructions] = useState((assignment.instructions ?? []).join('\n'));
  const [dueDate, setDueDate] = useState(startDue);
  const [totalPoints, setTotalPoints] = useState(String(assignment.totalPoints ?? 100));
  const [questions, setQuestions] = useState<AssignmentQuestion[]>(assignment.questions ?? []);
  const [allowLate, setAllowLate] = useState(truthy(assignment.allowLateSubmissions));
  const [allowResponses, setAllowResponses] = useState(
    assignment.allowResponses == null || truthy(assignment.allowResponses),
  );
  const close = () => {
    if (!saving) onCancel();
  };

  const save = () => {
    const text = description.trim();
    onSave({
      id: assignment.id,
      title: title.trim(),
      ...(text ? { description: text } : {}),
      instructions: instructions
        .split('\n')
        .map((line) => line.trim())
        .filter(Boolean),
      // An emptied due date is not sent, so the server keeps its own.
      ...(dueDate && dueDate !== startDue ? { dueDate: new Date(dueDate).toISOString() } : {}),
      totalPoints: editedTotalPoints(totalPoints, questions, maxScoreOf(assignment)),
      allowLateSubmissions: allowLate,
      allowResponses,
      questions: questions.map((q) => toAssignmentQuestionInput(q, { omitEmptyDifficulty: true })),
    });
  };

  return (
    <KitDialog label="Edit assignment" onClose={close} outsideCloses>
      <div className={styles.header}>
        <h2 className={kitStyles.modalTitle}>Edit Assignment</h2>
        <KitButton kind="ghost" aria-label="Close" onClick={close}>
          ×
        </KitButton>
      </div>
      <div className={kitStyles.modalBody}>
        <KitField label="Title *">
          <KitInput autoFocus placeholder="Assignment title" value={title} onChange={(e) => setTitle(e.target.value)} />
        </KitField>
        <KitField label="Description">
          <KitTextArea
            rows={3}
            placeholder="Optional description"
            value={description}
            onChange={(e) => setDescription(e.target.value)}
          />
        </KitField>
        <KitField
          label={
            <>
              Instructions <span className={styles.muted}>(one per line)</span>
            </>
          }
        >
          <KitTextArea
            rows={4}
            placeholder={'Step 1\nStep 2\nStep 3'}
            value={instructions}
            onChange={(e) => setInstructions(e.target.value)}
          />
        </KitField>
        <KitField label="Due Date">
          <KitInput type="datetime-local" value={dueDate} onChange={(e) => setDueDate(e.target.value)} />
        </KitField>
        <KitField label="Total Points" hint={questions.length ? 'Auto-calculated from the questions below' : undefined}>
          <KitInput
            type="number"
            min={0}
            disabled={questions.length > 0}
            value={questions.length ? String(questionsTotal(questions)) : totalPoints}
            onChange={(e) => setTotalPoints(e.target.value)}
          />
        </KitField>
        <AssignmentQuestionBuilder questions={questions} onChange={setQuestions} />
        <label>
          <input type="checkbox" checked={allowLate} onChange={(e) => setAllowLate(e.target.checked)} /> Allow late
          submissions
        </label>
        <label>
          <input type="checkbox" checked={allowResponses} onChange={(e) => setAllowResponses(e.target.checked)} />{' '}
          Accept responses
        </label>
      </div>
      <div className={kitStyles.modalFoot}>
        <KitButton kind="ghost" onClick={close}>
          Cancel
        </KitButton>
        <KitButton onClick={save} disabled={saving || !title.trim()}>
          {saving && <SmallSpinner />}
          {saving ? 'Saving…' : 'Save changes'}
        </KitButton>
      </div>
    </KitDialog>
  );
}
