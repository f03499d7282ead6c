import { Icon } from '@mdi/react';
import { mdiChevronDown, mdiChevronUp, mdiClose, mdiFilterVariant } from '@mdi/js';
import type { FormEvent, ReactNode } from 'react';
import { formatPersonName } from '@/core/format/personName';
import { Button } from '@/core/ui/kit/Button';
import { Menu } from '@/core/ui/kit/Menu';
import { Avatar } from '@/core/ui/lists/Avatar';
import type { SortColumn, SortState } from '../utils/staffList';
import styles from './StaffList.module.css';

/** A people table's headings: each sorts by its column, the sorted one marked with its direction. */
export function SortableHead({
  columns,
  sort,
  onSort,
}: {
  columns: ReadonlyArray<[string, SortColumn]>;
  sort: SortState;
  onSort: (column: SortColumn) => void;
}) {
  return (
    <thead>
      <tr>
        {columns.map(([heading, column]) => (
          <th
            key={column}
            aria-sort={sort.column === column ? (sort.direction === 'asc' ? 'ascending' : 'descending') : undefined}
          >
            <button type="button" onClick={() => onSort(column)}>
              {heading}
              {sort.column === column && (
                <Icon path={sort.direction === 'asc' ? mdiChevronUp : mdiChevronDown} size={0.6} aria-hidden="true" />
              )}
            </button>
          </th>
        ))}
        <th>Actions</th>
      </tr>
    </thead>
  );
}

/** A table's first cell: the small picture, the display name and an identifying line under it. */
export function PersonCell({ record, detail }: { record: Record<string, unknown>; detail: unknown }) {
  return (
    <td>
      <div className={styles.nameCell}>
        <Avatar
          size={32}
          firstName={record.firstName as string}
          lastName={record.lastName as string}
          image={record.image as string}
        />
        <div>
          <div>{formatPersonName(record)}</div>
          <div className={styles.muted}>{String(detail ?? '')}</div>
        </div>
      </div>
    </td>
  );
}

/** A list's filter dialog: its head with "Close", the choices, and "Clear" and "Apply". */
export function FilterFrame({
  onApply,
  onClose,
  onClear,
  children,
}: {
  onApply: () => void;
  onClose: () => void;
  onClear: () => void;
  children: ReactNode;
}) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onApply();
  };
  return (
    <form className={styles.filter} onSubmit={submit} aria-label="Filter">
      <div className={styles.filterHead}>
        <h2>
          <Icon path={mdiFilterVariant} size={0.8} aria-hidden="true" /> Filter
        </h2>
        <Menu path={mdiClose} text="Close" onClick={onClose} />
      </div>
      {children}
      <div className={styles.filterButtons}>
        <Button onClick={onClear}>Clear</Button>
        <Button type="submit">Apply</Button>
      </div>
    </form>
  );
}

/** One labelled drop-down of a filter dialog. */
export function FilterChoice({
  label,
  value,
  options,
  onChange,
}: {
  label: string;
  value: string;
  options: ReadonlyArray<readonly [string, string]>;
  onChange: (value: string) => void;
}) {
  return (
    <label className={styles.filterGroup}>
      <span>{label}</span>
      <select aria-label={label} value={value} onChange={(e) => onChange(e.target.value)}>
        {options.map(([option, text]) => (
          <option key={option} value={option}>
            {text}
          </option>
        ))}
      </select>
    </label>
  );
}
