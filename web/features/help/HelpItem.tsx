import { mdiChevronDown } from '@mdi/js';
import { Icon } from '@mdi/react';
import { highlightMatches } from './highlightMatches';
import type { HelpEntry } from './helpTypes';
import styles from './Help.module.css';

export interface HelpItemProps {
  item: HelpEntry;
  isOpen: boolean;
  onToggle: () => void;
  query: string;
}

export function HelpItem({ item, isOpen, onToggle, query }: HelpItemProps) {
  return (
    <div className={[styles.item, isOpen ? styles.itemOpen : ''].join(' ')}>
      <button type="button" className={styles.question} aria-expanded={isOpen} onClick={onToggle}>
        <span>{highlightMatches(item.q, query)}</span>
        <Icon path={mdiChevronDown} size={0.8} className={isOpen ? styles.chevronOpen : styles.chevron} />
      </button>
      {isOpen && (
        <div className={styles.answer}>
          <p>{highlightMatches(item.a, query)}</p>
          {item.steps && item.steps.length > 0 && (
            <ol>
              {item.steps.map((step, i) => (
                <li key={i}>{highlightMatches(step, query)}</li>
              ))}
            </ol>
          )}
        </div>
      )}
    </div>
  );
}
