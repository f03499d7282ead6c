import styles from './NotAvailable.module.css';

export const NOT_AVAILABLE_TEXT = 'Not available in this build';

/** Stands where a screen of a part of the application that this build does not have yet would be. */
export function NotAvailable({ screen }: { screen: string }) {
  return (
    <section className={styles.notice} data-missing-screen={screen}>
      <h2 className={styles.title}>{NOT_AVAILABLE_TEXT}</h2>
      <p className={styles.name}>{screen}</p>
    </section>
  );
}
