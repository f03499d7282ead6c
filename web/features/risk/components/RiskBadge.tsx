import styles from './Risk.module.css';

const BANDS: Readonly<Record<string, [text: string, className: string]>> = {
  LOW: ['Low risk', styles.bandLow],
  MEDIUM: ['Medium risk', styles.bandMedium],
  HIGH: ['High risk', styles.bandHigh],
};

/** A pill naming a student's risk band; nothing for a missing or unknown band. */
export function RiskBadge({ band }: { band?: string | null }) {
  const known = band ? BANDS[band] : undefined;
  if (!known) return null;
  return <span className={`${styles.badge} ${known[1]}`}>{known[0]}</span>;
}
