import { Icon } from '@mdi/react';
import { mdiDeleteOutline, mdiPencilOutline } from '@mdi/js';
import {
  awardeeName,
  isActiveAward,
  isPending,
  roleLabel,
  whenGiven,
  type AssignmentRow,
  type AwardRecord,
} from '../utils/awards';
import { applicableRolesOf, metricForAward } from '../utils/metrics';
import { styles } from './awardsStyles';

interface AwardCardProps {
  award: AwardRecord;
  given: AssignmentRow[];
  open: boolean;
  onToggle: () => void;
  onAssign: () => void;
  onEdit: () => void;
  onDelete: () => void;
  onRemoveAssignment: (row: AssignmentRow) => void;
  busy: boolean;
}

/** One award of the catalogue: its badges and actions, and when open who received it. */
export function AwardCard({
  award,
  given,
  open,
  onToggle,
  onAssign,
  onEdit,
  onDelete,
  onRemoveAssignment,
  busy,
}: AwardCardProps) {
  const metric = metricForAward(award);
  const stop = (action: () => void) => (event: React.MouseEvent) => {
    event.stopPropagation();
    action();
  };
  return (
    <li className={`${styles.card} ${isActiveAward(award) ? '' : styles.dimmed}`} data-testid="award-card">
      <div className={styles.cardHead} onClick={onToggle}>
        <div className={styles.row}>
          <strong>{award.title}</strong>
          {isPending(award) && <span className={styles.pending} title="Pending sync" aria-label="Pending sync" />}
          <span className={styles.muted}>{award.description}</span>
          <span className={styles.badge}>{award.category}</span>
          {applicableRolesOf(award).map((role) => (
            <span key={role} className={styles.badge}>
              {roleLabel(role)}
            </span>
          ))}
          {metric && <span className={styles.badge}>{metric.label}</span>}
          <span className={styles.muted}>{given.length} awarded</span>
        </div>
        <div className={styles.row}>
          <button type="button" className={styles.secondary} onClick={stop(onAssign)}>
            Assign
          </button>
          <button type="button" className={styles.iconButton} title="Edit" aria-label="Edit" onClick={stop(onEdit)}>
            <Icon path={mdiPencilOutline} size={0.6} aria-hidden="true" />
          </button>
          <button
            type="button"
            className={styles.iconButton}
            title="Delete"
            aria-label="Delete"
            onClick={stop(onDelete)}
          >
            <Icon path={mdiDeleteOutline} size={0.6} aria-hidden="true" />
          </button>
        </div>
      </div>
      {open &&
        (given.length === 0 ? (
          <p className={styles.muted}>Not assigned to anyone yet.</p>
        ) : (
          <ul className={styles.assignments} aria-label={`Given ${award.title}`}>
            {given.map((row) => (
              <li key={row.id} className={styles.assignment} data-testid="award-assignment">
                <span>
                  {awardeeName(row)} <span className={styles.muted}>{whenGiven(row)}</span>
                  {isPending(row) && <span className={styles.pending} title="Pending sync" aria-label="Pending sync" />}
                </span>
                <button
                  type="button"
                  className={styles.iconButton}
                  title="Remove assignment"
                  aria-label="Remove assignment"
                  disabled={busy}
                  onClick={() => onRemoveAssignment(row)}
                >
                  <Icon path={mdiDeleteOutline} size={0.6} aria-hidden="true" />
                </button>
              </li>
            ))}
          </ul>
        ))}
    </li>
  );
}
