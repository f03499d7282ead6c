import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { conflictTag, type SchemeSummary } from '../utils/schemeReview';
import { SmallSpinner } from './AssignmentBadges';
import styles from './CurriculumReview.module.css';

/** The schemes awaiting approval, with the selection for approving several at once. */
export function ReviewQueue({
  queue,
  loading,
  openId,
  selected,
  bulkApproving,
  onOpen,
  onSelect,
  onBulkApprove,
}: {
  queue: readonly SchemeSummary[];
  loading: boolean;
  openId: string | null;
  selected: ReadonlySet<string>;
  bulkApproving: boolean;
  onOpen: (id: string) => void;
  /** The new selection. */
  onSelect: (ids: ReadonlySet<string>) => void;
  onBulkApprove: () => void;
}) {
  if (loading && queue.length === 0) return <p className={styles.muted}>Loading review queue…</p>;
  if (queue.length === 0) return <p className={styles.muted}>No schemes awaiting review.</p>;
  const selectable = queue.filter((s) => !s.openConflictCount);
  const chosen = selectable.filter((s) => selected.has(s.id));
  const all = selectable.length > 0 && chosen.length === selectable.length;
  const toggle = (id: string) => {
    const next = new Set(selected);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    onSelect(next);
  };
  return (
    <>
      <div className={styles.bar}>
        <label>
          <input
            type="checkbox"
            checked={all}
            disabled={selectable.length === 0 || bulkApproving}
            onChange={(event) => onSelect(new Set(event.target.checked ? selectable.map((s) => s.id) : []))}
          />{' '}
          Select all
        </label>
        <KitButton disabled={chosen.length === 0 || bulkApproving} onClick={onBulkApprove}>
          {bulkApproving ? (
            <>
              <SmallSpinner /> Approving…
            </>
          ) : chosen.length > 0 ? (
            `Approve ${chosen.length} selected`
          ) : (
            'Approve selected'
          )}
        </KitButton>
      </div>
      {queue.map((scheme) => (
        <div
          key={scheme.id}
          className={[styles.queueRow, scheme.id === openId ? styles.queueRowOpen : ''].filter(Boolean).join(' ')}
        >
          {!scheme.openConflictCount && (
            <input
              type="checkbox"
              aria-label={`Select ${scheme.displayName ?? ''}`}
              checked={selected.has(scheme.id)}
              onChange={() => toggle(scheme.id)}
            />
          )}
          <button
            type="button"
            className={styles.queueMain}
            aria-current={scheme.id === openId ? 'true' : undefined}
            onClick={() => onOpen(scheme.id)}
          >
            <span className={styles.queueName}>
              {scheme.displayName}
              {!!scheme.openConflictCount && <KitBadge tone="bad">{conflictTag(scheme.openConflictCount)}</KitBadge>}
            </span>
            <span className={styles.muted}>
              {scheme.completedWeeks ?? 0}/{scheme.totalWeeks ?? 0} weeks
            </span>
          </button>
        </div>
      ))}
    </>
  );
}
