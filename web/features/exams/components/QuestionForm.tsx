import { useEffect, useRef, useState } from 'react';
import { titleCase } from '@/core/format/textCase';
import { KitButton, KitDialog, KitField, KitInput, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import { Menu } from '@/core/ui/kit/Menu';
import { useNotify } from '@/core/ui/kit/useNotify';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import { CheckBox } from '@/core/ui/widgets/CheckBox';
import { sectionTitle } from '../utils/questionEditor';
import {
  ANSWER_LIMIT,
  OPTION_TOO_LONG,
  QUESTION_LIMIT,
  correctOptionProblem,
  correctOptionShown,
  cutOption,
  fieldPlaceholder,
  finishQuestion,
  questionFormStart,
  typeForSection,
  typedPoints,
  type PlaceholderField,
  type QuestionFormState,
} from '../utils/questionForm';
import {
  QUESTION_TYPES,
  hasRubric,
  normaliseRubric,
  stripMarkup,
  type QuestionItem,
  type QuestionSection,
} from '../utils/questionSet';
import { AiEnhanceSuggestion, type AcceptedSuggestion } from './AiEnhanceSuggestion';
import { GradingRubric } from './GradingRubric';
import kit from '@/core/ui/compact/kit.module.css';
import styles from './Question.module.css';

export interface QuestionFormProps {
  questionObj: QuestionItem;
  no: number;
  sections: readonly QuestionSection[];
  deleteHandler?: (id: string) => void;
  passValueHandler: (id: string, question: QuestionItem) => void;
  setShowQuestionInput: (open: boolean) => void;
}

const DIFFICULTIES: ReadonlyArray<readonly [string, string]> = [
  ['EASY', 'Easy'],
  ['MEDIUM', 'Medium'],
  ['HARD', 'Hard'],
];

/** The fields of an accepted suggestion, applied to the form. */
export function applySuggestion(state: QuestionFormState, fields: AcceptedSuggestion): QuestionFormState {
  return {
    ...state,
    ...(fields.question !== undefined ? { question: fields.question } : {}),
    ...(fields.topic !== undefined ? { topic: fields.topic } : {}),
    ...(fields.difficulty !== undefined ? { difficulty: fields.difficulty } : {}),
    ...(fields.rubric !== undefined ? { rubric: normaliseRubric(fields.rubric) } : {}),
    ...(fields.answer !== undefined ? { answer: fields.answer } : {}),
    ...(fields.explanation !== undefined ? { explanation: fields.explanation } : {}),
  };
}

/** The dialog in which one question of a set is written or changed. */
export function QuestionForm({
  questionObj,
  no,
  sections,
  deleteHandler,
  passValueHandler,
  setShowQuestionInput,
}: QuestionFormProps) {
  const notify = useNotify();
  const [state, setState] = useState(() => questionFormStart(questionObj, sections));
  const [showCorrect, setShowCorrect] = useState(() => correctOptionShown(state.questionType, state.options));
  const [showRubric, setShowRubric] = useState(false);
  const [showUpload, setShowUpload] = useState(false);
  const [touched, setTouched] = useState<Partial<Record<PlaceholderField, boolean>>>({});
  const leave = (field: PlaceholderField) => () => setTouched((t) => ({ ...t, [field]: true }));
  const set = (patch: Partial<QuestionFormState>) => setState((s) => ({ ...s, ...patch }));
  const close = () => setShowQuestionInput(false);

  // The buttons follow the options: shown once all four are filled and distinct, hidden when not.
  const ready = correctOptionShown(state.questionType, state.options);
  const wasReady = useRef(ready);
  useEffect(() => {
    if (wasReady.current !== ready) setShowCorrect(ready);
    wasReady.current = ready;
  }, [ready]);

  const section = sections.find((s) => s.id === state.section);
  const anyType = !section?.type || section.type === 'ANY';
  const type = state.questionType;
  const withOptions = type === 'MCQ' || type === 'TRUE_FALSE';

  const changeType = (questionType: string) => {
    set({ questionType });
    setShowCorrect(correctOptionShown(questionType, state.options));
  };

  const setOption = (index: number, html: string) => {
    const { value, tooLong } = cutOption(html);
    if (tooLong) notify('error', OPTION_TOO_LONG);
    setState((s) => {
      const options = [...s.options];
      const wasAnswer = s.answer !== '' && s.answer === options[index];
      options[index] = value;
      return { ...s, options, answer: wasAnswer ? value : s.answer };
    });
  };

  const toggleCorrect = () => {
    if (showCorrect) return setShowCorrect(false);
    const problem = type === 'MCQ' ? correctOptionProblem(state.options) : null;
    if (problem) return notify('error', problem);
    setShowCorrect(true);
  };

  const save = () => {
    const done = finishQuestion(state);
    if (!done.ok) return notify('error', done.message);
    passValueHandler(state.id, done.question);
    close();
  };

  const aiQuestion = { ...state, options: state.options };
  const rubricGiven = hasRubric(state.rubric);

  return (
    <>
      <KitDialog className={`${kit.modal} ${styles.form}`} label={`Question ${no}`} onClose={close}>
        <div className={styles.head}>
          <h2 className={kit.modalTitle}>Question {no}</h2>
          <div className={styles.menu}>
            {withOptions && (
              <KitButton kind="ghost" onClick={toggleCorrect}>
                {showCorrect ? 'Hide Correct Option' : 'Show Correct Option'}
              </KitButton>
            )}
            <Menu
              text="Add image"
              showUpload={showUpload}
              showUploadHandler={() => setShowUpload((v) => !v)}
              onClick={() => setShowUpload((v) => !v)}
              image={state.image || null}
              addHandler={(image) => {
                set({ image });
                setShowUpload(false);
              }}
              cancelHandler={() => setShowUpload(false)}
            />
            {deleteHandler && (
              <KitButton
                kind="danger"
                onClick={() => {
                  deleteHandler(state.id);
                  close();
                }}
              >
                Delete
              </KitButton>
            )}
            <KitButton kind="ghost" onClick={close}>
              Close
            </KitButton>
          </div>
        </div>

        <div className={styles.settings}>
          <KitField label=" Section">
            <KitSelect
              value={state.section}
              options={sections.map(
                (s, i) => [s.id, s.name?.trim() ? titleCase(s.name) : sectionTitle(s, i + 1)] as const,
              )}
              onChange={(event) => {
                const next = sections.find((s) => s.id === event.target.value);
                changeType(typeForSection(next));
                set({ section: event.target.value });
              }}
            />
          </KitField>
          <KitField label="Question type ">
            {anyType ? (
              <KitSelect
                value={type}
                options={QUESTION_TYPES.map((t) => [t, titleCase(t.replace(/_/g, ' '))] as const)}
                onChange={(event) => changeType(event.target.value)}
              />
            ) : (
              <span>{titleCase(String(section?.type ?? type).replace(/_/g, ' '))}</span>
            )}
          </KitField>
          <KitField label="Topic ">
            <KitInput
              value={state.topic}
              placeholder={fieldPlaceholder('topic', state.topic, !!touched.topic)}
              onBlur={leave('topic')}
              onChange={(event) => set({ topic: event.target.value })}
            />
          </KitField>
          <KitField label="Difficulty ">
            <KitSelect
              value={state.difficulty}
              options={DIFFICULTIES}
              onChange={(event) => set({ difficulty: event.target.value })}
            />
          </KitField>
          <KitField label="Points ">
            <KitInput
              type="number"
              min={0}
              placeholder={fieldPlaceholder('points', state.points, !!touched.points)}
              onBlur={leave('points')}
              value={Number.isFinite(state.points) ? state.points : ''}
              readOnly={type === 'ESSAY'}
              onChange={(event) => {
                // An essay's points come from its rubric.
                if (type === 'ESSAY') return;
                set({ points: typedPoints(event.target.value) ?? NaN });
              }}
            />
          </KitField>
          <CheckBox
            id={`compulsory-${state.id}`}
            label="Compulsory "
            checked={state.compulsory}
            setChecked={(compulsory: boolean) => set({ compulsory })}
          />
        </div>

        {state.image && <img className={styles.image} src={state.image} alt="Question" />}

        <h3>Question</h3>
        <RichTextEditor
          state={state.question}
          onChange={(question) => set({ question })}
          max={QUESTION_LIMIT}
          placeholder="Enter the question here..."
          label="Question"
        />
        {stripMarkup(state.question).trim() !== '' && (
          <div className={styles.menu} aria-label="AI suggestions" role="group">
            <AiEnhanceSuggestion
              question={aiQuestion}
              mode="CLEAN_TEXT"
              onAccept={(f) => setState((s) => applySuggestion(s, f))}
            />
            {type === 'ESSAY' && (
              <AiEnhanceSuggestion
                question={aiQuestion}
                mode="SUGGEST_RUBRIC"
                onAccept={(f) => setState((s) => applySuggestion(s, f))}
              />
            )}
            <AiEnhanceSuggestion
              question={aiQuestion}
              mode="CLASSIFY"
              onAccept={(f) => setState((s) => applySuggestion(s, f))}
            />
            {type !== 'ESSAY' && (
              <AiEnhanceSuggestion
                question={aiQuestion}
                mode="SUGGEST_ANSWER_EXPLANATION"
                onAccept={(f) => setState((s) => applySuggestion(s, f))}
              />
            )}
          </div>
        )}

        {type === 'MCQ' && (
          <>
            <h3>Options{showCorrect ? ' (tick the correct one)' : ''}</h3>
            {state.options.slice(0, 4).map((option, i) => (
              <div key={i} className={styles.option}>
                {showCorrect ? (
                  <input
                    type="radio"
                    name={`answer-${state.id}`}
                    aria-label={`Option ${i + 1} is correct`}
                    checked={state.answer !== '' && state.answer === option}
                    onChange={() => set({ answer: option })}
                  />
                ) : (
                  <span />
                )}
                <div>
                  <span>Option {i + 1}</span>
                  <RichTextEditor
                    state={option}
                    onChange={(html) => setOption(i, html)}
                    placeholder={`Option ${i + 1}`}
                    label={`Option ${i + 1}`}
                  />
                </div>
              </div>
            ))}
          </>
        )}

        {type === 'TRUE_FALSE' && (
          <>
            <h3>Correct answer</h3>
            {['True', 'False'].map((value) => (
              <label key={value} className={styles.option}>
                {showCorrect ? (
                  <input
                    type="radio"
                    name={`answer-${state.id}`}
                    checked={state.answer === value}
                    onChange={() => set({ answer: value })}
                  />
                ) : (
                  <span />
                )}
                <span>{value}</span>
              </label>
            ))}
          </>
        )}

        {type === 'SHORT_ANSWER' && (
          <>
            <h3>Answer{rubricGiven ? ' (optional: the rubric is used to mark it)' : ''}</h3>
            <RichTextEditor
              state={state.answer}
              onChange={(answer) => set({ answer })}
              max={ANSWER_LIMIT}
              placeholder="The expected answer"
              label="Answer"
            />
          </>
        )}

        {(type === 'ESSAY' || type === 'SHORT_ANSWER') && (
          <p>
            {type === 'ESSAY'
              ? 'An essay question needs a grading rubric.'
              : 'Optional: a grading rubric marks answers that are worded differently.'}{' '}
            <KitButton kind="ghost" onClick={() => setShowRubric(true)}>
              {rubricGiven ? 'Edit Rubric' : 'Add Rubric'}
            </KitButton>
          </p>
        )}

        {type !== 'ESSAY' && (
          <KitField label="Explanation (optional)">
            <KitTextArea
              value={state.explanation}
              placeholder={fieldPlaceholder('explanation', state.explanation, !!touched.explanation)}
              onBlur={leave('explanation')}
              onChange={(event) => set({ explanation: event.target.value })}
            />
          </KitField>
        )}

        <div className={kit.modalFoot}>
          <KitButton kind="ghost" onClick={close}>
            Cancel
          </KitButton>
          <KitButton onClick={save}>Add Question</KitButton>
        </div>
      </KitDialog>
      {showRubric && (
        <GradingRubric
          question={state.question}
          defaultRubric={state.rubric}
          defaultAnswer={state.answer}
          addRubric={({ rubric, points, answer }) => set({ rubric, points, answer })}
          setShowRubricInput={setShowRubric}
        />
      )}
    </>
  );
}
