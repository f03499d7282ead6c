/**
 * Sync & Data: the connection state, the manual full sync with each store's result, and clearing the
 * sync log entries already sent. The controls are shared with the teacher's settings page.
 */
import {
  mdiAlertCircleOutline,
  mdiCheckCircleOutline,
  mdiDeleteOutline,
  mdiRefresh,
  mdiSync,
  mdiWifi,
  mdiWifiOff,
} from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState } from 'react';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { Button } from '@/core/ui/kit/Button';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useSettingsPage } from '../SettingsContext';
import { SettingsSection } from '../SettingsWidgets';
import { sectionById } from '../settingsSections';
import styles from '../Settings.module.css';

export interface SyncEngineLike {
  syncAll(): Promise<{ succeeded: string[]; failed: string[]; stopped?: true }>;
}

/** The manual full sync and the clean-up of sent log entries; shared with the teacher's page. */
export function SyncControls({ engine, isOnline }: { engine: SyncEngineLike | null; isOnline: boolean }) {
  const show = useNotify();
  const [syncing, setSyncing] = useState(false);
  const [rows, setRows] = useState<Array<{ store: string; ok: boolean }>>([]);

  const syncNow = async () => {
    if (!isOnline) return show('error', 'You are offline');
    setSyncing(true);
    setRows([]);
    try {
      if (!engine) throw new Error('Sync failed');
      const result = await engine.syncAll();
      // Signed out meanwhile: nothing failed, and the page is on its way out.
      if (result.stopped) return;
      setRows([
        ...result.succeeded.map((store) => ({ store, ok: true })),
        ...result.failed.map((store) => ({ store, ok: false })),
      ]);
      if (result.failed.length === 0) show('success', `Sync complete — ${result.succeeded.length} stores updated`);
      else show('error', `${result.failed.length} store(s) failed to sync`);
    } catch (error) {
      show('error', errorText(error, 'Sync failed'));
    } finally {
      setSyncing(false);
    }
  };

  const purge = async () => {
    try {
      const { purged } = await DB.purgeSyncLog();
      show('success', `Cleared ${purged} synced log entries`);
    } catch {
      show('error', 'Failed to purge sync log');
    }
  };

  return (
    <div className={styles.group}>
      <div className={styles.statusRow}>
        <Icon path={isOnline ? mdiWifi : mdiWifiOff} size={0.9} />
        <div>
          <strong>{isOnline ? 'Connected' : 'Offline'}</strong>
          <p className={styles.muted}>
            {isOnline
              ? 'Data will sync automatically in the background'
              : 'Changes are saved locally and will sync when you reconnect'}
          </p>
        </div>
      </div>
      <div className={styles.buttons}>
        <Button onClick={() => void syncNow()} disabled={syncing || !isOnline}>
          <Icon path={syncing ? mdiRefresh : mdiSync} size={0.7} spin={syncing} /> {syncing ? 'Syncing…' : 'Sync now'}
        </Button>
        <Button className={styles.secondary} onClick={() => void purge()}>
          <Icon path={mdiDeleteOutline} size={0.7} /> Purge sync log
        </Button>
      </div>
      {rows.length > 0 && (
        <div>
          <small className={styles.muted}>Last sync result</small>
          <ul className={styles.plainList} aria-label="Last sync result">
            {rows.map((r) => (
              <li key={`${r.store}-${r.ok}`} className={styles.listRow}>
                <Icon path={r.ok ? mdiCheckCircleOutline : mdiAlertCircleOutline} size={0.7} />
                <span>{r.store}</span>
                <span>{r.ok ? 'OK' : 'Failed'}</span>
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}

export function SyncSection({ engine }: { engine: SyncEngineLike | null }) {
  const { isOnline } = useSettingsPage();
  const entry = sectionById('sync');
  return (
    <SettingsSection title={entry.label} icon={entry.icon}>
      <SyncControls engine={engine} isOnline={isOnline} />
    </SettingsSection>
  );
}
