import { KitButton, KitInput, KitRow, KitSelect } from '@/core/ui/compact/kit';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import type { AssignmentQuestion } from '../types';
import { optionText } from '../utils/assignments';
import { DIFFICULTIES, OPTION_LETTERS, QUESTION_TYPES } from '../utils/assignmentQuestions';
import styles from './Assignments.module.css';

export interface AssignmentQuestionEditorProps {
  draft: AssignmentQuestion;
  errors: string[];
  setField: (name: keyof AssignmentQuestion, value: unknown) => void;
  setOption: (index: number, text: string) => void;
  onCancel: () => void;
  onSave: () => void;
}

const TYPE_OPTIONS = QUESTION_TYPES.map((type) => [type, type] as const);
const DIFFICULTY_OPTIONS = DIFFICULTIES.map((level) => [level, level] as const);

/** One question being written: its text, type, difficulty, points, options or answer, topic and explanation. */
export function AssignmentQuestionEditor({
  draft,
  errors,
  setField,
  setOption,
  onCancel,
  onSave,
}: AssignmentQuestionEditorProps) {
  const answer = String(draft.answer ?? '');
  // Named after the draft, so two editors never share a radio group.
  const group = `answer-${draft.id}`;
  return (
    <div className={styles.editor} role="group" aria-label="Question editor">
      <RichTextEditor
        state={draft.question}
        onChange={(html) => setField('question', html)}
        max={3000}
        placeholder="Question text"
        label="Question text"
      />
      <KitRow>
        <KitSelect
          aria-label="Question type"
          options={TYPE_OPTIONS}
          value={draft.questionType}
          onChange={(event) => setField('questionType', event.target.value)}
        />
        <KitSelect
          aria-label="Difficulty"
          options={DIFFICULTY_OPTIONS}
          value={draft.difficulty ?? 'EASY'}
          onChange={(event) => setField('difficulty', event.target.value)}
        />
        <KitInput
          type="number"
          min={1}
          placeholder="Points"
          value={draft.points ?? ''}
          // Kept as a number; an emptied field becomes 0, which the checks refuse.
          onChange={(event) => setField('points', Number(event.target.value))}
        />
      </KitRow>
      {draft.questionType === 'MCQ' && (
        <div>
          {OPTION_LETTERS.map((letter, index) => {
            const text = optionText(draft.options?.[index]);
            return (
              <div key={letter} className={styles.optionRow}>
                <input
                  type="radio"
                  name={group}
                  aria-label={`Option ${letter} is correct`}
                  checked={Boolean(text) && answer === text}
                  onChange={() => setField('answer', text)}
                />
                <RichTextEditor
                  state={text}
                  onChange={(html) => setOption(index, html)}
                  max={500}
                  placeholder={`Option ${letter}`}
                  label={`Option ${letter}`}
                />
              </div>
            );
          })}
          <p className={styles.muted}>Select the radio button next to the correct option.</p>
        </div>
      )}
      {draft.questionType === 'TRUE_FALSE' && (
        <div className={styles.formRow}>
          {(['true', 'false'] as const).map((value) => (
            <label key={value}>
              <input
                type="radio"
                name={group}
                checked={answer.toLowerCase() === value}
                onChange={() => setField('answer', value)}
              />{' '}
              {value === 'true' ? 'True' : 'False'}
            </label>
          ))}
        </div>
      )}
      {draft.questionType === 'SHORT_ANSWER' && (
        <RichTextEditor
          state={answer}
          onChange={(html) => setField('answer', html)}
          max={1000}
          placeholder="Correct answer"
          label="Correct answer"
        />
      )}
      {draft.questionType === 'ESSAY' && (
        <RichTextEditor
          state={answer}
          onChange={(html) => setField('answer', html)}
          max={3000}
          placeholder="Model answer (optional, for your own reference — essay responses are always graded manually)"
          label="Model answer"
        />
      )}
      <KitInput
        placeholder="Topic (optional)"
        value={draft.topic ?? ''}
        onChange={(event) => setField('topic', event.target.value)}
      />
      <RichTextEditor
        state={draft.explanation ?? ''}
        onChange={(html) => setField('explanation', html)}
        max={1000}
        placeholder="Explanation shown to students after grading (optional)"
        label="Explanation"
      />
      {errors.length > 0 && (
        <ul className={styles.errors} aria-label="Problems with this question">
          {errors.map((error) => (
            <li key={error}>{error}</li>
          ))}
        </ul>
      )}
      <div className={styles.actions}>
        <KitButton kind="ghost" onClick={onCancel}>
          Cancel
        </KitButton>
        <KitButton onClick={onSave} disabled={errors.length > 0}>
          Save Question
        </KitButton>
      </div>
    </div>
  );
}
