import { useState } from 'react';
import { titleCase } from '@/core/format/textCase';
import { KitButton, KitDialog, KitTextArea } from '@/core/ui/compact/kit';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import {
  countQuestions,
  difficultyLabel,
  reviewDate,
  reviewDecision,
  rubricRows,
  trueFalseChoices,
} from '../utils/questionReview';
import {
  QUESTION_STATUS_LABELS,
  countOf,
  type QuestionItem,
  type QuestionSection,
  type QuestionSetRow,
} from '../utils/questionSet';
import { PaperChecksPanel } from './PaperChecksPanel';
import { setClassName } from './QuestionSetReviewCard';
import bank from './QuestionBank.module.css';
import styles from './QuestionReview.module.css';

export interface ReviewSubmission {
  questionId: string;
  status: 'APPROVED' | 'DISAPPROVED';
  comment: string | null;
}

export interface QuestionSetReviewDialogProps {
  question: QuestionSetRow & { instructions?: string | null };
  onClose: () => void;
  onSubmit: (review: ReviewSubmission) => void;
  isSubmitting: boolean;
  classNames: readonly string[];
  onCheck?: () => void;
}

const LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';

function ReviewQuestion({ q, position }: { q: QuestionItem; position: number }) {
  const points = q.points == null || q.points === '' ? 1 : Number(q.points);
  const options = Array.isArray(q.options) ? q.options : [];
  const rows = rubricRows(q.rubric);
  return (
    <li className={styles.question} data-testid="review-question">
      <div className={styles.row}>
        <strong>{position}.</strong>
        {q.difficulty && <span className={styles.chip}>{difficultyLabel(q.difficulty)}</span>}
        <span className={styles.chip}>
          {points} {points === 1 ? 'pt' : 'pts'}
        </span>
        {q.topic && <span className={styles.muted}>{q.topic}</span>}
      </div>
      {q.image && <img src={q.image} alt="Question" loading="lazy" style={{ maxWidth: '16rem' }} />}
      {/* A question's video comes as the teacher attached it, with no captions to offer. */}
      {/* eslint-disable-next-line jsx-a11y/media-has-caption */}
      {q.video && <video src={q.video} controls style={{ maxWidth: '20rem' }} />}
      {q.section && <p className={styles.muted}>{q.section}</p>}
      <RenderHTML text={q.question} />
      {q.questionType === 'MCQ' && options.length > 0 && (
        <ul className={styles.list}>
          {options.map((option, k) => (
            <li key={k} className={option === q.answer ? styles.correct : undefined}>
              {LETTERS[k]}. <RenderHTML text={option} /> {option === q.answer && '✓'}
            </li>
          ))}
        </ul>
      )}
      {q.questionType === 'TRUE_FALSE' && (
        <ul className={styles.list}>
          {trueFalseChoices(q.answer).map(({ choice, correct }) => (
            <li key={choice} className={correct ? styles.correct : undefined}>
              {correct ? '✓' : '○'} {choice}
            </li>
          ))}
        </ul>
      )}
      {(q.questionType === 'ESSAY' || q.questionType === 'SHORT_ANSWER') && (
        <div>
          <span className={styles.muted}>{q.questionType === 'ESSAY' ? 'Essay response' : 'Short answer'}</span>
          {q.answer && <RenderHTML text={q.answer} />}
        </div>
      )}
      {q.explanation && (
        <div>
          <strong>Explanation</strong>
          <RenderHTML text={q.explanation} />
        </div>
      )}
      {rows.length > 0 && (
        <div>
          <strong>Rubric</strong>
          {rows.map((row) => (
            <div key={row.level}>
              {titleCase(row.level)} · {row.points ?? '—'} pts <RenderHTML text={row.criteria} />
            </div>
          ))}
        </div>
      )}
    </li>
  );
}

function ReviewSection({ section }: { section: QuestionSection }) {
  const [open, setOpen] = useState(true);
  const questions = section.questions ?? [];
  return (
    <section>
      <button type="button" className={styles.sectionHead} onClick={() => setOpen(!open)} aria-expanded={open}>
        <span>{section.name}</span>
        <span className={styles.chip}>{section.type ? String(section.type).toUpperCase() : 'ANY'}</span>
        <span className={styles.muted}>{countOf(questions.length, 'question')}</span>
      </button>
      {open && (
        <div>
          {section.instructions && <RenderHTML text={section.instructions} />}
          {section.passage && (
            <div>
              <strong>Passage</strong>
              <RenderHTML text={section.passage} />
            </div>
          )}
          <ol className={styles.list}>
            {questions.map((q, i) => (
              <ReviewQuestion key={q.id} q={q} position={i + 1} />
            ))}
          </ol>
        </div>
      )}
    </section>
  );
}

