import { mdiFilterVariant } from '@mdi/js';
import { Menu } from '@/core/ui/kit/Menu';
import type { StaffKind } from '../utils/staffKinds';
import styles from './StaffList.module.css';

export interface StaffToolbarProps {
  kind: StaffKind;
  search: string;
  setSearch: (text: string) => void;
  count: number;
  onFilter: () => void;
}

/** The list header's toolbar: search, the count chip and the filter button. */
export function StaffToolbar({ kind, search, setSearch, count, onFilter }: StaffToolbarProps) {
  return (
    <div className={styles.toolbar}>
      <div className={styles.search}>
        <input
          type="search"
          placeholder={kind.searchPlaceholder}
          aria-label={kind.searchPlaceholder}
          autoComplete="off"
          spellCheck={false}
          value={search}
          onChange={(e) => setSearch(e.target.value)}
        />
        {search && (
          <button type="button" aria-label="Clear search" onClick={() => setSearch('')}>
            ✕
          </button>
        )}
      </div>
      <span className={styles.count}>{kind.count(count)}</span>
      <Menu path={mdiFilterVariant} text={kind.filterTitle} onClick={onFilter} />
    </div>
  );
}
