import styles from './Sports.module.css';

/** What a reader sees where only the admin or an official may act. */
export function SportsNoAccess({ what = 'make changes here' }: { what?: string }) {
  return (
    <p className={styles.muted}>
      Only the admin or a sports official can {what}. Ask your admin to make you an official.
    </p>
  );
}
