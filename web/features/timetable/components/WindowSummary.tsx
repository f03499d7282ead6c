import { windowSummaryLines } from '../utils/availabilityEditor';
import type { AvailabilityWindow } from '../utils/windows';
import styles from './Availability.module.css';

/** The windows day by day, or a note when there are none. */
export function WindowSummary({
  windows,
  title,
  emptyNote,
}: {
  windows: readonly AvailabilityWindow[];
  title: string;
  emptyNote: string;
}) {
  const lines = windowSummaryLines(windows);
  return (
    <section aria-label={title}>
      <strong>{title}</strong>
      {lines.length === 0 ? (
        <p className={styles.note}>{emptyNote}</p>
      ) : (
        <ul className={styles.list}>
          {lines.map((line) => (
            <li key={line.day}>
              {line.day}: {line.text}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
