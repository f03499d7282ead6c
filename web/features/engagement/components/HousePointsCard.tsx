import { useMutation } from '@apollo/client';
import { useState } from 'react';
import { KitButton, KitField, KitInput } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { AWARD_HOUSE_POINTS } from '../api/houses';
import { fieldValueOrBlank, HOUSE_POINTS_BOUNDS, HOUSE_REASON_MAX } from '../utils/engagementFormat';
import { HousePointHistory } from './HousePointHistory';
import styles from './Engagement.module.css';

const FIRST_POINTS = 10;

/** Gives the selected house points (or takes them off) with a reason, above its history this term. */
export function HousePointsCard({
  schoolId,
  house,
  onSaved,
  onClose,
}: {
  schoolId: string;
  house: { id: string; name: string };
  onSaved: () => void;
  onClose: () => void;
}) {
  const run = useRunMutation();
  const [award] = useMutation(AWARD_HOUSE_POINTS, { errorPolicy: 'all', fetchPolicy: 'no-cache' });
  const [points, setPoints] = useState<number | ''>(FIRST_POINTS);
  const [reason, setReason] = useState('');
  const [saving, setSaving] = useState(false);
  const [historyVersion, setHistoryVersion] = useState(0);

  const save = async () => {
    setSaving(true);
    // The field's bounds are its own; the server decides on what is sent.
    const amount = points === '' ? 0 : points;
    const done = await run(
      award({ variables: { schoolId, houseId: house.id, amount, reason } }),
      'House points saved.',
    );
    setSaving(false);
    if (!done) return;
    setPoints(FIRST_POINTS);
    setReason('');
    setHistoryVersion((v) => v + 1);
    onSaved();
  };

  return (
    <section className={styles.card} aria-label={`House points for ${house.name}`}>
      <h2 className={styles.cardTitle}>House points for {house.name}</h2>
      <KitField label="Points (−50 to 50)">
        <KitInput
          type="number"
          step={1}
          min={HOUSE_POINTS_BOUNDS.min}
          max={HOUSE_POINTS_BOUNDS.max}
          value={points}
          onChange={(event) => setPoints(fieldValueOrBlank(event.target.value))}
        />
      </KitField>
      <KitField label="Reason">
        <KitInput
          value={reason}
          maxLength={HOUSE_REASON_MAX}
          placeholder="Won the inter-house quiz"
          onChange={(event) => setReason(event.target.value)}
        />
      </KitField>
      <div className={styles.buttons}>
        <KitButton disabled={saving || !reason.trim()} onClick={() => void save()}>
          {saving ? 'Saving…' : 'Save house points'}
        </KitButton>
        <KitButton kind="ghost" onClick={onClose}>
          Close
        </KitButton>
      </div>
      <HousePointHistory key={`${house.id}-${historyVersion}`} schoolId={schoolId} houseId={house.id} />
    </section>
  );
}
