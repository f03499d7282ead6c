import { useApolloClient } from '@apollo/client';
import { useEffect, useMemo, useState } from 'react';
import {
  KitButton,
  KitField,
  KitInput,
  KitPage,
  KitSelect,
  PersonPicker,
  kitStyles,
  type PickedPerson,
} from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { toCsv } from '@/core/ui/csv/csv';
import { downloadCsv } from '@/features/csv';
import { MY_LEDGER_ACCESS, type LedgerAccess, type LedgerEvent, type LedgerLink } from '../api/ledgerOperations';
import { useLedgerPages } from '../hooks/useLedgerPages';
import { exportLedgerPdf, PDF_FAILED } from '../utils/exportLedgerPdf';
import { LEDGER_CSV_COLUMNS, LEDGER_CSV_FILE, ledgerCsvRows } from '../utils/ledgerCsv';
import { buildLedgerFilter, NO_FILTER, type LedgerFilterFields } from '../utils/ledgerFilter';
import { GradeCorrectionDialog } from './GradeCorrectionDialog';
import { LedgerCheckDialog } from './LedgerCheckDialog';
import { LedgerEntry } from './LedgerEntry';
import { useSchoolName } from './LedgerEntryList';
import { opensHistory, RecordHistoryDrawer } from './RecordHistoryDrawer';
import styles from './Ledger.module.css';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

const TITLE = 'Accountability Ledger';
const OLDER_NOTE = 'the entries shown on screen; older ones are not included';

/** Whether the server lets the caller read the ledger: null while it has not answered. */
function useLedgerAccessAnswer(): { loading: boolean; access: LedgerAccess | null } {
  const client = useApolloClient();
  const [state, setState] = useState<{ loading: boolean; access: LedgerAccess | null }>({
    loading: true,
    access: null,
  });
  useEffect(() => {
    let current = true;
    // The page refreshes the cached answer the history buttons read.
    client.query({ query: MY_LEDGER_ACCESS, fetchPolicy: 'network-only' }).then(
      (answer) => {
        if (current) setState({ loading: false, access: answer.data?.myLedgerAccess ?? null });
      },
      () => {
        if (current) setState({ loading: false, access: null });
      },
    );
    return () => {
      current = false;
    };
  }, [client]);
  return state;
}

type Open = { kind: 'history'; model: string; id: string; title: string } | { kind: 'check' } | { kind: 'correct' };

/** The school's whole ledger, filtered and paged, with its exports, the check and score corrections. */
export function Ledger() {
  const { loading: asking, access } = useLedgerAccessAnswer();
  if (asking) {
    return (
      <KitPage title="Ledger">
        <p className={kitStyles.hint}>Loading…</p>
      </KitPage>
    );
  }
  if (!access?.canView) {
    return (
      <KitPage title="Ledger">
        <p>
          The ledger can be read by the admin, and by staff the admin has given the &quot;View audit ledger&quot;
          permission. It needs a connection.
        </p>
      </KitPage>
    );
  }
  return <LedgerScreen access={access} />;
}

