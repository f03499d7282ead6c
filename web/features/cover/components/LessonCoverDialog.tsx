import { useMutation, useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitBadge, KitField, KitInput, KitModal, kitStyles } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { ASSIGN_LESSON_COVER, LESSON_COVER_OPTIONS, type CoverOption } from '../api/lessonCover';
import { coverBadge, noteOrNull } from '../utils/coverOption';
import styles from './LessonCoverDialog.module.css';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

/** The item the dialog is about: a Control Room item whose target is the lesson's record. */
export interface CoverItem {
  title: string;
  detail?: string | null;
  target: { id?: string | null };
}

/** Picks a cover teacher for one lesson from the teachers the server finds free then. */
export function LessonCoverDialog({
  item,
  onClose,
  onAssigned,
}: {
  item: CoverItem;
  onClose: () => void;
  onAssigned: () => void;
}) {
  const lessonId = item.target.id ?? '';
  const options = useQuery<{ lessonCoverOptions: CoverOption[] | null }>(LESSON_COVER_OPTIONS, {
    variables: { periodAttendance: lessonId },
    fetchPolicy: 'no-cache',
    skip: !lessonId,
  });
  const [assign] = useMutation(ASSIGN_LESSON_COVER, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const run = useRunMutation();
  const [picked, setPicked] = useState<string | null>(null);
  const [note, setNote] = useState('');
  const [saving, setSaving] = useState(false);
  const list = options.data?.lessonCoverOptions ?? [];

  const save = async () => {
    if (!picked) return;
    setSaving(true);
    const done = await run(
      assign({ variables: { periodAttendance: lessonId, teacher: picked, note: noteOrNull(note) } }),
      'Cover teacher assigned',
    );
    setSaving(false);
    if (done) onAssigned();
  };

  return (
    <KitModal
      title="Assign a cover teacher"
      saveLabel="Assign"
      onClose={onClose}
      onSave={save}
      saving={saving}
      canSave={!!picked}
    >
      <p>
        <strong>{item.title}</strong>
      </p>
      {item.detail && <p className={kitStyles.hint}>{item.detail}</p>}
      {options.error && <p className={kitStyles.error}>{options.error.message}</p>}
      {options.loading && <p className={kitStyles.hint}>Finding free teachers…</p>}
      {!options.loading && !options.error && options.data && list.length === 0 && (
        <EmptyState>
          No teacher is free at this time. You can cancel the lesson from Staff → Accountability, or close this item
          with a reason.
        </EmptyState>
      )}
      <div className={styles.options}>
        {list.map((option) => {
          const badge = coverBadge(option);
          return (
            <button
              key={option.id}
              type="button"
              aria-pressed={picked === option.id}
              className={picked === option.id ? `${styles.option} ${styles.picked}` : styles.option}
              onClick={() => setPicked(option.id)}
            >
              <span>
                <strong>{option.name}</strong>
                {option.reasons && option.reasons.length > 0 && (
                  <span className={kitStyles.hint}> {option.reasons.join(' · ')}</span>
                )}
                {option.overLimit && option.limitReasons && option.limitReasons.length > 0 && (
                  <span className={styles.late}> {option.limitReasons.join(' · ')}</span>
                )}
              </span>
              {badge && <KitBadge tone={badge[1]}>{badge[0]}</KitBadge>}
            </button>
          );
        })}
      </div>
      {list.length > 0 && (
        <KitField label="Note for the cover teacher (optional)">
          <KitInput
            value={note}
            maxLength={300}
            placeholder="e.g. Continue from page 42"
            onChange={(event) => setNote(event.target.value)}
          />
        </KitField>
      )}
    </KitModal>
  );
}
