/**
 * Backup & Restore: passphrase backups to and from a file of the user's
 * choice, the rotating backups kept on this computer (run, restore, copy
 * elsewhere), and the plain CSV export. Every outcome is a toast.
 */
import { useCallback, useEffect, useState } from 'react';
import { join } from '@/core/native/path';
import { openDialog } from '@/core/native/services';
import { Button } from '@/core/ui/kit/Button';
import { ProgressNotice } from '@/core/ui/kit/ProgressNotice';
import { Prompt } from '@/core/ui/kit/Prompt';
import { stopIfCancelled, useProgressJob } from '@/core/ui/kit/useProgressJob';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { enqueueDownload } from '@/features/downloads';
import type { RotatingBackupEntry } from '../api/backupActions';
import { useBackup } from '../hooks/useBackup';
import { exportLocalData } from '../utils/exportLocalData';
import { failureText } from '../utils/failureText';
import { formatBackupSize } from '../utils/formatBackupSize';
import { reloadPage } from '../utils/reloadPage';
import { BackupSection } from './BackupSection';
import styles from './BackupRestoreSettings.module.css';

export const MIN_PASSPHRASE_LENGTH = 8;
export const RELOAD_AFTER_RESTORE_MS = 1_200;
/** The shell writes a backup in one go: a cancel takes effect before it starts, never half-way. */
export const EXPORT_STOPS_AT_STEP =
  'Stopping before the backup file is written. A file already being written is finished.';
export const RESTORE_STOPS_AT_STEP =
  'Stopping before the data on this computer is replaced. A restore already replacing it is finished.';

const localTime = (millis: number) => new Date(millis).toLocaleString('en-GB');

interface PassphraseInputProps {
  placeholder: string;
  /** A passphrase being chosen (the browser may suggest one) rather than one being recalled. */
  isNew?: boolean;
  value: string;
  disabled: boolean;
  onChange: (value: string) => void;
}

function PassphraseInput({ placeholder, isNew = false, value, disabled, onChange }: PassphraseInputProps) {
  return (
    <input
      type="password"
      className={styles.field}
      placeholder={placeholder}
      aria-label={placeholder}
      autoComplete={isNew ? 'new-password' : 'off'}
      value={value}
      disabled={disabled}
      onChange={(e) => onChange(e.target.value)}
    />
  );
}

