import { useState } from 'react';
import { KitBadge, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { CheckBox } from '@/core/ui/widgets/CheckBox';
import { useEducationSystemLevels, classLevelName } from '@/features/structure';
import { filterRows, termLabel, type FeeTerm, type TermStudentRow } from '../utils/feeGrid';
import { KIT_TONE, billStatusLabel, formatNaira, invoiceTone } from '../utils/money';
import { StudentBillDialog } from './StudentBillDialog';
import type { FeesProps } from './Fees';
import styles from './Finance.module.css';

export interface FeeStudentsTabProps {
  term: FeeTerm;
  classes: Array<{ id: string; name: string }>;
  rows: TermStudentRow[];
  loading: boolean;
  notify: FeesProps['notify'];
  onChanged: () => void;
  onRecordPayment?: FeesProps['onRecordPayment'];
}

/** The term's students with their bills; a row opens the student's bill. */
export function FeeStudentsTab({
  term,
  classes,
  rows,
  loading,
  notify,
  onChanged,
  onRecordPayment,
}: FeeStudentsTabProps) {
  const [filters, setFilters] = useState({ search: '', classId: '', owingOnly: false });
  const [open, setOpen] = useState<TermStudentRow | null>(null);
  const { classNames } = useEducationSystemLevels();
  const shown = filterRows(rows, filters);
  const money = (row: TermStudentRow, value: number, owing = false) =>
    row.invoiceId ? <span className={owing && value > 0 ? styles.owing : undefined}>{formatNaira(value)}</span> : '—';
  const classText = (row: TermStudentRow) => {
    const name =
      typeof row.classNum === 'number' && classNames.length > 0
        ? classLevelName(row.classNum, classNames)
        : (row.className ?? '');
    return row.section ? `${name} ${row.section}` : name;
  };

  return (
    <div className={styles.card}>
      <div className={styles.tabs}>
        <KitInput
          placeholder="Search by name or student ID"
          value={filters.search}
          onChange={(e) => setFilters({ ...filters, search: e.target.value })}
        />
        <KitSelect
          aria-label="Class"
          value={filters.classId}
          placeholder="All classes"
          options={classes.map((c) => [c.id, c.name] as const)}
          onChange={(e) => setFilters({ ...filters, classId: e.target.value })}
        />
        <CheckBox
          label="Owing only"
          checked={filters.owingOnly}
          setChecked={(owingOnly: boolean) => setFilters({ ...filters, owingOnly })}
        />
      </div>
      {rows.length === 0 ? (
        <p className={styles.empty}>{loading ? 'Loading students…' : 'No students to bill yet.'}</p>
      ) : shown.length === 0 ? (
        <p className={styles.empty}>No students match.</p>
      ) : (
        <table className={styles.table}>
          <thead>
            <tr>
              {['Student', 'Class', 'Fees', 'Paid', 'Balance', 'Earlier terms', 'Status'].map((h) => (
                <th key={h}>{h}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {shown.map((row) => (
              <tr
                key={row.studentId}
                className={styles.clickRow}
                tabIndex={0}
                onClick={() => setOpen(row)}
                onKeyDown={(e) => {
                  if (e.key === 'Enter' || e.key === ' ') {
                    e.preventDefault();
                    setOpen(row);
                  }
                }}
              >
                <td>
                  {row.studentName}
                  {row.studentNumber ? <div className={styles.muted}>{row.studentNumber}</div> : null}
                </td>
                <td>{classText(row)}</td>
                <td>{money(row, row.totalAmount)}</td>
                <td>{money(row, row.amountPaid)}</td>
                <td>{money(row, row.balance, true)}</td>
                <td>
                  {row.previousBalance > 0 ? (
                    <span className={styles.owing}>{formatNaira(row.previousBalance)}</span>
                  ) : (
                    '—'
                  )}
                </td>
                <td>
                  {row.invoiceId ? (
                    <KitBadge tone={KIT_TONE[invoiceTone(row.status)]}>{billStatusLabel(row.status)}</KitBadge>
                  ) : (
                    <KitBadge>Not billed</KitBadge>
                  )}
                  {row.adjusted ? <span className={styles.chip}>Adjusted</span> : null}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {open && (
        <StudentBillDialog
          student={{ id: open.studentId, name: open.studentName }}
          termId={term.id!}
          termLabel={termLabel(term)}
          bill={
            open.invoiceId
              ? {
                  invoiceId: open.invoiceId,
                  items: open.items,
                  amountPaid: open.amountPaid,
                  adjusted: open.adjusted,
                  note: open.note ?? null,
                }
              : { invoiceId: null, items: [], amountPaid: 0, adjusted: false, note: null }
          }
          onClose={() => setOpen(null)}
          onSaved={(kind) => {
            notify('success', kind === 'reset' ? "Back on the term's default fees." : 'Fees saved for this student.');
            onChanged();
          }}
          onRecordPayment={
            onRecordPayment && open.invoiceId
              ? () => {
                  onRecordPayment({
                    id: open.invoiceId!,
                    student: { id: open.studentId, firstName: open.studentName, lastName: '' },
                  });
                  setOpen(null);
                }
              : undefined
          }
        />
      )}
    </div>
  );
}
