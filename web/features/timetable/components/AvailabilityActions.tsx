import { OFFLINE_SAVE_NOTE } from '../utils/availabilitySave';
import styles from './Availability.module.css';

/** The offline note, "Reset" and the save button, both usable only with a change and not while saving. */
export function AvailabilityActions({
  online,
  changed,
  saving,
  saveText,
  onReset,
  onSave,
}: {
  online: boolean;
  changed: boolean;
  saving: boolean;
  saveText: string;
  onReset: () => void;
  onSave: () => void;
}) {
  return (
    <>
      {!online && <p className={styles.note}>{OFFLINE_SAVE_NOTE}</p>}
      <div className={styles.actions}>
        <button type="button" className={styles.secondary} disabled={!changed || saving} onClick={onReset}>
          Reset
        </button>
        <button type="button" className={styles.button} disabled={!changed || saving} onClick={onSave}>
          {saveText}
        </button>
      </div>
    </>
  );
}