export function BackupRestoreSettings() {
  const backup = useBackup();
  const engine = useOptionalSyncEngine();
  const notify = useNotify();
  const job = useProgressJob();

  const [exportPassphrase, setExportPassphrase] = useState('');
  const [confirmPassphrase, setConfirmPassphrase] = useState('');
  const [exportingBackup, setExportingBackup] = useState(false);
  const [restorePassphrase, setRestorePassphrase] = useState('');
  const [restoring, setRestoring] = useState(false);
  /** Where the running restore was started, so its notice shows there. */
  const [restoringFrom, setRestoringFrom] = useState<'file' | 'list'>('file');
  const [confirmFileRestore, setConfirmFileRestore] = useState(false);
  const [restoreTarget, setRestoreTarget] = useState<RotatingBackupEntry | null>(null);
  const [rotating, setRotating] = useState<RotatingBackupEntry[]>([]);
  const [loadingList, setLoadingList] = useState(true);
  const [selection, setSelection] = useState<ReadonlySet<string>>(new Set());
  const [exportingData, setExportingData] = useState(false);

  const readList = useCallback(async () => {
    setLoadingList(true);
    try {
      setRotating(await backup.listRotatingBackups());
    } catch (error) {
      notify('error', failureText(error, 'Could not list rotating backups.'));
    } finally {
      setLoadingList(false);
    }
  }, [backup, notify]);

  useEffect(() => {
    void readList();
  }, [readList]);

  const afterRestore = () => {
    notify('success', 'Backup restored. Reloading…');
    setTimeout(reloadPage, RELOAD_AFTER_RESTORE_MS);
  };

  /**
   * A restore as a cancellable job: the safety copy, then `replace`. A cancel before the data is
   * replaced keeps it as it was (and the safety copy, which is a whole backup of its own).
   */
  async function restoreAsJob(replace: (signal: AbortSignal) => Promise<true>, restoring: string) {
    const outcome = await job.run(
      'Restoring the backup…',
      async ({ signal }) => {
        await backup.makeSafetyCopy(restoring);
        stopIfCancelled(signal);
        return replace(signal);
      },
      { stopsAtStep: RESTORE_STOPS_AT_STEP },
    );
    if (!outcome.cancelled) afterRestore();
  }

  /** Runs `work` with `setBusy` raised meanwhile; a failure becomes an error toast (`fallback` when it carries no text). */
  async function attempt(fallback: string, work: () => Promise<void>, setBusy?: (busy: boolean) => void) {
    setBusy?.(true);
    try {
      await work();
    } catch (error) {
      notify('error', failureText(error, fallback));
    } finally {
      setBusy?.(false);
    }
  }

  async function onExportBackup() {
    if (exportPassphrase.length < MIN_PASSPHRASE_LENGTH) {
      notify('error', 'Choose a passphrase of at least 8 characters.');
      return;
    }
    if (exportPassphrase !== confirmPassphrase) {
      notify('error', "Passphrases don't match.");
      return;
    }
    await attempt(
      'Backup export failed.',
      async () => {
        const outcome = await job.run(
          'Exporting the backup…',
          ({ signal }) => backup.exportBackup(exportPassphrase, signal),
          { stopsAtStep: EXPORT_STOPS_AT_STEP },
        );
        const path = outcome.cancelled ? null : outcome.value;
        if (!path) return;
        notify('success', `Backup saved to ${path}.`);
        setExportPassphrase('');
        setConfirmPassphrase('');
      },
      setExportingBackup,
    );
  }

  async function onRestoreFromFile() {
    setConfirmFileRestore(false);
    setRestoringFrom('file');
    if (!restorePassphrase) {
      notify('error', "Enter the backup's passphrase.");
      return;
    }
    await attempt(
      'Restore failed — the live database was not changed.',
      async () => {
        // The file comes first: a dismissed dialog costs no safety copy.
        const file = await backup.chooseBackupFile();
        if (!file) return;
        await restoreAsJob((signal) => backup.importBackup(restorePassphrase, file, engine, signal), file);
      },
      setRestoring,
    );
  }

  async function onRestoreListed(entry: RotatingBackupEntry) {
    setRestoreTarget(null);
    setRestoringFrom('list');
    await attempt(
      'Restore failed. The data on this computer was not changed.',
      () => restoreAsJob((signal) => backup.restoreRotatingBackup(entry.path, engine, signal), entry.path),
      setRestoring,
    );
  }

  async function onRunRotating() {
    await attempt('Rotating backup failed.', async () => {
      const path = await backup.runRotatingBackup();
      notify('success', `Rotating backup saved (${path}).`);
      await readList();
    });
  }

  async function onDownloadSelected() {
    const chosen = rotating.filter((entry) => selection.has(entry.path));
    if (chosen.length === 0) return;
    await attempt('Could not copy the backups.', async () => {
      const folder = await openDialog({
        title: 'Choose a folder to copy backups into',
        directory: true,
        multiple: false,
      });
      if (!folder) return;
      for (const entry of chosen) {
        enqueueDownload({
          kind: 'file',
          fileName: entry.filename,
          sourcePath: entry.path,
          destPath: await join(folder, entry.filename),
        });
      }
      notify('success', `Copying ${chosen.length} backup${chosen.length > 1 ? 's' : ''} — see the downloads tray.`);
      setSelection(new Set());
    });
  }

  async function onExportData() {
    await attempt(
      'Export failed.',
      async () => {
        const written = await exportLocalData(engine ? engine.storeNames : undefined);
        notify('success', written > 0 ? 'Data exported. See the downloads tray.' : 'There is nothing to export yet.');
      },
      setExportingData,
    );
  }

  const toggle = (path: string) =>
    setSelection((was) => {
      const next = new Set(was);
      if (!next.delete(path)) next.add(path);
      return next;
    });

  return (
    <div className={styles.panel}>
      <BackupSection
        title="Export a backup"
        subtitle="Encrypts the entire local database into a portable .mirevaldbackup file you choose the location for."
        warning="There is no passphrase recovery. If you lose this passphrase, this backup cannot be decrypted — by anyone, including support. Store it somewhere safe."
      >
        <div className={styles.fields}>
          <PassphraseInput
            placeholder="Backup passphrase (min. 8 characters)"
            isNew
            value={exportPassphrase}
            disabled={exportingBackup}
            onChange={setExportPassphrase}
          />
          <PassphraseInput
            placeholder="Confirm passphrase"
            isNew
            value={confirmPassphrase}
            disabled={exportingBackup}
            onChange={setConfirmPassphrase}
          />
        </div>
        <div className={styles.buttons}>
          <Button onClick={() => void onExportBackup()} disabled={exportingBackup}>
            {exportingBackup ? 'Exporting…' : 'Export backup'}
          </Button>
        </div>
        {exportingBackup && <ProgressNotice job={job} />}
      </BackupSection>

      <BackupSection
        title="Restore from a backup"
        subtitle="Replaces the current local database entirely. The app reloads once the restore completes."
        warning="This replaces the data on this computer with the backup's. A copy of what is here now is saved first (under Rotating local backups), so you can go back. After the restore, changes in the backup that never reached the server are sent (if the backup is under 30 days old), and anything newer on the server comes back on the next sync."
      >
        <div className={styles.fields}>
          <PassphraseInput
            placeholder="Backup passphrase"
            value={restorePassphrase}
            disabled={restoring}
            onChange={setRestorePassphrase}
          />
        </div>
        <div className={styles.buttons}>
          <Button onClick={() => setConfirmFileRestore(true)} disabled={restoring || !restorePassphrase}>
            {restoring ? 'Restoring…' : 'Choose backup file & restore'}
          </Button>
        </div>
        {restoring && restoringFrom === 'file' && <ProgressNotice job={job} />}
      </BackupSection>

      <BackupSection
        title="Rotating local backups"
        subtitle="Runs automatically at most once a day while the app is open, keeping the 5 most recent snapshots. No passphrase needed — these are encrypted with a key kept on this device only."
      >
        <div className={styles.buttons}>
          <Button onClick={() => void onRunRotating()}>Run a rotating backup now</Button>
        </div>
      </BackupSection>

      <BackupSection
        title="Retrieve rotating backups"
        subtitle="Copy one or more of the snapshots above onto a USB drive, network share, or anywhere else on this machine."
        note={
          'These are encrypted with a key kept on this device only — a copy retrieved here can only be restored on this machine. ' +
          'For a portable backup you can restore elsewhere, use "Export a backup" above instead.'
        }
      >
        {loadingList ? (
          <p className={styles.muted}>Loading…</p>
        ) : rotating.length === 0 ? (
          <p className={styles.muted}>No rotating backups yet.</p>
        ) : (
          <ul className={styles.list}>
            {rotating.map((entry) => (
              <li key={entry.path} className={styles.entry}>
                <label className={styles.entryLabel}>
                  <input type="checkbox" checked={selection.has(entry.path)} onChange={() => toggle(entry.path)} />
                  <span className={styles.entryText}>
                    <span className={styles.entryName}>{localTime(entry.createdAtMillis)}</span>
                    <span className={styles.entryDetail}>
                      {entry.filename} · {formatBackupSize(entry.sizeBytes)}
                    </span>
                  </span>
                </label>
                <button
                  type="button"
                  className={styles.link}
                  disabled={restoring}
                  onClick={() => setRestoreTarget(entry)}
                >
                  Restore
                </button>
              </li>
            ))}
          </ul>
        )}
        {restoring && restoringFrom === 'list' && <ProgressNotice job={job} />}
        <div className={styles.buttons}>
          <button
            type="button"
            className={styles.link}
            onClick={() => setSelection(new Set(rotating.map((e) => e.path)))}
          >
            Select all
          </button>
          <button type="button" className={styles.link} onClick={() => setSelection(new Set())}>
            Clear
          </button>
          <Button onClick={() => void onDownloadSelected()} disabled={selection.size === 0}>
            {`Download selected (${selection.size})`}
          </Button>
        </div>
      </BackupSection>

      <BackupSection
        title="Export data (CSV)"
        subtitle="Every record kept on this computer, as spreadsheet files in one zip: students, classes, staff, attendance, scores, reports, timetables and fees. Opens in Excel or any spreadsheet, with no QEN needed. Works offline."
        note="These files are not encrypted. Keep them somewhere safe."
      >
        <div className={styles.buttons}>
          <Button onClick={() => void onExportData()} disabled={exportingData}>
            {exportingData ? 'Exporting…' : 'Export data'}
          </Button>
        </div>
      </BackupSection>

      <Prompt
        show={confirmFileRestore}
        setShow={setConfirmFileRestore}
        header="Restore from backup?"
        text="This replaces the data on this computer with the backup's. A copy of what is here now is saved first. The app reloads afterwards. Continue?"
        onClick={() => void onRestoreFromFile()}
      />
      <Prompt
        show={restoreTarget !== null}
        setShow={(show) => !show && setRestoreTarget(null)}
        cancel={() => setRestoreTarget(null)}
        header="Restore this backup?"
        text={
          restoreTarget
            ? `This replaces the data on this computer with the backup from ${localTime(restoreTarget.createdAtMillis)}. A copy of what is here now is saved first. The app reloads afterwards. Continue?`
            : undefined
        }
        onClick={() => restoreTarget && void onRestoreListed(restoreTarget)}
      />
    </div>
  );
}