/** The whole set on one screen, then the decision: approve, or disapprove with a reason. */
export function QuestionSetReviewDialog({
  question,
  onClose,
  onSubmit,
  isSubmitting,
  classNames,
  onCheck,
}: QuestionSetReviewDialogProps) {
  const [tab, setTab] = useState<'content' | 'review'>('content');
  const [decision, setDecision] = useState<'APPROVED' | 'DISAPPROVED'>(
    question.status === 'APPROVED' ? 'APPROVED' : 'DISAPPROVED',
  );
  const [reason, setReason] = useState('');
  const count = countQuestions(question);
  const className = setClassName(question, classNames);
  const sections = question.sections ?? [];
  const grades = Array.isArray(question.grades) ? question.grades.length : 0;
  const subject = question.subject?.name ? titleCase(question.subject.name, true) : '';
  const known = question.status ? QUESTION_STATUS_LABELS[question.status as keyof typeof QUESTION_STATUS_LABELS] : null;
  const submission = reviewDecision(question.id, decision, reason);
  const strip: Array<[string, string | number]> = [
    ['Subject', subject || '—'],
    ['Class', className || '—'],
    ['Paper', question.paper ? titleCase(question.paper) : 'general paper'],
    ['Total Points', question.totalPoints ?? '—'],
    ['Total Questions', question.totalQuestions ?? count],
    ['Sections', sections.length],
  ];
  if (question.exam?.name) strip.push(['Exam', titleCase(question.exam.name)]);
  if (question.examType?.type) strip.push(['Type', titleCase(question.examType.type)]);
  if (grades > 0) strip.push(['Grades', `${grades} assigned`]);

  return (
    <KitDialog className={styles.dialog} label="Review question set" onClose={() => !isSubmitting && onClose()}>
      <header className={styles.dialogHead}>
        <h2>
          {subject || 'Question'}
          {className && ` · Class ${className}`}
        </h2>
        <div className={styles.chips}>
          {question.paper && <span className={styles.chip}>{titleCase(question.paper)}</span>}
          <span className={styles.chip}>{count} Q</span>
          <span className={styles.chip}>{question.totalPoints ?? '?'} pts</span>
          {question.teacher && (
            <span className={styles.chip}>
              by {`${question.teacher.firstName ?? ''} ${question.teacher.lastName ?? ''}`.trim()}
            </span>
          )}
          {onCheck && (
            <button type="button" className={styles.chip} onClick={onCheck}>
              Check paper
            </button>
          )}
        </div>
        <div className={styles.pills} role="tablist">
          <button
            type="button"
            role="tab"
            aria-selected={tab === 'content'}
            className={`${styles.pill} ${tab === 'content' ? styles.pillActive : ''}`}
            onClick={() => setTab('content')}
          >
            ✎ Content ({count} questions)
          </button>
          <button
            type="button"
            role="tab"
            aria-selected={tab === 'review'}
            className={`${styles.pill} ${tab === 'review' ? styles.pillActive : ''}`}
            onClick={() => setTab('review')}
          >
            ◎ Review &amp; Decision
          </button>
        </div>
      </header>
      <div className={styles.dialogBody}>
        {tab === 'content' ? (
          <>
            <dl className={styles.strip}>
              {strip.map(([label, value]) => (
                <div key={label}>
                  <dt className={styles.muted}>{label}</dt>
                  <dd>{value}</dd>
                </div>
              ))}
            </dl>
            {question.instructions && (
              <div>
                <strong>Instructions</strong>
                <RenderHTML text={question.instructions} />
              </div>
            )}
            {sections.length === 0 && <p className={styles.empty}>No sections in this question set</p>}
            {sections.map((section) => (
              <ReviewSection key={section.id} section={section} />
            ))}
          </>
        ) : (
          <>
            {(question.comments?.length ?? 0) > 0 && (
              <div>
                <strong>Previous feedback</strong>
                {question.comments!.map((c, i) => (
                  <p key={i}>
                    {c.comment} <span className={styles.muted}>{reviewDate(c.date)}</span>
                  </p>
                ))}
              </div>
            )}
            <p>
              <strong>Current status</strong>{' '}
              <span className={`${bank.badge} ${known ? (bank[known.cls] ?? '') : (bank['badge--finalized'] ?? '')}`}>
                {known?.label ?? question.status}
              </span>
            </p>
            <PaperChecksPanel paperId={question.id} />
            <fieldset>
              <legend>Your decision *</legend>
              <div className={styles.row}>
                <KitButton kind={decision === 'APPROVED' ? 'primary' : 'ghost'} onClick={() => setDecision('APPROVED')}>
                  ✓ Approve
                </KitButton>
                <KitButton
                  kind={decision === 'DISAPPROVED' ? 'danger' : 'ghost'}
                  onClick={() => setDecision('DISAPPROVED')}
                >
                  ✕ Disapprove
                </KitButton>
              </div>
            </fieldset>
            {decision === 'DISAPPROVED' ? (
              <label>
                Reason for disapproval *
                <KitTextArea
                  rows={4}
                  autoFocus
                  placeholder="Describe what needs to be corrected or improved…"
                  value={reason}
                  onChange={(event) => setReason(event.target.value)}
                />
              </label>
            ) : (
              <p>✓ This question set will be marked as approved and made available for the assessment.</p>
            )}
          </>
        )}
      </div>
      <footer className={styles.dialogFoot}>
        <KitButton kind="ghost" onClick={onClose} disabled={isSubmitting}>
          Cancel
        </KitButton>
        {tab === 'content' ? (
          <KitButton onClick={() => setTab('review')}>Continue to Review →</KitButton>
        ) : (
          <KitButton disabled={isSubmitting || !submission} onClick={() => submission && onSubmit(submission)}>
            {isSubmitting ? 'Submitting…' : 'Submit Review'}
          </KitButton>
        )}
      </footer>
    </KitDialog>
  );
}
