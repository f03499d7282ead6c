import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import {
  KitBadge,
  KitButton,
  KitField,
  KitModal,
  KitTable,
  KitTabs,
  KitToolbar,
  type KitColumn,
} from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import {
  QUALITY_ACTIONS,
  REOPEN_QUALITY_ACTION,
  type FollowUpSource,
  type FollowUpStatus,
  type QualityAction,
} from '../api/qualityObservations';
import { dotJoin, FOLLOW_UP_STATUS, localDay, shownDay, type CloseStatus } from '../utils/teachingQuality';
import { CloseFollowUpDialog } from './CloseFollowUpDialog';
import { FollowUpForm } from './FollowUpForm';
import styles from './TeachingQuality.module.css';

/** The "Follow-ups" tab: adding one, and the open and closed lists. */
export function FollowUps({ isLead }: { isLead: boolean }) {
  const [adding, setAdding] = useState(false);
  const [shown, setShown] = useState(0);
  return (
    <>
      <KitToolbar>
        <KitButton onClick={() => setAdding(true)}>Add a follow-up</KitButton>
      </KitToolbar>
      <FollowUpList key={shown} filter={{}} isLead={isLead} />
      {adding && (
        <FollowUpForm
          action={null}
          isLead={isLead}
          onClose={() => setAdding(false)}
          onSaved={() => {
            setAdding(false);
            setShown((n) => n + 1);
          }}
        />
      )}
    </>
  );
}

type ListTab = 'open' | 'closed';
const TAB_STATUSES: Record<ListTab, FollowUpStatus[]> = { open: ['OPEN'], closed: ['DONE', 'DROPPED'] };

/** Follow-ups with their actions; compact lists (inside an observation) have no tabs. */
export function FollowUpList({
  filter,
  compact = false,
  isLead,
}: {
  filter: { sourceKind?: FollowUpSource; sourceId?: string };
  compact?: boolean;
  isLead: boolean;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [tab, setTab] = useState<ListTab>('open');
  const [closing, setClosing] = useState<{ action: QualityAction; status: CloseStatus } | null>(null);
  const [editing, setEditing] = useState<QualityAction | null>(null);
  const [viewing, setViewing] = useState<QualityAction | null>(null);
  const query = useQuery<{ qualityActions: QualityAction[] }>(QUALITY_ACTIONS, {
    variables: { ...filter, status: compact ? undefined : TAB_STATUSES[tab] },
    fetchPolicy: 'network-only',
  });
  const refetch = () => void query.refetch().catch(() => undefined);
  const reopen = async (a: QualityAction) => {
    if (await run(client.mutate({ mutation: REOPEN_QUALITY_ACTION, variables: { id: a.id } }), 'Reopened')) refetch();
  };
  const columns: Array<KitColumn<QualityAction>> = [
    {
      head: 'What',
      cell: (a) => (
        <div className={styles.stack}>
          <strong>{a.title}</strong>
          {a.contextLabel && <span className={styles.small}>{a.contextLabel}</span>}
        </div>
      ),
    },
    { head: 'Who', cell: (a) => (a.mine ? 'You' : (a.ownerName ?? '')) },
    {
      head: 'Look again',
      cell: (a) => (
        <span className={styles.row}>
          {shownDay(a.reviewDate)}
          {a.overdue && <KitBadge tone="bad">Past</KitBadge>}
        </span>
      ),
    },
    {
      head: 'Status',
      cell: (a) => <KitBadge tone={FOLLOW_UP_STATUS[a.status][1]}>{FOLLOW_UP_STATUS[a.status][0]}</KitBadge>,
    },
    {
      head: 'Actions',
      cell: (a) => (
        <div className={styles.row} role="group" aria-label={`Actions of ${a.title}`}>
          {a.canClose && (
            <>
              <KitButton kind="ghost" onClick={() => setClosing({ action: a, status: 'DONE' })}>
                Done
              </KitButton>
              <KitButton kind="ghost" onClick={() => setClosing({ action: a, status: 'DROPPED' })}>
                Drop
              </KitButton>
            </>
          )}
          {a.canEdit && (
            <KitButton kind="ghost" onClick={() => setEditing(a)}>
              Edit
            </KitButton>
          )}
          {a.canReopen && (
            <KitButton kind="ghost" onClick={() => void reopen(a)}>
              Reopen
            </KitButton>
          )}
          <KitButton kind="ghost" onClick={() => setViewing(a)}>
            View
          </KitButton>
        </div>
      ),
    },
  ];
  return (
    <>
      {!compact && (
        <KitTabs
          tabs={[
            ['open', 'Open'],
            ['closed', 'Done and dropped'],
          ]}
          value={tab}
          onChange={setTab}
        />
      )}
      <KitTable
        columns={columns}
        rows={query.data?.qualityActions}
        state={{ loading: query.loading, error: query.error }}
        empty={compact ? 'No follow-ups yet.' : 'Nothing here.'}
      />
      {closing && (
        <CloseFollowUpDialog
          action={closing.action}
          status={closing.status}
          onClose={() => setClosing(null)}
          onSaved={() => {
            setClosing(null);
            refetch();
          }}
        />
      )}
      {editing && (
        <FollowUpForm
          action={editing}
          isLead={isLead}
          onClose={() => setEditing(null)}
          onSaved={() => {
            setEditing(null);
            refetch();
          }}
        />
      )}
      {viewing && <FollowUpView action={viewing} onClose={() => setViewing(null)} />}
    </>
  );
}

function FollowUpView({ action: a, onClose }: { action: QualityAction; onClose: () => void }) {
  const closer = a.closedByName ? ` (${dotJoin(a.closedByName, localDay(a.closedAt))})` : '';
  return (
    <KitModal title={a.title} onClose={onClose}>
      <p>
        {dotJoin(
          FOLLOW_UP_STATUS[a.status][0],
          a.ownerName ? `for ${a.ownerName}` : null,
          a.createdByName ? `added by ${a.createdByName}` : null,
          a.reviewDate ? `look again on ${shownDay(a.reviewDate)}` : null,
        )}
      </p>
      {a.contextLabel && <p>{`About ${a.contextLabel}`}</p>}
      {a.detail && <RenderHTML text={a.detail} />}
      {a.outcome && (
        <KitField label={a.status === 'DROPPED' ? 'Why it was dropped' : 'What happened'}>
          <span>{`${a.outcome}${closer}`}</span>
        </KitField>
      )}
    </KitModal>
  );
}
