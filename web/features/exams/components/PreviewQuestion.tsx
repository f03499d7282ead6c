import { titleCase } from '@/core/format/textCase';
import { KitButton } from '@/core/ui/compact/kit';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import { sectionTitle } from '../utils/questionEditor';
import {
  RUBRIC_LEVELS,
  hasRubric,
  normaliseRubric,
  type QuestionItem,
  type QuestionSection,
} from '../utils/questionSet';
import { AiEnhanceSuggestion, type AcceptedSuggestion } from './AiEnhanceSuggestion';
import styles from './QuestionEditor.module.css';

export interface PreviewQuestionProps {
  section: QuestionSection;
  position: number;
  readOnly?: boolean;
  onEdit?: (question: QuestionItem) => void;
  onDelete?: (id: string) => void;
  /** An accepted AI suggestion, applied to the question. */
  onSuggestion?: (question: QuestionItem, fields: AcceptedSuggestion) => void;
}

const DIFFICULTY_CLASS: Record<string, string | undefined> = {
  EASY: styles.easy,
  MEDIUM: styles.medium,
  HARD: styles.hard,
};

type Imported = QuestionItem & { lowConfidence?: boolean; issues?: string[] };

/** A section's questions in order, with their answers and rubrics. */
export function PreviewQuestion({
  section,
  position,
  readOnly = false,
  onEdit,
  onDelete,
  onSuggestion,
}: PreviewQuestionProps) {
  return (
    <ol className={styles.questions} aria-label={`Questions of ${sectionTitle(section, position)}`}>
      {(section.questions ?? []).map((q: Imported, i) => {
        const options = Array.isArray(q.options) ? q.options : [];
        const rubric = normaliseRubric(q.rubric);
        return (
          <li key={q.id} className={styles.question} data-testid="editor-question">
            <div className={styles.tags}>
              <span className={styles.tag}>Q{i + 1}</span>
              <span className={styles.tag}>{sectionTitle(section, position)}</span>
              <span className={`${styles.tag} ${DIFFICULTY_CLASS[String(q.difficulty)] ?? ''}`}>{q.difficulty}</span>
              <span className={styles.tag}>{q.questionType}</span>
              <span className={styles.tag}>{q.points} points</span>
              {q.lowConfidence && <span className={styles.tag}>Loosely parsed — please verify</span>}
            </div>
            {Array.isArray(q.issues) && q.issues.length > 0 && (
              <ul>
                {q.issues.map((issue) => (
                  <li key={issue}>{issue}</li>
                ))}
              </ul>
            )}
            {!readOnly && (
              <>
                <div className={styles.aiRow}>
                  <KitButton kind="ghost" onClick={() => onEdit?.(q)}>
                    Edit
                  </KitButton>
                  <KitButton kind="danger" onClick={() => onDelete?.(q.id)}>
                    Delete
                  </KitButton>
                </div>
                <div className={styles.aiRow} role="group" aria-label="AI suggestions">
                  {(['CLEAN_TEXT', 'SUGGEST_RUBRIC', 'CLASSIFY', 'SUGGEST_ANSWER_EXPLANATION'] as const)
                    .filter((mode) => mode !== 'SUGGEST_RUBRIC' || q.questionType === 'ESSAY')
                    .map((mode) => (
                      <AiEnhanceSuggestion
                        key={mode}
                        question={q}
                        mode={mode}
                        onAccept={(fields) => onSuggestion?.(q, fields)}
                      />
                    ))}
                </div>
              </>
            )}
            {q.topic && <p className={styles.note}>{titleCase(q.topic)}</p>}
            <RenderHTML text={q.question} />
            {q.image && <img src={q.image} alt={`Question ${i + 1}`} style={{ maxWidth: '16rem' }} />}
            {q.questionType === 'MCQ' && options[0] && (
              <ol type="A">
                {options.map((option, k) => (
                  <li key={k} className={option === q.answer ? styles.correct : undefined}>
                    <RenderHTML text={option} />
                    {option === q.answer && <span> (correct)</span>}
                  </li>
                ))}
              </ol>
            )}
            {(q.questionType === 'SHORT_ANSWER' || q.questionType === 'TRUE_FALSE') && q.answer && (
              <div>
                <strong>Correct Answer: </strong>
                <RenderHTML text={q.answer} />
              </div>
            )}
            {q.explanation && (
              <div>
                <strong>Explanation: </strong>
                <RenderHTML text={q.explanation} />
              </div>
            )}
            {q.questionType === 'ESSAY' && hasRubric(rubric) && (
              <div>
                <strong>Answer</strong>
                <RenderHTML text={q.answer ?? ''} />
                <strong>Grading Rubric</strong>
                {RUBRIC_LEVELS.filter((level) => hasRubric({ [level]: rubric[level] })).map((level) => (
                  <div key={level}>
                    <span>
                      {titleCase(level)} points {rubric[level].points}
                    </span>
                    <RenderHTML text={rubric[level].criteria} />
                  </div>
                ))}
              </div>
            )}
          </li>
        );
      })}
    </ol>
  );
}
