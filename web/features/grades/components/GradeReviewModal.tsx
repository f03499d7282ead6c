import { useCallback, useMemo, useRef, useState } from 'react';
import { formatPersonName } from '@/core/format/personName';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useNotify } from '@/core/ui/kit/useNotify';
import { signedInRole, useGradeActions } from '../hooks/useGradeActions';
import {
  adjustmentsInput,
  approveInput,
  isLockedFor,
  questionIndex,
  requestPending,
  type GradeRecord,
  type RowAdjustment,
  type SetSection,
} from '../utils/gradeReview';
import { AiAnswerReview } from './AiAnswerReview';
import styles from './GradeReview.module.css';

export interface GradeReviewModalProps {
  grade: GradeRecord;
  question: { sections?: SetSection[] | null };
  /** Receives the stored record after a review or a request. */
  onReviewed: (record: DataRecord) => void;
  onClose: () => void;
  reload?: () => unknown;
}

/** The review of an AI-marked grade: approve it, adjust it question by question, or ask to edit a locked one. */
export function GradeReviewModal({ grade, question, onReviewed, onClose, reload }: GradeReviewModalProps) {
  const actions = useGradeActions(reload);
  const notify = useNotify();
  const index = useMemo(() => questionIndex(question.sections), [question.sections]);
  const submitted = useMemo(
    () => new Map((grade.submittedAnswers ?? []).map((answer) => [answer.id, answer])),
    [grade.submittedAnswers],
  );
  const locked = isLockedFor(grade, signedInRole());
  const pending = requestPending(grade);
  const rows = useRef(new Map<string, RowAdjustment>());
  const [feedback, setFeedback] = useState(grade.teacherOverallFeedback ?? '');
  const [reason, setReason] = useState('');
  const [busy, setBusy] = useState<'' | 'approve' | 'save' | 'request'>('');

  const onAdjust = useCallback((questionId: string, score: number, text: string) => {
    rows.current.set(questionId, { questionId, teacherAdjustedScore: score, teacherFeedback: text });
  }, []);

  const runWith = async (kind: 'approve' | 'save' | 'request', work: () => Promise<DataRecord | null>) => {
    setBusy(kind);
    try {
      const record = await work();
      if (record) {
        onReviewed(record);
        onClose();
      } else if (kind === 'request') {
        notify('error', 'Could not request modification permission.');
      }
    } finally {
      setBusy('');
    }
  };

  const max = grade.aiMaxPossibleScore ?? grade.totalPoints ?? '?';
  return (
    <section className={styles.panel} aria-label="Review AI Grading">
      <header className={styles.panelHead}>
        <h2>Review AI Grading — {formatPersonName(grade.student ?? null)}</h2>
        <button type="button" aria-label="Close" className={styles.close} onClick={onClose}>
          ×
        </button>
      </header>
      <p>
        AI scored this submission {grade.aiTotalScore ?? 0} / {max} pts ({grade.percentage ?? 0}%). You can adjust
        individual question scores below, then approve or save.
      </p>
      {grade.aiOverallFeedback && (
        <div className={styles.note}>
          <span className={styles.label}>AI summary</span>
          <p>{grade.aiOverallFeedback}</p>
        </div>
      )}
      {locked && !pending && (
        <div className={styles.locked}>
          <strong>Modification locked</strong>
          <p>
            This grade has already been modified once. You can still approve it as-is, but saving further adjustments
            needs permission from your admin.
          </p>
          <textarea
            rows={2}
            placeholder="Why do you need to modify this grade again? (optional)"
            value={reason}
            onChange={(event) => setReason(event.target.value)}
          />
        </div>
      )}
      {locked && pending && (
        <div className={styles.locked}>
          <strong>Modification pending</strong>
          <p>Awaiting admin approval to modify this grade again.</p>
        </div>
      )}
      {(grade.aiAnswers ?? []).map((ai) => {
        const entry = index.get(ai.questionId);
        return (
          <AiAnswerReview
            key={ai.questionId}
            aiAns={ai}
            question={entry?.question ?? null}
            label={entry?.label ?? null}
            submitted={submitted.get(ai.questionId) ?? null}
            onAdjust={onAdjust}
            editable={!locked}
          />
        );
      })}
      <label className={styles.feedback}>
        Overall teacher feedback (shown to student)
        <textarea
          rows={3}
          placeholder="Write overall feedback for the student…"
          value={feedback}
          onChange={(event) => setFeedback(event.target.value)}
        />
      </label>
      <footer className={styles.footer}>
        <button type="button" disabled={!!busy} onClick={onClose}>
          Cancel
        </button>
        <button
          type="button"
          disabled={!!busy}
          onClick={() => void runWith('approve', () => actions.reviewGrade(grade, approveInput(grade.id, feedback)))}
        >
          ✓ Approve as-is
        </button>
        {!locked ? (
          <button
            type="button"
            className={styles.primary}
            disabled={!!busy}
            onClick={() =>
              void runWith('save', () => actions.reviewGrade(grade, adjustmentsInput(grade.id, rows.current, feedback)))
            }
          >
            {busy === 'save' ? 'Saving…' : 'Save Adjustments'}
          </button>
        ) : (
          <button
            type="button"
            className={styles.primary}
            disabled={!!busy || pending}
            onClick={() => void runWith('request', () => actions.requestModification(grade, reason))}
          >
            {pending ? 'Permission requested' : busy === 'request' ? 'Requesting…' : 'Request permission to edit'}
          </button>
        )}
      </footer>
    </section>
  );
}
