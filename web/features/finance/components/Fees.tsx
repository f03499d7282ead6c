import { useQuery } from '@apollo/client';
import { useEffect, useMemo, useState } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitSelect } from '@/core/ui/compact/kit';
import { useEducationSystemLevels } from '@/features/structure';
import { FEE_CLASSES, FEE_TERMS, TERM_STUDENT_FEES } from '../api/feeOperations';
import { useFeeTypeNames } from '../hooks/useFeeTypeNames';
import {
  chosenTerm,
  classOptions,
  termFigures,
  type FeeClass,
  type FeeTerm,
  type TermStudentRow,
} from '../utils/feeGrid';
import { formatNaira } from '../utils/money';
import { FeeStructureTab } from './FeeStructureTab';
import { FeeStudentsTab } from './FeeStudentsTab';
import styles from './Finance.module.css';

export interface FeesProps {
  schoolId: string;
  isOnline: boolean;
  notify: (result: 'success' | 'error', message: string) => void;
  onRecordPayment?: (invoice: { id: string; student: { id: string; firstName: string; lastName: string } }) => void;
  /** Raised by the host after it recorded a payment: the student rows are fetched again. */
  refreshKey?: number;
}

/**
 * The term's fees: its fee structure (saved, and applied to the students as their bills) and its
 * students with their bills. Everything is the server's, so the grid needs a connection.
 */
export function Fees(props: FeesProps) {
  if (!props.isOnline) return <p className={styles.empty}>Fees need an internet connection.</p>;
  return <OnlineFees {...props} />;
}

function OnlineFees({ schoolId, notify, onRecordPayment, refreshKey = 0 }: FeesProps) {
  const [picked, setPicked] = useState('');
  const [tab, setTab] = useState<'structure' | 'students'>('structure');
  const terms = useQuery<{ schoolCalendar: { terms: FeeTerm[] } | null }>(FEE_TERMS, {
    variables: { schoolId },
    fetchPolicy: 'network-only',
    skip: !schoolId,
  });
  const term = chosenTerm(terms.data?.schoolCalendar?.terms ?? [], picked);
  const rows = useQuery<{ termStudentFees: TermStudentRow[] }>(TERM_STUDENT_FEES, {
    variables: { term: term?.id },
    fetchPolicy: 'network-only',
    skip: !term,
    notifyOnNetworkStatusChange: true,
  });
  const { refetch } = rows;
  useEffect(() => {
    if (refreshKey !== 0) void refetch().catch(() => undefined);
  }, [refreshKey, refetch]);

  const feeTypeNames = useFeeTypeNames();
  const classes = useFeeClasses(schoolId);
  const studentRows = rows.data?.termStudentFees ?? [];
  const figures = termFigures(studentRows);

  if (!term) {
    return (
      <p className={styles.empty}>
        {terms.loading ? 'Loading terms…' : 'Set up a session and term first (Settings → Sessions).'}
      </p>
    );
  }
  const termOptions = (terms.data?.schoolCalendar?.terms ?? []).map(
    (t) => [t.id, `${t.name ?? ''}${t.isCurrent ? ' (current)' : ''}`] as const,
  );
  return (
    <div>
      <div className={styles.tabs}>
        <label>
          Term{' '}
          <KitSelect
            aria-label="Term"
            value={term.id}
            options={termOptions}
            onChange={(e) => setPicked(e.target.value)}
          />
        </label>
        {(
          [
            ['structure', 'Fee structure'],
            ['students', `Students (${studentRows.length})`],
          ] as const
        ).map(([key, label]) => (
          <button
            key={key}
            type="button"
            role="tab"
            aria-selected={tab === key}
            className={`${styles.tab} ${tab === key ? styles.tabActive : ''}`}
            onClick={() => setTab(key)}
          >
            {label}
          </button>
        ))}
      </div>
      <div className={styles.summary}>
        {(
          [
            ['Billed this term', figures.billed],
            ['Paid', figures.paid],
            ['Still owed (this term + earlier)', figures.owed],
          ] as const
        ).map(([label, value]) => (
          <div key={label} className={styles.summaryCard}>
            <div className={styles.summaryLabel}>{label}</div>
            <div className={styles.summaryValue}>{formatNaira(value)}</div>
          </div>
        ))}
      </div>
      {tab === 'structure' ? (
        <FeeStructureTab
          key={term.id}
          term={term}
          classes={classes}
          feeTypeNames={feeTypeNames}
          rows={studentRows}
          notify={notify}
          onApplied={() => void refetch().catch(() => undefined)}
        />
      ) : (
        <FeeStudentsTab
          key={term.id}
          term={term}
          classes={classes}
          rows={studentRows}
          loading={rows.loading}
          notify={notify}
          onChanged={() => void refetch().catch(() => undefined)}
          onRecordPayment={onRecordPayment}
        />
      )}
    </div>
  );
}

/** The classes of this computer's store, else the server's; named and ordered for the grid. */
function useFeeClasses(schoolId: string) {
  const local = useLoadFromDB<FeeClass>({ store: 'classes', pageSize: 200, live: false });
  const server = useQuery<{ classes: { items: FeeClass[] } }>(FEE_CLASSES, {
    variables: { input: { school: schoolId, limit: 200 } },
    fetchPolicy: 'cache-first',
    skip: local.loading || local.items.length > 0,
  });
  const { classNames } = useEducationSystemLevels();
  const classes = local.items.length > 0 ? local.items : (server.data?.classes.items ?? []);
  return useMemo(() => classOptions(classes, classNames), [classes, classNames]);
}
