import { Icon } from '@mdi/react';
import { mdiChevronDown, mdiChevronUp } from '@mdi/js';
import { formatPersonName } from '@/core/format/personName';
import { Avatar } from '@/core/ui/lists/Avatar';
import { performanceColor, type SortColumn, type SortState } from '../utils/staffList';
import type { StaffRecord } from './StaffCard';
import type { StaffKind } from '../utils/staffKinds';
import styles from './StaffList.module.css';

export interface StaffTableProps {
  records: readonly StaffRecord[];
  kind: StaffKind;
  sort: SortState;
  onSort: (column: SortColumn) => void;
  classNameOf: (record: StaffRecord) => string;
  onView: (id: string) => void;
}

/** A figure cell: the value in its band colour, or "No record" when there is none. */
function FigureCell({ value }: { value: unknown }) {
  if (value === null || value === undefined || value === '' || value === 0) return <td>No record</td>;
  return <td style={{ color: performanceColor(value), fontWeight: 600, fontSize: 12 }}>{String(value)}</td>;
}

/** The staff as a table whose headings sort it. */
export function StaffTable({ records, kind, sort, onSort, classNameOf, onView }: StaffTableProps) {
  const columns: Array<[string, SortColumn]> = [
    [kind.nameHeading, 'name'],
    ...(kind.showClass ? [['Class', 'class'] as [string, SortColumn]] : []),
    ['Department', 'department'],
    ['Sex', 'sex'],
    ['Average Performance', 'averagePercentage'],
    ['Attendance Rate', 'attendanceRate'],
  ];
  return (
    <table className={styles.table}>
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
      <tbody>
        {records.map((record) => (
          <tr key={record.id}>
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
                  <div className={styles.muted}>{String(record[kind.idField] ?? '')}</div>
                </div>
              </div>
            </td>
            {kind.showClass && <td>{classNameOf(record)}</td>}
            <td>{typeof record.department === 'string' && record.department ? record.department : '—'}</td>
            <td>{String(record.sex ?? '')}</td>
            <FigureCell value={record.averagePercentage} />
            <FigureCell value={record.attendanceRate} />
            <td>
              <button type="button" className={styles.linkButton} onClick={() => onView(record.id)}>
                ✏ View
              </button>
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
