import { mdiFilterVariant } from '@mdi/js';
import { Menu } from '@/core/ui/kit/Menu';
import staff from './StaffList.module.css';

export interface ListToolbarProps {
  placeholder: string;
  search: string;
  setSearch: (text: string) => void;
  countText: string;
  /** With a handler, the filter button is shown, titled so. */
  onFilter?: () => void;
  filterTitle?: string;
}

/** A list page's toolbar: search with its clear button, the count chip and the optional filter. */
export function ListToolbar({
  placeholder,
  search,
  setSearch,
  countText,
  onFilter,
  filterTitle = 'Filter',
}: ListToolbarProps) {
  return (
    <div className={staff.toolbar}>
      <div className={staff.search}>
        <input
          type="search"
          placeholder={placeholder}
          aria-label={placeholder}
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
      <span className={staff.count}>{countText}</span>
      {onFilter && <Menu path={mdiFilterVariant} text={filterTitle} onClick={onFilter} />}
    </div>
  );
}
