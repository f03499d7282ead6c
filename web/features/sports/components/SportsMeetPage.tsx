import type { ReactNode } from 'react';
import { KitPage } from '@/core/ui/compact/kit';
import type { SportsMeet } from '../api/sportsTypes';
import { useSportsMeet } from '../hooks/useSportsMeet';
import styles from './Sports.module.css';

export const MEET_LOAD_FAILED = "Couldn't load this meet. Interhouse Sports needs an internet connection.";
export const MEET_MISSING = "This meet doesn't exist any more, or you can't open it.";

/**
 * The frame of every meet screen: "Loading…" until the meet is there, the notice when it could not
 * be loaded or does not exist, else the header and the screen's content.
 */
export function SportsMeetPage({
  title,
  subtitle,
  actions,
  children,
}: {
  title: ReactNode;
  subtitle?: ReactNode;
  actions?: ReactNode;
  children?: ReactNode | ((meet: SportsMeet) => ReactNode);
}) {
  const { meet, loading, error } = useSportsMeet();
  if (loading) return <p>Loading…</p>;
  if (!meet) {
    return (
      <p className={styles.notice} role="alert">
        {error ? MEET_LOAD_FAILED : MEET_MISSING}
      </p>
    );
  }
  return (
    <KitPage title={title} hint={subtitle ?? meet.name} actions={actions}>
      {typeof children === 'function' ? children(meet) : children}
    </KitPage>
  );
}
