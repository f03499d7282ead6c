import { useApolloClient } from '@apollo/client';
import { useEffect, useState } from 'react';
import { errorText } from '@/core/data/errors';
import {
  KitField,
  KitInput,
  KitModal,
  KitSelect,
  KitTextArea,
  PersonPicker,
  kitStyles,
  type PickedPerson,
} from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { CORRECT_GRADE, STUDENT_SCORES_FOR_CORRECTION, type ScoreForCorrection } from '../api/scoreCorrection';
import { MIN_REASON, canSaveCorrection, scoreLabel } from '../utils/scoreCorrection';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

export interface GradeCorrectionDialogProps {
  onClose: () => void;
  onDone: () => void;
}

const percentText = (value: number | null | undefined) =>
  value === null || value === undefined ? 'none' : String(value);

/** Corrects a hand-entered score with a reason the ledger keeps beside the old and new score. */
export function GradeCorrectionDialog({ onClose, onDone }: GradeCorrectionDialogProps) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [student, setStudent] = useState<PickedPerson | null>(null);
  const [scores, setScores] = useState<ScoreForCorrection[] | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [scoreId, setScoreId] = useState('');
  const [value, setValue] = useState('');
  const [reason, setReason] = useState('');
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    setScores(null);
    setLoadError(null);
    if (!student) return undefined;
    let current = true;
    client
      .query({
        query: STUDENT_SCORES_FOR_CORRECTION,
        variables: { input: { student: student.id, limit: 200 } },
        fetchPolicy: 'network-only',
      })
      .then(
        (answer) => {
          // Scores from a marked exam question are regraded with their script, never corrected by hand.
          if (current) setScores((answer.data?.grades?.items ?? []).filter((score) => !score.question));
        },
        (error: unknown) => {
          if (current) setLoadError(errorText(error, 'The scores could not be loaded.'));
        },
      );
    return () => {
      current = false;
    };
  }, [client, student]);

  const chosen = scores?.find((score) => score.id === scoreId) ?? null;
  const canSave = !saving && canSaveCorrection(chosen, value, reason);

  const save = async () => {
    if (!chosen || !canSave) return;
    setSaving(true);
    const done = await run(
      client.mutate({
        mutation: CORRECT_GRADE,
        variables: { id: chosen.id, percentage: Number(value), reason: reason.trim() },
        errorPolicy: 'all',
      }),
      'Score corrected',
    );
    setSaving(false);
    if (done) onDone();
  };

  return (
    <KitModal
      title="Correct a score"
      saveLabel="Save correction"
      onClose={onClose}
      onSave={() => void save()}
      saving={saving}
      canSave={canSave}
    >
      <KitField label="Student">
        <PersonPicker
          kind="STUDENT"
          value={student}
          onChange={(person) => {
            setStudent(person ?? null);
            setScoreId('');
            setValue('');
          }}
        />
      </KitField>
      {student &&
        (loadError ? (
          <p className={kitStyles.error}>{loadError}</p>
        ) : !scores ? (
          <p className={kitStyles.hint}>Loading scores…</p>
        ) : scores.length === 0 ? (
          <EmptyState>This student has no hand-entered scores.</EmptyState>
        ) : (
          <KitField label="Score to correct">
            <KitSelect
              value={scoreId}
              placeholder="Choose a score"
              options={scores.map((score) => [score.id, `${scoreLabel(score)}: ${percentText(score.percentage)}`])}
              onChange={(event) => {
                setScoreId(event.target.value);
                setValue('');
              }}
            />
          </KitField>
        ))}
      {chosen && (
        <>
          <KitField label="Correct score" hint={`Now ${percentText(chosen.percentage)}.`}>
            <KitInput
              type="number"
              min={0}
              max={100}
              step="any"
              value={value}
              onChange={(e) => setValue(e.target.value)}
            />
          </KitField>
          <KitField
            label="Why is it being changed?"
            hint="Kept in the ledger beside the old and new score. If the student's report is already published, generate it again afterwards."
          >
            <KitTextArea value={reason} minLength={MIN_REASON} onChange={(e) => setReason(e.target.value)} />
          </KitField>
        </>
      )}
    </KitModal>
  );
}
