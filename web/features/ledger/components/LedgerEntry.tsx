import { KitBadge, kitStyles } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import type { LedgerEvent, LedgerLink } from '../api/ledgerOperations';
import {
  AFTER_REPORT_PUBLISHED,
  REPORT_TIMING_LABELS,
  describeLedgerActor,
  formatLedgerValue,
  isCreation,
  recordLine,
} from '../utils/ledgerText';
import styles from './Ledger.module.css';

export interface LedgerEntryProps {
  event: LedgerEvent;
  /** Opens the history of the entry's record; the history windows pass none. */
  onHistory?: (event: LedgerEvent) => void;
  onLink?: (link: LedgerLink) => void;
}

/** One ledger entry: what happened, to what, when, by whom, the values before and after, and why. */
export function LedgerEntry({ event, onHistory, onLink }: LedgerEntryProps) {
  const line = recordLine(event, ' · ');
  const creation = isCreation(event.changes);
  const timing = event.reportTiming ? REPORT_TIMING_LABELS[event.reportTiming] : undefined;
  const history = onHistory && event.record.id !== 'many';
  return (
    <article className={styles.card} aria-label={`Entry #${event.seq}`}>
      <div className={styles.head}>
        <span className={styles.seq} title="This entry's number in the ledger">
          #{event.seq}
        </span>
        <span className={styles.headline}>{event.actionLabel}</span>
        {line && <span>{line}</span>}
        {event.flags.includes(AFTER_REPORT_PUBLISHED) && <KitBadge tone="bad">After the report was published</KitBadge>}
      </div>
      <p className={styles.meta}>
        {formatDate(event.at, true)} · {describeLedgerActor(event)}
      </p>
      {event.changes.length > 0 && (
        <ul className={styles.changes}>
          {event.changes.map((change) => (
            <li key={change.field}>
              <strong>{change.label}:</strong>{' '}
              {creation ? (
                formatLedgerValue(change.to)
              ) : (
                <>
                  <span className={styles.old}>{formatLedgerValue(change.from)}</span> → {formatLedgerValue(change.to)}
                </>
              )}
            </li>
          ))}
        </ul>
      )}
      {event.snapshot != null && <p>What it held: {formatLedgerValue(event.snapshot)}</p>}
      {event.reason && <p className={styles.reason}>Reason given: {event.reason}</p>}
      {(timing || event.links.length > 0 || history) && (
        <div className={styles.foot}>
          {timing && <KitBadge tone={timing.tone}>{timing.text}</KitBadge>}
          {event.links.map((link) => (
            <button
              key={`${link.model}-${link.id}`}
              type="button"
              className={kitStyles.link}
              onClick={() => onLink?.(link)}
            >
              {link.label || link.model}
            </button>
          ))}
          {history && (
            <button type="button" className={kitStyles.link} onClick={() => onHistory(event)}>
              This record&apos;s history
            </button>
          )}
        </div>
      )}
    </article>
  );
}
