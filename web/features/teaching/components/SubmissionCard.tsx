import { useState } from 'react';
import { KitButton, KitInput, KitTextArea } from '@/core/ui/compact/kit';
import { ExternalLink } from '@/core/ui/links/ExternalLink';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import type { NewGradeEntry } from '../hooks/useAssignmentDetail';
import type { AssignmentGradeEntry, AssignmentPerson, AssignmentQuestion, AssignmentSubmission } from '../types';
import { readDateMs, shortDate, stripTextColours, studentIdOf } from '../utils/assignments';
import { SmallSpinner, StudentAvatar, SubmissionStatusBadge } from './AssignmentBadges';
import styles from './Assignments.module.css';

export interface SubmissionCardProps {
  submission: AssignmentSubmission;
  student: AssignmentPerson | null | undefined;
  questions: AssignmentQuestion[];
  maxScore: number;
  gradeEntry: AssignmentGradeEntry | undefined;
  assignmentId: string;
  onGrade: (entry: NewGradeEntry) => void;
  onComment: (submissionId: string, body: string) => void;
  onTeacherComment: (submissionId: string, comment: string) => void;
  gradingSaving: boolean;
  commentSaving: boolean;
}

const TIME = new Intl.DateTimeFormat('en-GB', { hour: '2-digit', minute: '2-digit' });
const rounded = (n: unknown) => (n === null || n === undefined || n === '' ? null : Math.round(Number(n)));

function submittedLine(value: unknown): string {
  const ms = readDateMs(value);
  return ms === null ? 'Not submitted' : `${shortDate(ms)} at ${TIME.format(new Date(ms))}`;
}

/** A student's answer to one question, marked right or wrong where the question has one right answer. */
function Answer({ question, given }: { question: AssignmentQuestion; given: string | null | undefined }) {
  if (given === null || given === undefined || given === '') return <div className={styles.noAnswer}>No answer</div>;
  const marked = question.questionType === 'MCQ' || question.questionType === 'TRUE_FALSE';
  if (!marked) return <RenderHTML className={styles.answer} text={stripTextColours(given)} />;
  const right =
    given.trim().toLowerCase() ===
    String(question.answer ?? '')
      .trim()
      .toLowerCase();
  return (
    <div className={`${styles.answer} ${right ? styles.right : styles.wrong}`}>
      <RenderHTML text={stripTextColours(given)} />
      {right ? ' ✓' : ' ✗'}
    </div>
  );
}

