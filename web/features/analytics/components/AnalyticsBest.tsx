import { mdiAlertOutline, mdiTrophyOutline } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useNavigate } from 'react-router-dom';
import type { AnalyticsBest as Best } from '@/core/data/analytics/schoolAnalytics';
import styles from './Analytics.module.css';

export interface AnalyticsBestProps {
  item: Best & { detail?: string };
  onOpen?: (detail: string) => void;
}

/** A best or worst item: its label, the name in bold and the value; opens the person or a table. */
export function AnalyticsBest({ item, onOpen }: AnalyticsBestProps) {
  const navigate = useNavigate();
  const look = item.neutral ? styles.neutral : item.tone === 'best' ? '' : styles.worst;
  const className = `${styles.best} ${look}`;
  const body = (
    <>
      <Icon path={item.tone === 'best' ? mdiTrophyOutline : mdiAlertOutline} size={0.9} aria-hidden />
      <span className={styles.bestText}>
        <span className={styles.tileHint}>{item.label}</span>
        <strong>{item.name}</strong>
        <span>{item.value}</span>
      </span>
    </>
  );
  if (item.to)
    return (
      <button type="button" className={className} onClick={() => navigate(item.to!)}>
        {body}
      </button>
    );
  if (item.detail && onOpen)
    return (
      <button type="button" className={className} onClick={() => onOpen(item.detail!)}>
        {body}
      </button>
    );
  return <div className={className}>{body}</div>;
}
