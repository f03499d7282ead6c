import { performanceColor, type SortColumn, type SortState } from '../utils/staffList';
import type { StaffRecord } from './StaffCard';
import type { StaffKind } from '../utils/staffKinds';
import { PersonCell, SortableHead } from './ListParts';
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
      <SortableHead columns={columns} sort={sort} onSort={onSort} />
      <tbody>
        {records.map((record) => (
          <tr key={record.id}>
            <PersonCell record={record} detail={record[kind.idField]} />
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
