import { useState } from 'react';
import { KitButton, KitDialog, KitInput } from '@/core/ui/compact/kit';
import { Info } from '@/core/ui/kit/Info';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import { titleCase } from '@/core/format/textCase';
import { useAlert } from '../hooks/useAlert';
import { fieldPlaceholder, finishRubric, typedPoints } from '../utils/questionForm';
import { RUBRIC_LEVELS, normaliseRubric, type Rubric } from '../utils/questionSet';
import kit from '@/core/ui/compact/kit.module.css';
import styles from './QuestionEditor.module.css';

const GUIDE =
  'To create a grading rubric, begin by identifying the evaluation criteria—these are the key components students will be assessed on. For each performance level (e.g., Excellent, Good, Fair, Poor), provide descriptive examples that illustrate what achievement at that level looks like. Finally, assign scoring points to each level to quantify performance.';

export interface GradingRubricProps {
  question: string;
  defaultRubric?: Partial<Rubric> | null;
  defaultAnswer?: string;
  addRubric: (result: { rubric: Rubric; points: number; answer: string }) => void;
  setShowRubricInput: (open: boolean) => void;
}

/** The rubric of an essay or short-answer question, with an optional model answer. */
export function GradingRubric({
  question,
  defaultRubric,
  defaultAnswer = '',
  addRubric,
  setShowRubricInput,
}: GradingRubricProps) {
  const alert = useAlert();
  const [levels, setLevels] = useState<Rubric>(() => normaliseRubric(defaultRubric));
  const [answer, setAnswer] = useState(defaultAnswer);
  const [touched, setTouched] = useState<ReadonlySet<string>>(() => new Set());
  const close = () => setShowRubricInput(false);
  const save = () => {
    const done = finishRubric(levels);
    if (!done.ok) return alert(done.message, done.header);
    addRubric({ rubric: done.rubric, points: done.points, answer });
    close();
  };
  return (
    <KitDialog className={`${kit.modal} ${styles.wide}`} label="Grading Rubric" onClose={close}>
      <div className={styles.sectionHead}>
        <h2 className={kit.modalTitle}>Grading Rubric</h2>
        <div className={styles.menu}>
          <KitButton kind="ghost" onClick={close}>
            Close
          </KitButton>
        </div>
      </div>
      <Info text={GUIDE} />
      <h3>Question</h3>
      <RenderHTML text={question} />
      <h3>Model answer (optional)</h3>
      <RichTextEditor state={answer} onChange={setAnswer} label="Model answer" />
      <h3>Grading Criteria</h3>
      {RUBRIC_LEVELS.map((level) => (
        <div key={level} className={styles.level}>
          <strong>{titleCase(level)}</strong>
          <KitInput
            type="number"
            min={0}
            aria-label={`${titleCase(level)} points`}
            placeholder={fieldPlaceholder('points', levels[level].points, touched.has(level))}
            onBlur={() => setTouched((t) => new Set(t).add(level))}
            value={Number.isFinite(levels[level].points) ? levels[level].points : ''}
            onChange={(event) => {
              const points = typedPoints(event.target.value);
              setLevels((l) => ({ ...l, [level]: { ...l[level], points: points ?? NaN } }));
            }}
          />
          <RichTextEditor
            state={levels[level].criteria}
            onChange={(criteria) => setLevels((l) => ({ ...l, [level]: { ...l[level], criteria } }))}
            label={`${titleCase(level)} criteria`}
          />
        </div>
      ))}
      <div className={kit.modalFoot}>
        <KitButton kind="ghost" onClick={close}>
          Cancel
        </KitButton>
        <KitButton onClick={save}>Add rubric</KitButton>
      </div>
    </KitDialog>
  );
}
