import { useMemo, useState } from 'react';
import { KitButton } from '@/core/ui/compact/kit';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import type { AssignmentQuestion } from '../types';
import {
  draftOf,
  newAssignmentQuestion,
  questionsTotal,
  validateAssignmentQuestion,
  withOptionText,
  withoutTags,
} from '../utils/assignmentQuestions';
import { AssignmentQuestionEditor } from './AssignmentQuestionEditor';
import styles from './Assignments.module.css';

export interface AssignmentQuestionBuilderProps {
  questions?: AssignmentQuestion[];
  onChange: (questions: AssignmentQuestion[]) => void;
}

const pointsLine = (question: AssignmentQuestion) => {
  const points = question.points ?? 1;
  return `${question.questionType} · ${points} pt${Number(points) === 1 ? '' : 's'}`;
};

/**
 * The list of an assignment's questions with their points and total, edited one question at a
 * time; a question that fails its checks is not kept. The list itself belongs to the dialog.
 */
export function AssignmentQuestionBuilder({ questions = [], onChange }: AssignmentQuestionBuilderProps) {
  const [draft, setDraft] = useState<AssignmentQuestion | null>(null);
  const errors = useMemo(() => (draft ? validateAssignmentQuestion(draft).errors : []), [draft]);
  const total = questionsTotal(questions);
  const listed = draft ? questions.some((q) => q.id === draft.id) : false;

  const save = () => {
    if (!draft || !validateAssignmentQuestion(draft).valid) return;
    onChange(listed ? questions.map((q) => (q.id === draft.id ? draft : q)) : [...questions, draft]);
    setDraft(null);
  };
  const remove = (id: string) => {
    onChange(questions.filter((q) => q.id !== id));
    if (draft?.id === id) setDraft(null);
  };
  const editor = draft && (
    <AssignmentQuestionEditor
      draft={draft}
      errors={errors}
      setField={(name, value) => setDraft((d) => (d ? { ...d, [name]: value } : d))}
      setOption={(index, text) => setDraft((d) => (d ? withOptionText(d, index, text) : d))}
      onCancel={() => setDraft(null)}
      onSave={save}
    />
  );

  return (
    <section className={styles.builder} aria-label="Questions">
      <div className={styles.builderHead}>
        <span>Questions ({questions.length})</span>
        {questions.length > 0 && <span>{total} pts total</span>}
      </div>
      {questions.length === 0 && !draft && (
        <p className={styles.muted}>
          No questions added yet. Add multiple-choice, true/false, short answer, or essay questions below.
        </p>
      )}
      {questions.map((question, index) => {
        const editing = draft?.id === question.id;
        return (
          <div
            key={question.id}
            className={editing ? `${styles.question} ${styles.editing}` : styles.question}
            role="group"
            aria-label={`Question ${index + 1}`}
            aria-current={editing ? 'true' : undefined}
          >
            <div className={styles.questionHead}>
              <strong>{index + 1}.</strong>
              <div className={styles.spacer}>
                {withoutTags(question.question).trim() ? (
                  <RenderHTML text={question.question} />
                ) : (
                  <span className={styles.muted}>(empty question)</span>
                )}
                <span className={styles.muted}>{pointsLine(question)}</span>
              </div>
              <KitButton kind="ghost" onClick={() => setDraft(draftOf(question))}>
                Edit
              </KitButton>
              <KitButton kind="danger" onClick={() => remove(question.id)}>
                Delete
              </KitButton>
            </div>
            {editing && editor}
          </div>
        );
      })}
      {draft && !listed && editor}
      {!draft && (
        <KitButton kind="ghost" onClick={() => setDraft(newAssignmentQuestion())}>
          + Add Question
        </KitButton>
      )}
    </section>
  );
}
