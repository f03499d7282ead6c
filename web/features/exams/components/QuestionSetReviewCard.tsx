import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { KitButton } from '@/core/ui/compact/kit';
import { countQuestions, dominantQuestionType, reviewDate } from '../utils/questionReview';
import { countOf, teacherStatusBadge, type QuestionSetRow } from '../utils/questionSet';
import bank from './QuestionBank.module.css';
import styles from './QuestionReview.module.css';

export interface QuestionSetReviewCardProps {
  question: QuestionSetRow;
  onReview: (question: QuestionSetRow) => void;
  classNames: readonly string[];
}

/** The class-level name of a set, or "" when its level is not one of the school's. */
export const setClassName = (set: Pick<QuestionSetRow, 'classNum' | 'class'>, classNames: readonly string[]) => {
  const level = Number(set.classNum ?? set.class);
  return Number.isInteger(level) && level >= 0 ? (classNames[level] ?? '') : '';
};

/** One question set in the review list: status, subject and class, size, author, and the last objection. */
export function QuestionSetReviewCard({ question, onReview, classNames }: QuestionSetReviewCardProps) {
  const badge = teacherStatusBadge(question.status);
  const sections = question.sections ?? [];
  const className = setClassName(question, classNames);
  const grades = Array.isArray(question.grades) ? question.grades.length : 0;
  const lastComment = question.comments?.at(-1);
  const frame =
    question.status === 'APPROVED'
      ? styles.cardApproved
      : question.status === 'DISAPPROVED'
        ? styles.cardDisapproved
        : '';
  const meta = [
    countOf(sections.length, 'section'),
    `${question.totalQuestions ?? countQuestions(question)} Q`,
    `${question.totalPoints ?? '?'} pts`,
    question.teacher?.firstName || question.teacher?.lastName ? `by ${formatPersonName(question.teacher)}` : null,
    question.exam?.name ? titleCase(question.exam.name) : null,
  ].filter(Boolean);
  return (
    <article className={`${styles.card} ${frame}`} data-testid="review-card">
      <div className={styles.cardHead}>
        <span className={`${bank.badge} ${bank[badge.cls] ?? ''}`}>{badge.label}</span>
        {question.paper && <span>{titleCase(question.paper)}</span>}
        <span>{dominantQuestionType(question)}</span>
        {grades > 0 && <span>{countOf(grades, 'grade')}</span>}
      </div>
      <h3>
        {question.subject?.name ? titleCase(question.subject.name, true) : 'Unknown Subject'}
        {className && ` · ${className}`}
      </h3>
      <p className={styles.muted}>{meta.join(' · ')}</p>
      {question.status === 'DISAPPROVED' && (question.comments?.length ?? 0) > 0 && (
        <p className={styles.warning}>
          ⚠ {lastComment?.comment || 'DISAPPROVED'} {reviewDate(lastComment?.date)}
        </p>
      )}
      <KitButton onClick={() => onReview(question)}>View &amp; Review</KitButton>
    </article>
  );
}
