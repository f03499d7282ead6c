import { useApolloClient, useMutation, useQuery } from '@apollo/client';
import { useEffect, useRef, useState } from 'react';
import { useSearchParams } from 'react-router-dom';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitBadge, KitButton, KitPage, KitSelect, KitTabs, kitStyles } from '@/core/ui/compact/kit';
import { formatDate, useRunMutation } from '@/core/ui/compact/kitHelpers';
import {
  ACKNOWLEDGE_SCHOOL_ALERT,
  DISMISS_SCHOOL_ALERT,
  MY_SCHOOL_ALERT_ACCESS,
  REOPEN_SCHOOL_ALERT,
  RUN_SCHOOL_ALERTS_NOW,
  SCHOOL_ALERT,
  SCHOOL_ALERTS,
} from '../api/alertOperations';
import type { AlertAccess, AlertRule, AlertTab, SchoolAlert } from '../types';
import {
  ALERT_RULE_OPTIONS,
  ALERT_TABS,
  NEEDS_CONNECTION,
  TAB_STATUSES,
  severityBadge,
  tabOfStatus,
} from '../utils/alertText';
import { AlertDetail } from './AlertDetail';
import { DismissAlertDialog } from './DismissAlertDialog';
import styles from './Alerts.module.css';

const TITLE = 'Early-Warning Alerts';
const HINT = "Found by a daily check of your school's own records. An alert is a reason to ask, not a conclusion.";

/** The alert centre: the administrator's (role "admin") and the delegated staff screen's. */
export function AlertCentre({ role = 'admin' }: { role?: string }) {
  const online = useOnlineStatus();
  if (!online) {
    return (
      <KitPage title={TITLE}>
        <p>{NEEDS_CONNECTION}</p>
      </KitPage>
    );
  }
  return <OnlineAlertCentre isAdmin={role === 'admin'} />;
}

const seesAny = (access: AlertAccess | undefined) =>
  !!access && (access.canSeeAcademic || access.canSeeStaffing || access.canSeeFinance);

function OnlineAlertCentre({ isAdmin }: { isAdmin: boolean }) {
  const accessAnswer = useQuery(MY_SCHOOL_ALERT_ACCESS, { fetchPolicy: 'no-cache' });
  const access = accessAnswer.data?.mySchoolAlertAccess;
  const mayRead = seesAny(access);
  const [tab, setTab] = useState<AlertTab>('open');
  const [rule, setRule] = useState<AlertRule | null>(null);
  const [expanded, setExpanded] = useState<string | null>(null);
  const list = useQuery(SCHOOL_ALERTS, {
    variables: { status: TAB_STATUSES[tab], rule },
    fetchPolicy: 'no-cache',
    skip: !mayRead,
  });
  useAlertParameter(mayRead, (found) => {
    setRule(null);
    setTab(tabOfStatus(found.status));
    setExpanded(found.id);
  });

  const run = useRunMutation();
  const [acknowledge] = useMutation(ACKNOWLEDGE_SCHOOL_ALERT, { errorPolicy: 'all' });
  const [dismiss] = useMutation(DISMISS_SCHOOL_ALERT, { errorPolicy: 'all' });
  const [reopen] = useMutation(REOPEN_SCHOOL_ALERT, { errorPolicy: 'all' });
  const [checkNow] = useMutation(RUN_SCHOOL_ALERTS_NOW, { errorPolicy: 'all' });
  const [busy, setBusy] = useState(false);
  const [checking, setChecking] = useState(false);
  const [dismissing, setDismissing] = useState<SchoolAlert | null>(null);

  /** Runs one action with the buttons disabled; the list reloads only when it succeeded. */
  const act = async (promise: Promise<never> | Promise<unknown>, message: string) => {
    setBusy(true);
    const done = await run(promise as never, message);
    setBusy(false);
    if (done) void list.refetch();
    return !!done;
  };
  const runCheck = async () => {
    setChecking(true);
    const done = await run(checkNow(), 'Checked. The list is up to date.');
    setChecking(false);
    if (done) void list.refetch();
  };

  if (accessAnswer.error) return <Page>{accessAnswer.error.message}</Page>;
  if (access && !mayRead)
    return <Page>You don&apos;t have access to early-warning alerts. Ask your school&apos;s admin.</Page>;

  const alerts = list.data?.schoolAlerts ?? [];
  const summary = list.data?.schoolAlertSummary;
  const lastRun = summary?.lastRunAt ? ` Last checked ${formatDate(summary.lastRunAt, true)}.` : '';
  const error = list.error?.message;
  return (
    <KitPage
      title={TITLE}
      hint={HINT + lastRun}
      actions={
        access?.canManage && (
          <KitButton kind="primary" disabled={checking} onClick={() => void runCheck()}>
            {checking ? 'Checking…' : 'Check now'}
          </KitButton>
        )
      }
    >
      {tab === 'open' && summary && (
        <p className={styles.counts} aria-label="Open alerts">
          <span>{summary.high} serious</span>
          <span>{summary.medium} worth a look</span>
          <span>{summary.low} for information</span>
        </p>
      )}
      <div className={styles.toolbar}>
        <KitTabs
          tabs={ALERT_TABS}
          value={tab}
          onChange={(next) => {
            setTab(next);
            setExpanded(null);
          }}
        />
        <KitSelect
          aria-label="Kind of alert"
          placeholder="All kinds"
          options={ALERT_RULE_OPTIONS}
          value={rule ?? ''}
          onChange={(event) => setRule((event.target.value || null) as AlertRule | null)}
        />
      </div>
      {error && <p role="alert">{error}</p>}
      {!error && list.loading && alerts.length === 0 && <p className={kitStyles.hint}>Loading…</p>}
      {!error && !list.loading && alerts.length === 0 && access && (
        <p className={kitStyles.hint}>
          {tab === 'open'
            ? 'Nothing needs attention right now. Alerts appear only when the records are complete enough to say something.'
            : 'Nothing here.'}
        </p>
      )}
      <ul className={styles.list}>
        {alerts.map((alert) => (
          <AlertCard
            key={alert.id}
            alert={alert}
            open={expanded === alert.id}
            onToggle={() => setExpanded((current) => (current === alert.id ? null : alert.id))}
          >
            <AlertDetail
              alert={alert}
              isAdmin={isAdmin}
              busy={busy}
              onAcknowledge={() => void act(acknowledge({ variables: { id: alert.id } }), 'Marked as seen.')}
              onReopen={() => void act(reopen({ variables: { id: alert.id } }), 'Reopened.')}
              onDismiss={() => setDismissing(alert)}
            />
          </AlertCard>
        ))}
      </ul>
      {dismissing && (
        <DismissAlertDialog
          title={dismissing.title}
          saving={busy}
          onClose={() => setDismissing(null)}
          onDismiss={async (note) => {
            if (await act(dismiss({ variables: { id: dismissing.id, note } }), 'Dismissed.')) setDismissing(null);
          }}
        />
      )}
    </KitPage>
  );
}

