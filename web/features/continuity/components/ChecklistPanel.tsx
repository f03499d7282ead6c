import type { ContinuityPhase } from '@qen/contract';
import { Link } from 'react-router-dom';
import { KitButton } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import type { ChecklistItem } from '../types';
import { itemLink, phaseWords } from '../utils/incidentText';
import styles from './Continuity.module.css';

export interface ChecklistPanelProps {
  phase: ContinuityPhase;
  items: ChecklistItem[];
  base: string;
  /** A manager of an open incident may tick, note and add. */
  editable: boolean;
  onTick: (item: ChecklistItem, done: boolean) => void;
  onNote: (item: ChecklistItem) => void;
  onAdd: (phase: ContinuityPhase) => void;
}

/** One phase of the checklist: a row per item with its tick, who did it, its note and link. */
export function ChecklistPanel({ phase, items, base, editable, onTick, onNote, onAdd }: ChecklistPanelProps) {
  const title = phaseWords(phase);
  return (
    <section className={styles.panel} aria-label={title}>
      <h3 className={styles.sectionTitle}>{title}</h3>
      {items.length === 0 ? (
        <p className={styles.muted}>No items.</p>
      ) : (
        <ul className={styles.items}>
          {items.map((item) => {
            const link = itemLink(item.link, base);
            return (
              <li key={item.key} className={styles.item}>
                <input
                  type="checkbox"
                  aria-label={item.label}
                  checked={item.done}
                  disabled={!editable}
                  onChange={(event) => onTick(item, event.target.checked)}
                />
                <div className={styles.itemBody}>
                  <span className={item.done ? styles.done : undefined}>{item.label}</span>
                  {item.done && (
                    <span className={styles.muted}>
                      Done {formatDate(item.doneAt, true)}
                      {item.doneByName ? ` by ${item.doneByName}` : ''}
                    </span>
                  )}
                  {item.note && <span className={styles.muted}>Note: {item.note}</span>}
                  <span>
                    {link && <Link to={link.to}>{link.label}</Link>}{' '}
                    {editable && (
                      <KitButton kind="ghost" onClick={() => onNote(item)}>
                        {item.note ? 'Change note' : 'Add a note'}
                      </KitButton>
                    )}
                  </span>
                </div>
              </li>
            );
          })}
        </ul>
      )}
      {editable && (
        <KitButton kind="ghost" onClick={() => onAdd(phase)}>
          Add an item
        </KitButton>
      )}
    </section>
  );
}
