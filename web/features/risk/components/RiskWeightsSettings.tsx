import { useEffect, useRef, useState } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { describeServerError } from '@/core/data/errors';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { useRiskWeights } from '../hooks/useRiskWeights';
import {
  DEFAULT_WEIGHTS,
  totalLine,
  WEIGHT_SLIDERS,
  weightsFrom,
  weightsSum,
  WEIGHTS_TOTAL,
  type Weights,
} from '../utils/riskWeights';
import styles from './Risk.module.css';

const TITLE = 'Early-warning risk weights';
const FAILED = 'Failed to update risk weights.';

/** The settings page's "Early-Warning Weights" section: four sliders that must sum to 100. */
export function RiskWeightsSettings() {
  const schoolId = useSchoolIdForRole('admin');
  const notify = useNotify();
  const risk = useRiskWeights(schoolId);
  const [values, setValues] = useState<Weights>(DEFAULT_WEIGHTS);
  const loaded = useRef(false);

  // Only the first weights read replace the starting values, so a later answer keeps the user's moves.
  useEffect(() => {
    if (loaded.current || !risk.weights) return;
    loaded.current = true;
    setValues(weightsFrom(risk.weights));
  }, [risk.weights]);

  const busy = risk.loading || risk.saving;
  const sum = weightsSum(values);
  const save = async () => {
    try {
      // Without an answer nothing is known to be saved: not a success to report.
      if (!(await risk.update(values))) notify('error', FAILED);
      else notify('success', 'Risk weights updated.');
    } catch (error) {
      notify('error', describeServerError(error, FAILED));
    }
  };

  return (
    <section aria-label={TITLE}>
      <h2>{TITLE}</h2>
      <p className={kitStyles.hint}>
        Controls how attendance, grade decline, disciplinary history and (optionally) student-app activity combine into
        each student&apos;s risk score. Must sum to 100.
      </p>
      <div className={styles.sliders}>
        {WEIGHT_SLIDERS.map(({ key, label, min, max }) => (
          <label key={key} className={styles.slider}>
            <span>{label}</span>
            <strong>{values[key]}</strong>
            <input
              type="range"
              min={min}
              max={max}
              step={1}
              value={values[key]}
              disabled={busy}
              aria-label={label}
              onChange={(event) => {
                const value = Math.round(Number(event.target.value));
                if (Number.isFinite(value)) setValues((current) => ({ ...current, [key]: value }));
              }}
            />
          </label>
        ))}
      </div>
      <p className={sum === WEIGHTS_TOTAL ? styles.totalOk : styles.totalOff} role="status">
        {totalLine(values)}
      </p>
      <KitButton disabled={busy || sum !== WEIGHTS_TOTAL} onClick={() => void save()}>
        {risk.saving ? 'Saving…' : 'Save weights'}
      </KitButton>
      {risk.weights?.updatedAt && (
        <p className={kitStyles.hint}>Last updated {new Date(risk.weights.updatedAt).toLocaleDateString()}</p>
      )}
    </section>
  );
}
