import { useState } from 'react';
import { classLevelName } from '@/features/structure';
import {
  LOW_TIME_SECS,
  formatMinutesSeconds,
  progressText,
  remainingSecs,
  studentName,
  type MonitorRow,
} from '../utils/examMonitor';
import styles from './ExamMonitor.module.css';
import { SessionStatusDot } from './SessionStatusDot';
import { StudentExamSessionPanel } from './StudentExamSessionPanel';
import type { PerformanceSchool } from './StudentPerformanceView';

export interface MonitorStudentRowProps {
  student: MonitorRow;
  examId: string | null;
  examTypeId: string;
  onUpdated: () => void;
  classNames: readonly string[];
  examTypeLabel: string;
  school?: PerformanceSchool | null;
}

/** One student's sitting in the monitor's list; its head opens the student's controls. */
export function MonitorStudentRow({
  student,
  examId,
  examTypeId,
  onUpdated,
  classNames,
  examTypeLabel,
  school,
}: MonitorStudentRowProps) {
  const [open, setOpen] = useState(false);
  const name = studentName(student);
  const level = typeof student.class === 'number' ? classNames[student.class] : undefined;
  const remaining = remainingSecs(student);
  const violations = student.violations ?? 0;
  return (
    <article className={styles.row} data-testid="monitor-row" data-student={student.id}>
      <button type="button" className={styles.rowHead} aria-expanded={open} onClick={() => setOpen((o) => !o)}>
        <SessionStatusDot status={student.status} />
        <span className={styles.rowName}>
          {name}
          {level ? ` · ${classLevelName(student.class, classNames)}` : ''}
          {student.isExternalCandidate && (
            <span title="Exam access code this candidate redeemed to join">
              {' '}
              · Code: {student.examAccessCode || '—'}
            </span>
          )}
        </span>
        {student.status === 'ACTIVE' && (
          <span
            data-testid="time-left"
            className={remaining !== null && remaining < LOW_TIME_SECS ? styles.warnText : undefined}
            data-warning={remaining !== null && remaining < LOW_TIME_SECS ? 'true' : undefined}
          >
            {formatMinutesSeconds(remaining)}
          </span>
        )}
        {violations > 0 && <span className={styles.badText}>⚠ {violations}</span>}
        <span data-testid="progress">{progressText(student)}</span>
        <span aria-hidden="true">{open ? '▴' : '▾'}</span>
      </button>
      {open && (
        <StudentExamSessionPanel
          student={student}
          examId={examId}
          examTypeId={examTypeId}
          onUpdated={onUpdated}
          studentName={name}
          examTypeLabel={examTypeLabel}
          school={school}
        />
      )}
    </article>
  );
}
