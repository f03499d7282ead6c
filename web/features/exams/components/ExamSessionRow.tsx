import { useState } from 'react';
import type { StudentSessionItem } from '../api/examMonitorOperations';
import { answeredText, sessionStatusLabel, studentName } from '../utils/examMonitor';
import styles from './Exam.module.css';
import monitor from './ExamMonitor.module.css';
import { StudentPerformanceView, type PerformanceSchool } from './StudentPerformanceView';

export interface ExamSessionRowProps {
  session: StudentSessionItem;
  examTypeLabel: string;
  school?: PerformanceSchool | null;
}

const BADGE: Record<string, string | undefined> = {
  SUBMITTED: styles.open,
  ACTIVE: styles.open,
  FLAGGED: monitor.badText,
};

const when = (value: string | null | undefined) => (value ? new Date(value).toLocaleString() : '—');

/** One student's sitting on the exam type page: timing when opened, and the results once handed in. */
export function ExamSessionRow({ session, examTypeLabel, school }: ExamSessionRowProps) {
  const [open, setOpen] = useState(false);
  const name = studentName(session);
  return (
    <article className={monitor.row} data-testid="session-row">
      <button type="button" className={monitor.rowHead} aria-expanded={open} onClick={() => setOpen((o) => !o)}>
        <span className={monitor.rowName}>
          {name}
          {session.isExternalCandidate && (
            <span title="Exam access code this candidate redeemed to join">
              {' '}
              · Code: {session.examAccessCode || '—'}
            </span>
          )}
        </span>
        <span>{answeredText(session)}</span>
        <span className={`${styles.badge} ${BADGE[session.status ?? ''] ?? styles.closed}`}>
          {sessionStatusLabel(session.status)}
        </span>
        <span aria-hidden="true">{open ? '▴' : '▾'}</span>
      </button>
      {open && (
        <div className={monitor.panel}>
          <section>
            <h3>Timing</h3>
            <p>Started: {when(session.startedAt)}</p>
            <p>Submitted: {when(session.submittedAt)}</p>
            <p>Violations: {session.violations ?? 0}</p>
          </section>
          {session.status === 'SUBMITTED' ? (
            <StudentPerformanceView
              examTypeId={session.examTypeId ?? ''}
              studentId={session.id}
              studentName={name}
              examTypeLabel={examTypeLabel}
              school={school}
            />
          ) : (
            <p className={monitor.muted}>Performance is available once this student submits.</p>
          )}
        </div>
      )}
    </article>
  );
}
