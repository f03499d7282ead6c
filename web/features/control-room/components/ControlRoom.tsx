import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { CoverPlanDialog, LessonCoverDialog } from '@/features/cover';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitBadge, KitButton, KitPage, KitTabs, kitStyles } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { OPS_ITEMS_CLOSED, OPS_ROOM, type OpsItem, type OpsRoomAnswer } from '../api/opsRoom';
import { adminTargetRoute, isOpenItem, visibleGroups } from '../utils/opsItems';
import styles from './ControlRoom.module.css';
import { POLL_MS } from './ControlRoomCard';
import { ControlRoomItemDialog } from './ControlRoomItemDialog';
import { OpsItemRow, ShownRows, type RowAction } from './OpsItemRow';
import { LiveLine, LOADING_TEXT, OFFLINE_TEXT, SummaryTiles, SWITCHED_OFF_TEXT } from './SummaryTiles';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

type Tab = 'open' | 'closed';
const CLOSED_LIMIT = 100;

/** The day's list of everything that needs someone, by group, with the items closed lately on a second tab. */
export function ControlRoom() {
  const online = useOnlineStatus();
  const client = useApolloClient();
  const navigate = useNavigate();
  const [tab, setTab] = useState<Tab>('open');
  const [folded, setFolded] = useState<ReadonlySet<string>>(new Set());
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(new Set());
  const [details, setDetails] = useState<OpsItem | null>(null);
  const [covering, setCovering] = useState<OpsItem | null>(null);
  const [planId, setPlanId] = useState<string | null>(null);
  const [checking, setChecking] = useState(false);
  const room = useQuery<{ opsRoom: OpsRoomAnswer }>(OPS_ROOM, {
    fetchPolicy: 'no-cache',
    pollInterval: POLL_MS,
    skip: !online,
  });
  const closed = useQuery<{ opsItems: OpsItem[] }>(OPS_ITEMS_CLOSED, {
    variables: { limit: CLOSED_LIMIT },
    fetchPolicy: 'no-cache',
    skip: !online || tab !== 'closed',
  });
  const answer = room.data?.opsRoom;

  const refetchAll = () => {
    void room.refetch();
    if (tab === 'closed') void closed.refetch();
  };

  const checkNow = async () => {
    setChecking(true);
    try {
      await client.query({ query: OPS_ROOM, variables: { refresh: true }, fetchPolicy: 'no-cache' });
    } catch {
      // The screen's own answer below says what the server has; a failed check changes nothing.
    }
    await room.refetch().catch(() => undefined);
    if (tab === 'closed') await closed.refetch().catch(() => undefined);
    setChecking(false);
  };

  const toggleIn = (set: ReadonlySet<string>, key: string) => {
    const next = new Set(set);
    if (next.has(key)) next.delete(key);
    else next.add(key);
    return next;
  };

  const actionsOf = (item: OpsItem): RowAction[] => {
    const actions: RowAction[] = [];
    if (isOpenItem(item)) {
      if (item.target.kind === 'COVER') actions.push({ label: 'Assign cover', onClick: () => setCovering(item) });
      const plan = item.target.kind === 'COVER_PLAN' ? item.target.id : null;
      if (plan) actions.push({ label: 'Check plan', onClick: () => setPlanId(plan) });
      const route = adminTargetRoute(item.target);
      if (route) actions.push({ label: 'Open', onClick: () => navigate(route) });
    }
    actions.push({ label: 'Details', onClick: () => setDetails(item) });
    return actions;
  };
  const row = (item: OpsItem) => <OpsItemRow key={item.id} item={item} actions={actionsOf(item)} />;
  const rowsOf = (key: string, items: readonly OpsItem[]) => (
    <ShownRows
      items={items}
      expanded={expanded.has(key)}
      onToggle={() => setExpanded((set) => toggleIn(set, key))}
      render={row}
    />
  );

  const header = answer?.enabled ? (
    <>
      <span className={kitStyles.hint}>Checked {formatDate(answer.asOf, true)}</span>
      <KitButton kind="ghost" disabled={room.loading || checking} onClick={() => void checkNow()}>
        {checking ? 'Checking…' : 'Check now'}
      </KitButton>
    </>
  ) : null;

  let body;
  if (!online) body = <p className={kitStyles.empty}>{OFFLINE_TEXT}</p>;
  else if (room.error && !answer) body = <p className={kitStyles.error}>{room.error.message}</p>;
  else if (!answer) body = <p className={kitStyles.hint}>{LOADING_TEXT}</p>;
  else if (!answer.enabled) body = <p className={kitStyles.empty}>{SWITCHED_OFF_TEXT}</p>;
  else {
    const items = answer.items ?? [];
    body = (
      <>
        <SummaryTiles summary={answer.summary} />
        <LiveLine live={answer.live} isSchoolDay={answer.isSchoolDay} dayNote={answer.dayNote} />
        <KitTabs<Tab>
          tabs={[
            ['open', `Needs attention (${answer.summary.open})`],
            ['closed', 'Closed'],
          ]}
          value={tab}
          onChange={setTab}
        />
        {tab === 'open' ? (
          visibleGroups(answer.groups ?? []).map((group) => {
            const mine = items.filter((i) => i.group === group.key);
            const unfolded = mine.length > 0 && !folded.has(group.key);
            return (
              <section key={group.key} className={styles.group} data-group={group.key}>
                <button
                  type="button"
                  className={styles.groupHead}
                  disabled={mine.length === 0}
                  aria-expanded={mine.length > 0 ? unfolded : undefined}
                  onClick={() => setFolded((set) => toggleIn(set, group.key))}
                >
                  {mine.length > 0 && <span aria-hidden="true">{unfolded ? '▾' : '▸'}</span>}
                  <span className={styles.groupTitle}>{group.title}</span>
                  {group.overdue > 0 && <KitBadge tone="bad">{`${group.overdue} overdue`}</KitBadge>}
                  {mine.length > 0 ? (
                    <KitBadge tone="warn">{`${mine.length} open`}</KitBadge>
                  ) : (
                    <KitBadge tone="ok">Nothing waiting</KitBadge>
                  )}
                </button>
                {unfolded && rowsOf(group.key, mine)}
              </section>
            );
          })
        ) : closed.error ? (
          <p className={kitStyles.error}>{closed.error.message}</p>
        ) : !closed.data ? (
          <p className={kitStyles.hint}>Loading…</p>
        ) : closed.data.opsItems.length === 0 ? (
          <EmptyState>Nothing has been closed yet.</EmptyState>
        ) : (
          <section className={styles.group}>{rowsOf('closed', closed.data.opsItems)}</section>
        )}
      </>
    );
  }

  return (
    <KitPage
      title="Control Room"
      hint="What needs your attention today. Each item stays here until it is dealt with."
      actions={header}
    >
      {body}
      {details && (
        <ControlRoomItemDialog
          item={details}
          mode="admin"
          onClose={() => setDetails(null)}
          onChanged={(changed) => {
            setDetails(changed);
            refetchAll();
          }}
        />
      )}
      {planId && (
        <CoverPlanDialog planId={planId} onClose={() => setPlanId(null)} onChanged={() => void room.refetch()} />
      )}
      {covering && (
        <LessonCoverDialog
          item={covering}
          onClose={() => setCovering(null)}
          onAssigned={() => {
            setCovering(null);
            void room.refetch();
          }}
        />
      )}
    </KitPage>
  );
}
