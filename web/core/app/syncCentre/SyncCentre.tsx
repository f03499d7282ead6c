/** Everything this computer holds that the server does not have yet, and what to do about it. */
import { useEffect, useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { DB } from '@/core/data/DB';
import type { ChangeRecord } from '@/core/data/changeLog';
import { useNotify } from '@/core/ui/kit/useNotify';
import { readAuthSession } from '@/core/app/session/authSession';
import { describeSyncState } from '@/core/app/syncStatus/describeSyncState';
import styles from '@/core/app/syncStatus/Sync.module.css';
import { timeAgo } from '@/core/app/syncStatus/timeAgo';
import { useSyncStatus } from '@/core/app/syncStatus/useSyncStatus';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { storeLabel } from '@/core/sync/storeLabels';
import { ChangeDetailDialog } from './ChangeDetailDialog';
import { localDateTime } from './changeText';
import { lastBackupTime } from './lastBackupTime';
import { LocalStoresTable } from './LocalStoresTable';
import { SyncQueueRow, type QueueTab } from './SyncQueueRow';
import { useSyncCentreData } from './useSyncCentreData';

type Tab = QueueTab | 'computer';

const EMPTY_TEXT: Readonly<Record<QueueTab, string>> = {
  attention: 'Nothing needs you. Every change was accepted or is on its way.',
  waiting: 'Nothing waiting. Everything saved here has reached the server.',
  sent: 'Nothing sent in the last 7 days.',
};

const SIGNIN_TEXT =
  "You signed in without a connection, so your login can't be used to send changes. Everything you save is kept here. Sign in online to send it; this computer's copy and its queue are kept.";

export function SyncCentre() {
  const engine = useOptionalSyncEngine();
  const status = useSyncStatus();
  const data = useSyncCentreData(engine, status);
  const show = useNotify();
  const navigate = useNavigate();
  const [tab, setTab] = useState<Tab | null>(null);
  const [openChange, setOpenChange] = useState<ChangeRecord | null>(null);
  const [running, setRunning] = useState(false);

  // The first tab follows what there is to see; the user's later choice stays.
  useEffect(() => {
    if (tab !== null || !data.loaded) return;
    setTab(data.attention.length > 0 ? 'attention' : data.waiting.length > 0 ? 'waiting' : 'computer');
  }, [tab, data.loaded, data.attention.length, data.waiting.length]);

  const pill = describeSyncState(status);

  if (!status.hasLocalData) {
    return (
      <div className={styles.page}>
        <h1 className={styles.title}>Sync Centre</h1>
        <p className={styles.lead}>
          Your screens work with a connection and nothing is kept on this computer, so there is nothing waiting to be
          sent. {status.online ? 'You are online.' : 'You are offline right now.'}
        </p>
      </div>
    );
  }

  const syncNow = async () => {
    if (!engine) return;
    setRunning(true);
    try {
      for (const change of data.waiting) {
        if (change.status === 'failed') await DB.requeueChange(change.changeId);
      }
      const result = await engine.syncAll();
      if (result.offline) show('warning', 'No connection. Your changes stay saved here.');
      else if (result.failed.length > 0) {
        show(
          'warning',
          `Synced, except ${result.failed.map(storeLabel).join(', ')}. Those are tried again automatically.`,
        );
      }
    } catch (error) {
      console.error('[SyncCentre] sync failed:', error instanceof Error ? error.message : error);
    } finally {
      setRunning(false);
      await data.reload();
    }
  };

  const finishAction = (message?: string) => {
    setOpenChange(null);
    if (message) show('success', message);
    void data.reload();
    void status.refresh();
  };

  const signInOnline = () => {
    const session = readAuthSession();
    navigate(session ? `/login/${session.type}` : '/login/');
  };

  const backupAt = lastBackupTime();

  return (
    <div className={styles.page}>
      <div className={styles.head}>
        <div>
          <h1 className={styles.title}>Sync Centre</h1>
          <p className={styles.lead}>
            {pill.text}. {pill.detail ? `${pill.detail} ` : ''}Everything you save is kept on this computer first, then
            sent to the server.
          </p>
        </div>
        <button
          type="button"
          className={`${styles.btn} ${styles.btnPrimary}`}
          disabled={running || !status.online || !engine}
          onClick={() => void syncNow()}
        >
          {running || status.syncing ? 'Syncing…' : 'Sync now'}
        </button>
      </div>

      {status.state === 'signin' && (
        <div className={styles.banner} role="status">
          <p>{SIGNIN_TEXT}</p>
          <button type="button" className={styles.btn} onClick={signInOnline}>
            Sign in online
          </button>
        </div>
      )}

      <div className={styles.summary}>
        <Tile label="Needs you" value={String(status.attention)} tone={status.attention > 0 ? 'tileBad' : undefined} />
        <Tile
          label="Waiting to send"
          value={String(status.waiting)}
          tone={status.waiting > 0 ? 'tileWarn' : undefined}
          note={status.oldestWaiting ? `Oldest saved ${timeAgo(status.oldestWaiting)}` : undefined}
        />
        <Tile
          label="Last full sync"
          value={timeAgo(status.lastFullSync)}
          note={status.lastFullSync ? localDateTime(status.lastFullSync) : undefined}
        />
        <Tile
          label="Last backup on this computer"
          value={backupAt ? timeAgo(backupAt) : 'None yet'}
          note="Settings → Backup & Restore"
        />
      </div>

      <Tabs tab={tab} onChoose={setTab} attention={data.attention.length} waiting={data.waiting.length} />

      <div role="tabpanel" id={TAB_PANEL_ID} aria-labelledby={tab ? tabId(tab) : undefined}>
        {tab === 'computer' ? (
          <LocalStoresTable stores={data.stores} lastOnlineCheck={data.lastOnlineCheck} />
        ) : tab ? (
          <QueueList tab={tab} changes={data[tab]} onOpen={setOpenChange} />
        ) : null}
      </div>

      {openChange && (
        <ChangeDetailDialog
          change={openChange}
          engine={engine}
          onClose={() => setOpenChange(null)}
          onDone={finishAction}
        />
      )}
    </div>
  );
}

function Tile({
  label,
  value,
  note,
  tone,
}: {
  label: string;
  value: string;
  note?: string;
  tone?: 'tileBad' | 'tileWarn';
}) {
  return (
    <div className={`${styles.tile} ${tone ? styles[tone] : ''}`}>
      <div className={styles.tileLabel}>{label}</div>
      <div className={styles.tileValue}>{value}</div>
      {note && <div className={styles.tileNote}>{note}</div>}
    </div>
  );
}

const TAB_PANEL_ID = 'sync-centre-panel';
const tabId = (tab: Tab) => `sync-centre-tab-${tab}`;

interface TabsProps {
  tab: Tab | null;
  onChoose: (tab: Tab) => void;
  attention: number;
  waiting: number;
}

function Tabs({ tab, onChoose, attention, waiting }: TabsProps) {
  const tabs: Array<{ id: Tab; label: string; count?: number; bad?: boolean }> = [
    { id: 'attention', label: 'Needs you', count: attention, bad: true },
    { id: 'waiting', label: 'Waiting to send', count: waiting },
    { id: 'sent', label: 'Sent' },
    { id: 'computer', label: 'On this computer' },
  ];
  return (
    <div className={styles.tabs} role="tablist">
      {tabs.map(({ id, label, count, bad }) => (
        <button
          key={id}
          type="button"
          role="tab"
          id={tabId(id)}
          aria-controls={TAB_PANEL_ID}
          aria-selected={tab === id}
          className={`${styles.tab} ${tab === id ? styles.tabActive : ''}`}
          onClick={() => onChoose(id)}
        >
          {label}
          {count ? <span className={`${styles.count} ${bad ? styles.countBad : ''}`}>{count}</span> : null}
        </button>
      ))}
    </div>
  );
}

function QueueList({
  tab,
  changes,
  onOpen,
}: {
  tab: QueueTab;
  changes: readonly ChangeRecord[];
  onOpen: (change: ChangeRecord) => void;
}) {
  const groups = useMemo(() => {
    const byStore = new Map<string, ChangeRecord[]>();
    for (const change of changes) byStore.set(change.storeName, [...(byStore.get(change.storeName) ?? []), change]);
    return [...byStore.entries()].sort(([a], [b]) => storeLabel(a).localeCompare(storeLabel(b)));
  }, [changes]);

  if (changes.length === 0) return <p className={styles.empty}>{EMPTY_TEXT[tab]}</p>;
  return (
    <>
      {groups.map(([store, list]) => (
        <section key={store} className={styles.group}>
          <h3 className={styles.groupHead}>
            {storeLabel(store)} <span className={styles.badge}>{list.length}</span>
          </h3>
          {list.map((change) => (
            <SyncQueueRow
              key={change.changeId}
              change={change}
              tab={tab}
              onOpen={tab === 'sent' ? undefined : onOpen}
            />
          ))}
        </section>
      ))}
    </>
  );
}

export default SyncCentre;