/** One submission: who handed it in and when, their files and answers, the mark, and the comments. */
export function SubmissionCard({
  submission,
  student,
  questions,
  maxScore,
  gradeEntry,
  onGrade,
  onComment,
  onTeacherComment,
  gradingSaving,
  commentSaving,
}: SubmissionCardProps) {
  const [open, setOpen] = useState(false);
  const [score, setScore] = useState('');
  const [feedback, setFeedback] = useState('');
  const [quickComment, setQuickComment] = useState(submission.teacherComment ?? '');
  const [adding, setAdding] = useState(false);
  const [newComment, setNewComment] = useState('');
  const person = student ?? submission.student ?? null;
  const name = `${person?.firstName || '—'} ${person?.lastName ?? ''}`.trim();
  const answers = submission.answers ?? {};
  const files = submission.files ?? [];
  const comments = submission.comments ?? [];
  const graded = Boolean(gradeEntry);
  const percentage = rounded(gradeEntry?.percentage);
  const toggle = () => setOpen((o) => !o);

  const sendGrade = () => {
    const text = feedback.trim();
    onGrade({
      studentId: person?.id ?? studentIdOf(submission) ?? '',
      score: Number(score),
      maxScore,
      ...(text ? { feedback: text } : {}),
    });
  };

  return (
    <article className={styles.card} aria-label={`Submission of ${name}`}>
      <div
        className={styles.cardHead}
        role="button"
        tabIndex={0}
        aria-expanded={open}
        onClick={toggle}
        onKeyDown={(event) => {
          if (event.key === 'Enter') toggle();
        }}
      >
        <StudentAvatar firstName={person?.firstName} lastName={person?.lastName} image={person?.image} size={34} />
        <span className={styles.name}>{name}</span>
        <span className={styles.muted}>{submittedLine(submission.submittedAt)}</span>
        {submission.isLate && <span className={styles.late}>Late</span>}
        <SubmissionStatusBadge status={submission.status} />
        <span className={styles.spacer} />
        {gradeEntry && (
          <span className={styles.chip}>
            {gradeEntry.score}/{maxScore}
            {percentage !== null && ` · ${percentage}%`}
          </span>
        )}
        <span aria-hidden="true">{open ? '▲' : '▼'}</span>
      </div>
      {open && (
        <div className={styles.cardBody}>
          {files.length > 0 && (
            <section className={styles.section}>
              <h3>Submitted Files</h3>
              <div className={styles.chips}>
                {files.map((file, i) => (
                  <ExternalLink key={`${file.url}-${i}`} url={file.url} className={styles.chip} textOtherwise>
                    📎 {file.name || file.url}
                  </ExternalLink>
                ))}
              </div>
            </section>
          )}
          {Object.keys(answers).length > 0 && (
            <section className={styles.section}>
              <h3>Answers</h3>
              {questions.map((question, i) => (
                <div key={question.id} role="group" aria-label={`Answer to question ${i + 1}`}>
                  <div className={styles.muted}>
                    {i + 1}. <RenderHTML text={stripTextColours(question.question)} />
                  </div>
                  <Answer question={question} given={answers[question.id]} />
                </div>
              ))}
            </section>
          )}
          {submission.autoScore !== null && submission.autoScore !== undefined && (
            <p>
              Auto-score{' '}
              <strong>
                {submission.autoScore}/{maxScore}
              </strong>
            </p>
          )}
          <section className={styles.section}>
            <h3>
              Grade{' '}
              {gradeEntry?.gradeId && (
                <span className={styles.chip} title={`Grade doc: ${gradeEntry.gradeId.id}`}>
                  ✓ Grade linked
                </span>
              )}
            </h3>
            {gradeEntry && (
              <p>
                {gradeEntry.score} / {gradeEntry.maxScore ?? maxScore}
                {percentage !== null && ` · ${percentage}%`}
                {gradeEntry.feedback && ` — ${gradeEntry.feedback}`}
              </p>
            )}
            <div className={styles.formRow}>
              <KitInput
                type="number"
                min={0}
                max={maxScore}
                placeholder={graded ? `Update (${gradeEntry?.score})` : `Score /${maxScore}`}
                value={score}
                onChange={(event) => setScore(event.target.value)}
              />
              <KitInput
                placeholder={gradeEntry?.feedback ? 'Update feedback' : 'Feedback'}
                value={feedback}
                onChange={(event) => setFeedback(event.target.value)}
              />
              <KitButton onClick={sendGrade} disabled={gradingSaving || score === ''}>
                {gradingSaving && <SmallSpinner />}
                {graded ? 'Update' : 'Grade'}
              </KitButton>
            </div>
          </section>
          <section className={styles.section}>
            <h3>Teacher comment</h3>
            <div className={styles.formRow}>
              <KitInput
                placeholder="Add a quick comment…"
                value={quickComment}
                onChange={(event) => setQuickComment(event.target.value)}
              />
              <KitButton
                kind="ghost"
                disabled={commentSaving}
                onClick={() => onTeacherComment(submission.id, quickComment)}
              >
                {commentSaving && <SmallSpinner />}
                Save
              </KitButton>
            </div>
          </section>
          {comments.length > 0 && (
            <section className={styles.section}>
              <h3>Comments ({comments.length})</h3>
              {comments.map((c, i) => (
                <p key={c.id ?? i}>
                  <span className={styles.muted}>
                    {c.authorModel} · {shortDate(c.createdAt)}
                  </span>
                  <br />
                  {c.body}
                </p>
              ))}
            </section>
          )}
          {adding ? (
            <div>
              <KitTextArea
                rows={2}
                placeholder="Add a comment…"
                value={newComment}
                onChange={(event) => setNewComment(event.target.value)}
              />
              <div className={styles.actions}>
                <KitButton
                  kind="ghost"
                  onClick={() => {
                    setAdding(false);
                    setNewComment('');
                  }}
                >
                  Cancel
                </KitButton>
                <KitButton
                  disabled={!newComment.trim() || commentSaving}
                  onClick={() => {
                    onComment(submission.id, newComment.trim());
                    setAdding(false);
                    setNewComment('');
                  }}
                >
                  Post
                </KitButton>
              </div>
            </div>
          ) : (
            <KitButton kind="ghost" onClick={() => setAdding(true)}>
              + Add comment
            </KitButton>
          )}
        </div>
      )}
    </article>
  );
}
