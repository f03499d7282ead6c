import { useEffect, useState } from 'react';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import {
  isObjective,
  maxScoreOf,
  scoreFromField,
  startingAdjustment,
  unknownQuestionLabel,
  type AiAnswer,
  type SetQuestion,
  type SubmittedAnswer,
} from '../utils/gradeReview';
import { StudentAnswerLine } from './StudentAnswerLine';
import styles from './GradeReview.module.css';

export interface AiAnswerReviewProps {
  aiAns: AiAnswer;
  question?: SetQuestion | null;
  label?: string | null;
  submitted?: SubmittedAnswer | null;
  /** Told the row's score and feedback on its first display and after every change. */
  onAdjust?: (questionId: string, score: number, feedback: string) => void;
  editable: boolean;
}

/** One AI-marked answer of the review panel, with the reviewer's score and feedback when editable. */
export function AiAnswerReview({ aiAns, question, label, submitted, onAdjust, editable }: AiAnswerReviewProps) {
  const start = startingAdjustment(aiAns);
  const [scoreText, setScoreText] = useState(String(start.score));
  const [feedback, setFeedback] = useState(start.feedback);
  const max = maxScoreOf(aiAns);
  const score = scoreFromField(scoreText, max);

  useEffect(() => {
    if (editable) onAdjust?.(aiAns.questionId, score, feedback);
    // The panel hears of every value; its callback's identity does not matter.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [aiAns.questionId, editable, score, feedback]);

  const maxText = aiAns.aiMaxPossibleScore ?? '?';
  return (
    <article className={styles.row} data-testid="ai-answer">
      <header className={styles.rowHead}>
        <strong>{question ? label : unknownQuestionLabel(aiAns.questionId)}</strong>
        <span>
          {aiAns.aiTotalScore ?? 0} / {maxText} pts (AI)
        </span>
      </header>
      {question && (
        <>
          <RenderHTML text={question.question ?? ''} />
          {isObjective(question) && (
            <ul className={styles.options}>
              {(question.options ?? []).filter(Boolean).map((option, i) => (
                <li
                  key={i}
                  className={[
                    option === question.answer ? styles.right : '',
                    option === submitted?.answer ? styles.picked : '',
                  ].join(' ')}
                >
                  {option}
                  {option === question.answer && ' ✓'}
                  {option === submitted?.answer && ' (picked)'}
                </li>
              ))}
            </ul>
          )}
        </>
      )}
      <StudentAnswerLine question={question} submitted={submitted} />
      {question && !isObjective(question) && question.answer && (
        <div>
          <span className={styles.label}>Expected answer</span>
          <RenderHTML text={question.answer} />
        </div>
      )}
      {question?.explanation && (
        <div>
          <span className={styles.label}>Explanation</span>
          <RenderHTML text={question.explanation} />
        </div>
      )}
      {(aiAns.aiCriteria ?? []).length > 0 && (
        <ul className={styles.criteria}>
          {(aiAns.aiCriteria ?? []).map((c, i) => (
            <li key={i}>
              <strong>{c.name}</strong> {c.score}/{c.maxScore} {c.feedback}
            </li>
          ))}
        </ul>
      )}
      {aiAns.aiFeedback && <p className={styles.muted}>{aiAns.aiFeedback}</p>}
      {editable ? (
        <div className={styles.adjust}>
          <label>
            Adjusted score (max {aiAns.aiMaxPossibleScore ?? '?'})
            <input
              type="number"
              min={0}
              max={max}
              value={scoreText}
              onChange={(event) => setScoreText(event.target.value)}
            />
          </label>
          <label>
            Teacher feedback
            <input
              type="text"
              placeholder="Override feedback (optional)"
              value={feedback}
              onChange={(event) => setFeedback(event.target.value)}
            />
          </label>
        </div>
      ) : (
        typeof aiAns.teacherAdjustedScore === 'number' && (
          <p className={styles.adjusted}>
            Teacher adjusted: {aiAns.teacherAdjustedScore} pts
            {aiAns.teacherFeedback ? ` · "${aiAns.teacherFeedback}"` : ''}
          </p>
        )
      )}
    </article>
  );
}
