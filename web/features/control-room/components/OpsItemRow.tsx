import { KitBadge, KitButton, kitStyles } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import type { OpsItem } from '../api/opsRoom';
import {
  badgeTone,
  deadlineMark,
  escalationBadge,
  isOpenItem,
  relativeTime,
  shownRows,
  statusLabel,
} from '../utils/opsItems';
import styles from './ControlRoom.module.css';

export const StatusBadge = ({ item }: { item: OpsItem }) => (
  <KitBadge tone={badgeTone(item)}>{statusLabel(item)}</KitBadge>
);

/**
 * An item's status badge, and its escalation badge while it is open and passed on. The escalation
 * badge speaks to the administrator ("Escalated to you"), so only the administrator's lists show it.
 */
export function ItemBadges({ item }: { item: OpsItem }) {
  const passed = escalationBadge(item);
  return (
    <>
      <StatusBadge item={item} />
      {passed && <KitBadge tone="warn">{passed}</KitBadge>}
    </>
  );
}

/** "in 3 h", late when overdue, with the full date and time as its tooltip. */
export function Deadline({ item, now }: { item: OpsItem; now?: number }) {
  return (
    <span title={formatDate(item.dueAt, true)} className={item.overdue ? styles.late : undefined}>
      {relativeTime(item.dueAt, now)}
    </span>
  );
}

export interface RowAction {
  label: string;
  onClick: () => void;
}

/** One item in a list: what, whose, by when, and what can be done from here. */
export function OpsItemRow({ item, actions }: { item: OpsItem; actions: RowAction[] }) {
  const mark = deadlineMark(item);
  const open = isOpenItem(item);
  return (
    <div
      className={[styles.row, mark === 'late' && styles.rowLate, mark === 'soon' && styles.rowSoon]
        .filter(Boolean)
        .join(' ')}
      data-item={item.id}
      data-mark={mark ?? undefined}
    >
      <div className={styles.rowMain}>
        <strong>{item.title}</strong>
        {item.detail && <div className={kitStyles.hint}>{item.detail}</div>}
        <div>
          <ItemBadges item={item} />
        </div>
      </div>
      <div className={styles.rowMeta}>
        <span>
          Owner: <strong>{item.owner.name}</strong>
        </span>
        {open ? (
          <span>
            Deadline: <Deadline item={item} />
          </span>
        ) : (
          <span>Closed: {formatDate(item.resolvedAt, true)}</span>
        )}
      </div>
      <div className={styles.rowActions}>
        {actions.map((action) => (
          <KitButton key={action.label} kind="ghost" onClick={action.onClick}>
            {action.label}
          </KitButton>
        ))}
      </div>
    </div>
  );
}

/** Five rows, then a toggle for the rest. */
export function ShownRows({
  items,
  expanded,
  onToggle,
  render,
}: {
  items: readonly OpsItem[];
  expanded: boolean;
  onToggle: () => void;
  render: (item: OpsItem) => JSX.Element;
}) {
  const { rows, toggle } = shownRows(items, expanded);
  return (
    <div className={styles.rows}>
      {rows.map(render)}
      {toggle && (
        <button type="button" className={styles.toggle} onClick={onToggle}>
          {toggle}
        </button>
      )}
    </div>
  );
}
