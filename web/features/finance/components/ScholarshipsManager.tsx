/**
 * The administrator's scholarships: the list from the local store (it works offline), filtered by
 * status, type and a search; awarding, editing and revoking run on the school server, and the list
 * shows their outcome once the store has been pulled.
 */
import { useMemo, useState } from 'react';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitBadge, KitButton, KitInput, KitPage } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { useScholarships, type ScholarshipAnswer } from '../hooks/useScholarships';
import { dotted } from '../utils/financeScreen';
import { financeStudentName, formatAmount } from '../utils/money';
import {
  STATUS_FILTERS,
  TYPE_FILTERS,
  filterScholarships,
  showsExpired,
  type Scholarship,
  type StatusFilter,
  type TypeFilter,
} from '../utils/scholarships';
import { FinanceChips } from './FinanceChips';
import { ScholarshipDetailDialog } from './ScholarshipDetailDialog';
import { ScholarshipDialog } from './ScholarshipDialog';
import { ScholarshipStatusBadge, ScholarshipTypeBadge } from './ScholarshipBadges';
import financeStyles from './Finance.module.css';
import styles from './ScholarshipsManager.module.css';

const OFFLINE_REASON = 'Scholarship actions require an internet connection';

type Window =
  { kind: 'award' } | { kind: 'edit'; scholarship: Scholarship } | { kind: 'detail'; scholarship: Scholarship };

export function ScholarshipsManager() {
  const online = useOnlineStatus();
  const notify = useNotify();
  const {
    scholarships,
    loadingScholarships,
    reloadScholarships,
    awardScholarship,
    updateScholarship,
    revokeScholarship,
    awarding,
    updating,
  } = useScholarships();
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState<StatusFilter>('ALL');
  const [type, setType] = useState<TypeFilter>('ALL');
  const [open, setOpen] = useState<Window | null>(null);
  const listed = useMemo(
    () => filterScholarships(scholarships, status, type, search),
    [scholarships, status, type, search],
  );
  const close = () => setOpen(null);

  /** The window's submit: the hook's answer, with the success toast. */
  const submitted = (send: typeof awardScholarship, message: string) => async (input: Record<string, unknown>) => {
    const answer: ScholarshipAnswer = await send(input);
    if (answer.ok) notify('success', message);
    return answer;
  };

  return (
    <KitPage
      title="Scholarships"
      hint="Award and manage student scholarships"
      actions={
        <KitButton
          disabled={!online}
          title={online ? undefined : OFFLINE_REASON}
          onClick={() => setOpen({ kind: 'award' })}
        >
          {' Award Scholarship'}
        </KitButton>
      }
    >
      <div className={styles.filters}>
        <KitInput
          className={styles.search}
          placeholder="Search by student or scholarship name…"
          value={search}
          onChange={(e) => setSearch(e.target.value)}
        />
        <FinanceChips
          label="Status"
          showLabel={false}
          values={STATUS_FILTERS}
          chosen={status}
          onChoose={(v) => setStatus(v as StatusFilter)}
        />
        <FinanceChips
          label="Type"
          showLabel={false}
          values={TYPE_FILTERS}
          chosen={type}
          onChoose={(v) => setType(v as TypeFilter)}
        />
      </div>
      {!loadingScholarships && listed.length === 0 ? (
        <p className={financeStyles.empty}>No scholarships found</p>
      ) : (
        <div role="list" aria-label="Scholarships">
          {listed.map((s) => (
            <ScholarshipCard key={s.id} scholarship={s} onOpen={() => setOpen({ kind: 'detail', scholarship: s })} />
          ))}
        </div>
      )}
      {open?.kind === 'award' && (
        <ScholarshipDialog
          title="Award Scholarship"
          initial={null}
          onClose={close}
          onSubmit={submitted(awardScholarship, 'Scholarship awarded')}
          submitting={awarding}
          submitLabel="Award"
        />
      )}
      {open?.kind === 'edit' && (
        <ScholarshipDialog
          title="Edit Scholarship"
          initial={open.scholarship}
          onClose={close}
          onSubmit={submitted(updateScholarship, 'Scholarship updated')}
          submitting={updating}
          submitLabel="Save"
        />
      )}
      {open?.kind === 'detail' && (
        <ScholarshipDetailDialog
          scholarship={open.scholarship}
          onClose={close}
          onEdit={(scholarship) => setOpen({ kind: 'edit', scholarship })}
          revokeScholarship={revokeScholarship}
          onRevoked={() => void reloadScholarships()}
        />
      )}
    </KitPage>
  );
}

function ScholarshipCard({ scholarship: s, onOpen }: { scholarship: Scholarship; onOpen: () => void }) {
  return (
    <button type="button" role="listitem" className={financeStyles.listCard} onClick={onOpen}>
      <span>
        <span className={styles.cardHead}>
          {financeStudentName(s.student)}
          {s.type && <ScholarshipTypeBadge type={s.type} />}
          {showsExpired(s) && <KitBadge>EXPIRED</KitBadge>}
        </span>
        <span className={styles.cardLine}>{dotted(s.name, formatAmount(s.amount), s.sponsor)}</span>
      </span>
      <ScholarshipStatusBadge scholarship={s} />
    </button>
  );
}
