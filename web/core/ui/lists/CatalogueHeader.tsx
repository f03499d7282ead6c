import { Icon } from '@mdi/react';
import { mdiPlus, mdiSync } from '@mdi/js';
import styles from './CatalogueHeader.module.css';

export interface CatalogueHeaderProps {
  title: string;
  /** The line under the title, such as "3 awards in Character Awards". */
  countText: string;
  isOnline: boolean;
  onSync: () => void;
  /** The create button's text, such as "New Award". */
  newLabel: string;
  onNew: () => void;
  /** The search box's placeholder and name, such as "Search awards…". */
  searchLabel: string;
  search: string;
  onSearch: (text: string) => void;
  category: string;
  categories: readonly string[];
  onCategory: (category: string) => void;
}

/**
 * The head of a screen that keeps a catalogue by category (policies, awards): the title and count, the sync
 * button ("Offline" and disabled while offline), the create button, the search box and the category filter.
 */
export function CatalogueHeader(props: CatalogueHeaderProps) {
  const { isOnline } = props;
  return (
    <>
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>{props.title}</h1>
          <span className={styles.muted}>{props.countText}</span>
        </div>
        <div className={styles.row}>
          <button
            type="button"
            className={styles.iconButton}
            title={isOnline ? 'Sync now' : 'Offline'}
            aria-label={isOnline ? 'Sync now' : 'Offline'}
            disabled={!isOnline}
            onClick={props.onSync}
          >
            <Icon path={mdiSync} size={0.7} aria-hidden="true" />
          </button>
          <button type="button" className={styles.button} onClick={props.onNew}>
            <Icon path={mdiPlus} size={0.6} aria-hidden="true" /> {props.newLabel}
          </button>
        </div>
      </header>
      <div className={styles.toolbar}>
        <input
          className={styles.input}
          placeholder={props.searchLabel}
          aria-label={props.searchLabel}
          value={props.search}
          onChange={(event) => props.onSearch(event.target.value)}
        />
        <select
          className={styles.input}
          aria-label="Category"
          value={props.category}
          onChange={(event) => props.onCategory(event.target.value)}
        >
          <option value="">All categories</option>
          {props.categories.map((c) => (
            <option key={c} value={c}>
              {c}
            </option>
          ))}
        </select>
      </div>
    </>
  );
}
