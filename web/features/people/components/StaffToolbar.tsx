import type { StaffKind } from '../utils/staffKinds';
import { ListToolbar } from './ListToolbar';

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
    <ListToolbar
      placeholder={kind.searchPlaceholder}
      search={search}
      setSearch={setSearch}
      countText={kind.count(count)}
      onFilter={onFilter}
      filterTitle={kind.filterTitle}
    />
  );
}
