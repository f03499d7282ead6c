import styles from './Availability.module.css';

/** The "only at set times" switch of both editors, with the hint for its state. */
export function RestrictionToggle({
  label,
  on,
  onChange,
  hints,
}: {
  label: string;
  on: boolean;
  onChange: (on: boolean) => void;
  hints: { on: string; off: string };
}) {
  return (
    <>
      <label className={styles.row}>
        <input type="checkbox" checked={on} onChange={(event) => onChange(event.target.checked)} />
        {label}
      </label>
      <p className={styles.note}>{on ? hints.on : hints.off}</p>
    </>
  );
}
