import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import { isBlankAnswer, isObjective, type SetQuestion, type SubmittedAnswer } from '../utils/gradeReview';
import styles from './GradeReview.module.css';

export interface StudentAnswerLineProps {
  question?: SetQuestion | null;
  submitted?: SubmittedAnswer | null;
}

/** The student's answer in a review row: blank, right or wrong for a choice, else the rich text. */
export function StudentAnswerLine({ question, submitted }: StudentAnswerLineProps) {
  const answer = submitted?.answer ?? '';
  const blank = isBlankAnswer(answer);
  const hasKey = !!question?.answer;
  return (
    <div className={styles.answerLine}>
      <span className={styles.label}>Student&apos;s answer</span>
      {blank ? (
        <em className={styles.muted}>No answer given</em>
      ) : isObjective(question) ? (
        <span>
          {answer}
          {hasKey &&
            (answer.trim() === String(question?.answer).trim() ? (
              <span className={styles.right}> Correct</span>
            ) : (
              <span className={styles.wrong}> Not the answer</span>
            ))}
        </span>
      ) : (
        <RenderHTML text={answer} />
      )}
    </div>
  );
}
