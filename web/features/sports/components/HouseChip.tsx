import type { SchoolHouse } from '../api/sportsTypes';
import styles from './Sports.module.css';

/**
 * A house as a swatch in its colour and its name; for an athlete without a house, their guest school
 * or "Guest".
 */
export function HouseChip({ house, guestSchool }: { house?: SchoolHouse | null; guestSchool?: string | null }) {
  return (
    <span className={styles.chip}>
      <span className={styles.swatch} style={house?.color ? { background: house.color } : undefined} aria-hidden />
      <span>{house ? house.name : guestSchool || 'Guest'}</span>
    </span>
  );
}
