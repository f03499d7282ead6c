import { useState } from 'react';
import { Prompt } from '@/core/ui/kit/Prompt';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  DELETE_STUDENT_EXAM_SESSION,
  EXTEND_STUDENT_EXAM_TIME,
  FORCE_SUBMIT_STUDENT_EXAM,
  PAUSE_STUDENT_EXAM,
  REGRADE_STUDENT_EXAM_SESSION,
  RESUME_STUDENT_EXAM,
  STUDENT_OVERRIDE_UPDATE,
} from '../api/examMonitorOperations';
import { useSittingActions, type SittingAction } from '../hooks/useSittingActions';
import { formatMinutesSeconds, remainingSecs, type MonitorRow } from '../utils/examMonitor';
import styles from './ExamMonitor.module.css';
import { StudentPerformanceView, type PerformanceSchool } from './StudentPerformanceView';

export interface StudentExamSessionPanelProps {
  student: MonitorRow;
  examId: string | null;
  examTypeId: string;
  onUpdated: () => void;
  studentName: string;
  examTypeLabel: string;
  school?: PerformanceSchool | null;
}

/** A whole number typed in a number box at least `least`, or null; the server refuses what is too large. */
function wholeNumber(text: string, least: number): number | null {
  const value = text.trim() === '' ? Number.NaN : Number(text);
  return Number.isInteger(value) && value >= least ? value : null;
}

/**
 * What the administrator may do with one student's sitting: the student's access, extra time and
 * attempt limit, grading once submitted, the live controls while it runs, and its deletion. The
 * server decides whether the exam's settings allow an action.
 */
export function StudentExamSessionPanel({
  student,
  examId,
  examTypeId,
  onUpdated,
  studentName,
  examTypeLabel,
  school,
}: StudentExamSessionPanelProps) {
  const { running, run } = useSittingActions(onUpdated);
  const notify = useNotify();
  const [allowAccess, setAllowAccess] = useState(student.override?.allowAccess ?? true);
  const [extraTime, setExtraTime] = useState(String(student.override?.extraTime ?? 0));
  const [attemptLimit, setAttemptLimit] = useState(String(student.override?.attemptLimit ?? 1));
  const [extendBy, setExtendBy] = useState('5');
  const [showPerformance, setShowPerformance] = useState(false);
  const [confirmDelete, setConfirmDelete] = useState(false);
  const input = { exam: examId, student: student.id, examType: examTypeId };
  const busy = running !== null;
  const buttonClass = (action: SittingAction) => (running === action ? styles.busy : undefined);
  const status = student.status;

  const saveOverride = () => {
    const extra = wholeNumber(extraTime, 0);
    const attempts = wholeNumber(attemptLimit, 1);
    if (extra === null) return notify('error', 'Extra time must be a whole number of minutes, 0 or more.');
    if (attempts === null) return notify('error', 'The attempt limit must be a whole number, 1 or more.');
    void run(
      'override',
      STUDENT_OVERRIDE_UPDATE,
      { input: { examId, examTypeId, studentId: student.id, extraTime: extra, attemptLimit: attempts, allowAccess } },
      'Override saved',
    );
  };

  const extend = () => {
    const minutes = wholeNumber(extendBy, 1);
    if (minutes === null) return notify('error', 'Extend by a whole number of minutes, 1 or more.');
    void run('extend', EXTEND_STUDENT_EXAM_TIME, { input: { ...input, minutes } }, 'Extend time successful');
  };

  return (
    <div className={styles.panel}>
      <section>
        <h3>Access</h3>
        <label>
          <input
            type="checkbox"
            role="switch"
            checked={allowAccess}
            onChange={(e) => setAllowAccess(e.target.checked)}
          />{' '}
          Allow access (override restrictions)
        </label>
      </section>

      <section>
        <h3>Adjustments</h3>
        <div className={styles.controls}>
          <label>
            Extra Time (min){' '}
            <input type="number" min={0} value={extraTime} onChange={(e) => setExtraTime(e.target.value)} />
          </label>
          <label>
            Attempt Limit{' '}
            <input type="number" min={1} value={attemptLimit} onChange={(e) => setAttemptLimit(e.target.value)} />
          </label>
          <button type="button" disabled={busy} className={buttonClass('override')} onClick={saveOverride}>
            {running === 'override' ? 'Saving…' : 'Save Override'}
          </button>
        </div>
      </section>

      {status === 'SUBMITTED' && (
        <section>
          <h3>Grading</h3>
          <div className={styles.controls}>
            <button
              type="button"
              disabled={busy}
              className={buttonClass('regrade')}
              onClick={() => void run('regrade', REGRADE_STUDENT_EXAM_SESSION, { input }, 'Regrade successful')}
            >
              ⟳ Regrade
            </button>
            <button type="button" onClick={() => setShowPerformance((shown) => !shown)}>
              {showPerformance ? 'Hide Performance' : '◔ View Performance'}
            </button>
          </div>
          {showPerformance && (
            <StudentPerformanceView
              examTypeId={examTypeId}
              studentId={student.id}
              studentName={studentName}
              examTypeLabel={examTypeLabel}
              school={school}
            />
          )}
        </section>
      )}

      {(status === 'ACTIVE' || status === 'PAUSED') && (
        <section>
          <h3>Live Controls</h3>
          {status === 'PAUSED' && (
            <p className={styles.muted}>
              Paused since {student.pausedAt ? new Date(student.pausedAt).toLocaleTimeString() : '—'} —{' '}
              {formatMinutesSeconds(remainingSecs(student))} remaining (frozen)
            </p>
          )}
          <div className={styles.controls}>
            {status === 'ACTIVE' ? (
              <button
                type="button"
                disabled={busy}
                className={buttonClass('pause')}
                onClick={() => void run('pause', PAUSE_STUDENT_EXAM, { input }, 'Pause successful')}
              >
                ⏸ Pause
              </button>
            ) : (
              <button
                type="button"
                disabled={busy}
                className={buttonClass('resume')}
                onClick={() => void run('resume', RESUME_STUDENT_EXAM, { input }, 'Resume successful')}
              >
                ▶ Resume
              </button>
            )}
            <button
              type="button"
              disabled={busy}
              className={buttonClass('forceSubmit')}
              onClick={() => void run('forceSubmit', FORCE_SUBMIT_STUDENT_EXAM, { input }, 'Force submit successful')}
            >
              ⏹ Force Submit
            </button>
            <label>
              <input
                type="number"
                min={1}
                aria-label="Minutes to add"
                value={extendBy}
                onChange={(e) => setExtendBy(e.target.value)}
              />{' '}
              min
            </label>
            <button type="button" disabled={busy} className={buttonClass('extend')} onClick={extend}>
              + Extend Time
            </button>
          </div>
        </section>
      )}

      <section>
        <h3>Danger Zone</h3>
        <button
          type="button"
          disabled={busy}
          className={`${styles.danger} ${buttonClass('delete') ?? ''}`}
          onClick={() => setConfirmDelete(true)}
        >
          🗑 Delete Session
        </button>
      </section>
      <Prompt
        header="Delete Exam Session?"
        text={`This permanently deletes ${studentName}'s exam session and any grades already recorded for it. This cannot be reversed — the student will be able to start the exam again from scratch.`}
        show={confirmDelete}
        setShow={setConfirmDelete}
        onClick={() => {
          setConfirmDelete(false);
          void run('delete', DELETE_STUDENT_EXAM_SESSION, { input }, (message) => message || 'Session deleted');
        }}
      />
    </div>
  );
}
