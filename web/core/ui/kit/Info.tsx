import { mdiCloseCircleOutline, mdiInformationOutline } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useEffect, useState, type ReactNode } from 'react';
import styles from './Info.module.css';

export interface InfoProps {
  text: ReactNode;
  className?: string;
  /** Shows the box only after this many milliseconds. */
  time?: number;
}

/** A dismissible information box. */
export function Info({ text, className, time }: InfoProps) {
  const [shown, setShown] = useState(time === undefined);
  const [closed, setClosed] = useState(false);

  useEffect(() => {
    if (time === undefined) return;
    const timer = setTimeout(() => setShown(true), time);
    return () => clearTimeout(timer);
  }, [time]);

  if (!shown || closed) return null;
  return (
    <div className={[styles.info, className].filter(Boolean).join(' ')} role="note">
      <Icon path={mdiInformationOutline} size={0.85} className={styles.icon} aria-hidden="true" />
      <div className={styles.text}>{text}</div>
      <button type="button" className={styles.close} onClick={() => setClosed(true)} aria-label="Close" title="Close">
        <Icon path={mdiCloseCircleOutline} size={0.85} />
      </button>
    </div>
  );
}
