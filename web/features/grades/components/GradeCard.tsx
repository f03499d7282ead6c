import { gradeLetterFor, gradeTone, type GradeSystem } from '@qen/contract';
import { useState, type MouseEvent } from 'react';
import { titleCase } from '@/core/format/textCase';
import { Prompt } from '@/core/ui/kit/Prompt';
import { useClassLevelName } from '@/features/structure';
import { parsedObject, type GradeRecord, type GradeStudent } from '../utils/gradeReview';
import styles from './TeacherGrades.module.css';

export interface ReviewMeta {
  label: string;
  color?: string;
  style?: string;
}

/** The bar under a percentage, filled to it (kept within 0 to 100). */
export function PercentBar({ value }: { value: number }) {
  const width = Math.min(Math.max(value, 0), 100);
  return (
    <span className={styles.bar} aria-hidden="true">
      <span className={styles.barFill} style={{ width: `${width}%` }} />
    </span>
  );
}

/** The letter of a percentage under the school's system, its tone, the percentage and its bar. */
export function GradeLetterBadge({ percentage, system }: { percentage: number; system: GradeSystem }) {
  const letter = gradeLetterFor(percentage, system);
  const raw = letter ? gradeTone(letter, system) : 'f';
  const tone = raw === 'e' ? 'd' : raw || 'f';
  return (
    <span className={styles.letterBox}>
      <span className={`${styles.letter} ${styles[`tone-${tone}`]}`} data-testid="grade-letter">
        {letter || '—'}
      </span>
      <span>{percentage}%</span>
      <PercentBar value={percentage} />
    </span>
  );
}

/** The student of a card: photo, name (else the student id), class and section, id. */
export function StudentChip({ student }: { student: GradeStudent | null }) {
  const level = useClassLevelName(student?.class?.class?.class ?? null);
  const name = `${student?.firstName ?? ''} ${student?.lastName ?? ''}`.trim();
  return (
    <span className={styles.chip}>
      {student?.image && <img src={student.image} alt="" className={styles.photo} />}
      <span>
        <strong>{name ? titleCase(name) : (student?.studentId ?? '')}</strong>
        {student?.class?.section && (
          <span className={styles.muted}>
            {' '}
            {level} Section {student.class.section}
          </span>
        )}
        <span className={styles.muted}> {student?.studentId}</span>
      </span>
    </span>
  );
}

export interface GradeCardProps {
  grade: GradeRecord;
  isAdmin: boolean;
  system: GradeSystem;
  reviewMeta: Record<string, ReviewMeta>;
  onOpen: () => void;
  onDelete: () => void;
  onDecideDeletion: (approve: boolean) => void;
  onDecideModification: (approve: boolean) => void;
}

/** One grade record of a question set's list: student, letter, review status and request actions. */
export function GradeCard({
  grade,
  isAdmin,
  system,
  reviewMeta,
  onOpen,
  onDelete,
  onDecideDeletion,
  onDecideModification,
}: GradeCardProps) {
  const [confirming, setConfirming] = useState(false);
  const percentage = grade.percentage ?? 0;
  const student = parsedObject<GradeStudent>(grade.student);
  const cass = parsedObject<{ name?: string }>(grade.cass);
  const review = reviewMeta[grade.reviewStatus ?? 'APPROVED'];
  // The list holds one such button per card: its name says whose grade it removes.
  const whose = `${student?.firstName ?? ''} ${student?.lastName ?? ''}`.trim() || student?.studentId || 'this student';
  const stop = (work: () => void) => (event: MouseEvent) => {
    event.stopPropagation();
    work();
  };
  return (
    <article className={styles.card} data-testid="grade-card" onClick={onOpen}>
      <StudentChip student={student} />
      {cass?.name && <span className={styles.muted}>{cass.name}</span>}
      <GradeLetterBadge percentage={percentage} system={system} />
      {review && (
        <span className={`${styles.review} ${styles[`review-${review.color ?? ''}`] ?? ''}`}>{review.label}</span>
      )}
      <span className={styles.cardActions}>
        {grade.deletionStatus === 'PENDING' && (
          <>
            <span className={styles.pending}>Deletion pending</span>
            {isAdmin && (
              <>
                <button type="button" onClick={stop(() => onDecideDeletion(true))}>
                  Approve
                </button>
                <button type="button" onClick={stop(() => onDecideDeletion(false))}>
                  Reject
                </button>
              </>
            )}
          </>
        )}
        {grade.modificationRequestStatus === 'PENDING' && (
          <>
            <span className={styles.pending}>Modification pending</span>
            {isAdmin && (
              <>
                <button type="button" onClick={stop(() => onDecideModification(true))}>
                  Approve
                </button>
                <button type="button" onClick={stop(() => onDecideModification(false))}>
                  Reject
                </button>
              </>
            )}
          </>
        )}
        {grade.deletionStatus !== 'PENDING' && (
          <button
            type="button"
            aria-label={`${isAdmin ? 'Delete' : 'Request deletion of'} the grade of ${whose}`}
            onClick={stop(() => setConfirming(true))}
          >
            {isAdmin ? 'Delete' : 'Request deletion'}
          </button>
        )}
      </span>
      <span onClick={(event) => event.stopPropagation()}>
        <Prompt
          show={confirming}
          setShow={setConfirming}
          header={isAdmin ? 'Delete Grade?' : 'Request deletion?'}
          text={
            isAdmin
              ? "This will permanently remove the grade record. The student's terminal report will also be updated. This cannot be reversed."
              : 'An admin will need to approve this before the grade record is actually removed.'
          }
          onClick={() => {
            setConfirming(false);
            onDelete();
          }}
        />
      </span>
    </article>
  );
}
