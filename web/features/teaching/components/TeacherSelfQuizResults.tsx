import { useEffect, useState } from 'react';
import { KitBadge, KitField, KitPage, KitSelect } from '@/core/ui/compact/kit';
import type { SelfQuizAttempt } from '../api/lessonAids';
import { useClassSelfQuizAttempts } from '../hooks/useClassSelfQuizAttempts';
import { completedLabel, quizPercent } from '../utils/lessonAids';
import { AidToolbar, useAidChoice } from './LessonAidFrame';
import styles from './LessonNotes.module.css';

/** The weeks the filter offers. */
const QUIZ_WEEKS = 20;
const WEEK_OPTIONS = Array.from({ length: QUIZ_WEEKS }, (_, i) => [String(i + 1), `Week ${i + 1}`] as const);

/** One student's self-quiz: score, where it came from, when; a click shows the answers. */
export function SelfQuizAttemptCard({ attempt }: { attempt: SelfQuizAttempt }) {
  const [open, setOpen] = useState(false);
  const score = Number(attempt.score) || 0;
  const total = Number(attempt.totalQuestions) || 0;
  const name = [attempt.student?.firstName, attempt.student?.lastName].filter(Boolean).join(' ');
  const from = attempt.source === 'KEY_POINTS' ? 'from Key Points' : 'from Lesson Note';
  return (
    <div className={styles.card} data-testid="self-quiz-attempt">
      <button type="button" className={styles.attemptHead} onClick={() => setOpen((o) => !o)}>
        <span className={styles.cardHead}>
          {name}
          <KitBadge tone={quizPercent(score, total) >= 50 ? 'ok' : 'warn'}>
            {`${score}/${total} (${quizPercent(score, total)}%)`}
          </KitBadge>
        </span>
        <span className={styles.snippet}>
          Week {attempt.weekNumber} · {from} · {completedLabel(attempt.completedAt)}
        </span>
      </button>
      {open &&
        (attempt.questions ?? []).map((q, i) => (
          <div key={i} className={q.isCorrect ? styles.rightAnswer : styles.wrongAnswer}>
            <div>{q.question}</div>
            <div>
              Answer: {q.studentAnswer || '—'}
              {!q.isCorrect && ` (correct: ${q.correctAnswer ?? ''})`}
            </div>
          </div>
        ))}
    </div>
  );
}

/** How a class did on the self-quizzes students took from their key points and lesson notes. */
export function TeacherSelfQuizResults() {
  const data = useClassSelfQuizAttempts();
  const { loadAttempts } = data;
  const { choice, setChoice, chosen } = useAidChoice(data);
  const [week, setWeek] = useState('');

  useEffect(() => {
    void loadAttempts({ ...choice, weekNumber: week ? Number(week) : null });
  }, [choice, loadAttempts, week]);

  if (data.refLoading) return <KitPage title="Self-Quiz Results">Loading…</KitPage>;
  return (
    <KitPage title="Self-Quiz Results">
      <AidToolbar {...data} choice={choice} onChange={setChoice}>
        <KitField label="Week (optional)">
          <KitSelect
            aria-label="Week (optional)"
            value={week}
            placeholder="All weeks"
            options={WEEK_OPTIONS}
            onChange={(event) => setWeek(event.target.value)}
          />
        </KitField>
      </AidToolbar>
      {chosen &&
        (data.attemptsLoading ? (
          <p className={styles.empty}>Loading attempts…</p>
        ) : data.attempts.length === 0 ? (
          <p className={styles.empty}>No self-quiz attempts yet for this class/subject/term.</p>
        ) : (
          <div className={styles.attempts}>
            {data.attempts.map((attempt) => (
              <SelfQuizAttemptCard key={attempt.id} attempt={attempt} />
            ))}
          </div>
        ))}
    </KitPage>
  );
}