function Page({ children }: { children: React.ReactNode }) {
  return (
    <KitPage title={TITLE}>
      <p>{children}</p>
    </KitPage>
  );
}

function AlertCard({
  alert,
  open,
  onToggle,
  children,
}: {
  alert: SchoolAlert;
  open: boolean;
  onToggle: () => void;
  children: React.ReactNode;
}) {
  const badge = severityBadge(alert.severity);
  return (
    <li className={styles.card} data-alert={alert.id}>
      <button type="button" className={styles.cardHead} aria-expanded={open} onClick={onToggle}>
        <span className={styles.cardTitle}>{alert.title}</span>
        <span className={styles.badges}>
          <KitBadge tone={badge.tone}>{badge.text}</KitBadge>
          {alert.status === 'ACKNOWLEDGED' && <KitBadge tone="ok">Seen</KitBadge>}
        </span>
        <span className={styles.summary}>{alert.summary}</span>
        <span className={styles.meta}>
          {alert.ruleLabel} · first seen {formatDate(alert.firstDetectedAt)}
          {alert.status === 'RESOLVED' && alert.resolvedAt ? ` · no longer found ${formatDate(alert.resolvedAt)}` : ''}
        </span>
      </button>
      {open && children}
    </li>
  );
}

/**
 * Opens the alert an address names ("alert" search parameter): once per distinct id, when the user
 * may read alerts, asks the server for it; a found one is handed to `onFound`; either way the
 * parameter is then taken out of the address, replacing the history entry.
 */
function useAlertParameter(mayRead: boolean, onFound: (alert: { id: string; status: string }) => void) {
  const client = useApolloClient();
  const [params, setParams] = useSearchParams();
  const asked = useRef(new Set<string>());
  const found = useRef(onFound);
  found.current = onFound;
  const id = params.get('alert');
  useEffect(() => {
    if (!id || !mayRead || asked.current.has(id)) return;
    asked.current.add(id);
    let current = true;
    const drop = () =>
      setParams(
        (now) => {
          const next = new URLSearchParams(now);
          next.delete('alert');
          return next;
        },
        { replace: true },
      );
    client.query({ query: SCHOOL_ALERT, variables: { id }, fetchPolicy: 'no-cache' }).then(
      (answer) => {
        if (!current) return;
        const alert = answer.data?.schoolAlert;
        if (alert) found.current(alert);
        drop();
      },
      () => {
        if (current) drop();
      },
    );
    return () => {
      current = false;
    };
  }, [client, id, mayRead, setParams]);
}