function LedgerScreen({ access }: { access: LedgerAccess }) {
  const notify = useNotify();
  const schoolName = useSchoolName();
  const [fields, setFields] = useState<LedgerFilterFields>(NO_FILTER);
  const [student, setStudent] = useState<PickedPerson | null>(null);
  const filter = useMemo(() => buildLedgerFilter({ ...fields, student: student?.id ?? null }), [fields, student]);
  const { items, nextBefore, loading, error, showOlder, reload } = useLedgerPages(filter, true);
  const [open, setOpen] = useState<Open | null>(null);
  const [makingPdf, setMakingPdf] = useState(false);
  const set = (patch: Partial<LedgerFilterFields>) => setFields((current) => ({ ...current, ...patch }));

  const history = (event: LedgerEvent) =>
    setOpen({
      kind: 'history',
      model: event.record.model,
      id: event.record.id,
      title: event.recordLabel ? `History: ${event.recordLabel}` : 'History',
    });
  const follow = (link: LedgerLink) => {
    if (opensHistory(link))
      setOpen({ kind: 'history', model: link.model, id: link.id, title: link.label || 'History' });
  };
  const savePdf = async () => {
    setMakingPdf(true);
    try {
      await exportLedgerPdf({
        schoolName,
        title: TITLE,
        note: nextBefore !== null ? OLDER_NOTE : null,
        entries: items,
        fileName: 'accountability-ledger.pdf',
      });
    } catch {
      notify('error', PDF_FAILED);
    } finally {
      setMakingPdf(false);
    }
  };

  return (
    <KitPage
      title={TITLE}
      hint="Who entered, changed, approved or reversed a record, when, and what it held before and after."
      actions={
        <>
          <KitButton kind="ghost" onClick={() => setOpen({ kind: 'correct' })}>
            Correct a score
          </KitButton>
          <KitButton
            kind="ghost"
            disabled={items.length === 0}
            onClick={() => downloadCsv(toCsv(LEDGER_CSV_COLUMNS, ledgerCsvRows(items)), LEDGER_CSV_FILE)}
          >
            CSV
          </KitButton>
          <KitButton kind="ghost" disabled={items.length === 0 || makingPdf} onClick={() => void savePdf()}>
            PDF
          </KitButton>
          {access.canVerify && <KitButton onClick={() => setOpen({ kind: 'check' })}>Check ledger</KitButton>}
        </>
      }
    >
      <p className={kitStyles.hint}>
        Entries are written by the server as records are saved. Nobody can add, edit or delete one from any QEN app, and
        each entry is numbered and chained to the one before it, so a change made behind the app is found by &quot;Check
        ledger&quot;. The ledger starts from the day it was switched on.
      </p>
      <div className={styles.filters}>
        <KitField label="Show">
          <KitSelect
            value={fields.group}
            placeholder="Everything"
            options={access.groups.map((group) => [group.key, group.label])}
            onChange={(event) => set({ group: event.target.value })}
          />
        </KitField>
        <KitField label="Search">
          <KitInput
            type="search"
            value={fields.search}
            placeholder="A person, record or reason"
            onChange={(event) => set({ search: event.target.value })}
          />
        </KitField>
        <KitField label="From">
          <KitInput type="date" value={fields.from} onChange={(event) => set({ from: event.target.value })} />
        </KitField>
        <KitField label="To">
          <KitInput type="date" value={fields.to} onChange={(event) => set({ to: event.target.value })} />
        </KitField>
        <KitField label="One student">
          <PersonPicker kind="STUDENT" value={student} onChange={(person) => setStudent(person ?? null)} />
        </KitField>
        <KitField label="Scores">
          <label>
            <input
              type="checkbox"
              checked={fields.afterPublished}
              onChange={(event) => set({ afterPublished: event.target.checked })}
            />{' '}
            Only changes made after a report was published
          </label>
        </KitField>
      </div>
      {error ? (
        <p className={kitStyles.error}>{error}</p>
      ) : (
        !loading && items.length === 0 && <EmptyState>No entries match.</EmptyState>
      )}
      {items.map((event) => (
        <LedgerEntry key={event.id} event={event} onHistory={history} onLink={follow} />
      ))}
      {loading ? (
        <p className={kitStyles.hint}>Loading…</p>
      ) : (
        nextBefore !== null && (
          <KitButton kind="ghost" onClick={showOlder}>
            Show older entries
          </KitButton>
        )
      )}
      {open?.kind === 'history' && (
        <RecordHistoryDrawer model={open.model} id={open.id} title={open.title} onClose={() => setOpen(null)} />
      )}
      {open?.kind === 'check' && <LedgerCheckDialog onClose={() => setOpen(null)} />}
      {open?.kind === 'correct' && (
        <GradeCorrectionDialog
          onClose={() => setOpen(null)}
          onDone={() => {
            setOpen(null);
            reload();
          }}
        />
      )}
    </KitPage>
  );
}
