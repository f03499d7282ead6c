/**
 * The page's one road to the native backup commands: passphrase exports and
 * restores, and the rotating device-key backups. The database is checkpointed
 * before a backup reads it and closed around a restore, since the shell swaps
 * the file underneath.
 */
import { invoke } from '@/core/native';
import { appDataDir, join } from '@/core/native/path';
import { openDialog, saveDialog, type DialogFilter } from '@/core/native/services';
import { DB } from '@/core/data/DB';
import type { InitOptions } from '@/core/data/DB';
import { stopIfCancelled } from '@/core/ui/kit/useProgressJob';
import { currentBackupTarget, lastRotatingBackupTime, recordRotatingBackup } from '../utils/backupTarget';

/** What the shell lists of one rotating backup. */
export interface RotatingBackupEntry {
  path: string;
  filename: string;
  createdAtMillis: number;
  sizeBytes: number;
}

export const ROTATING_KEEP_COUNT = 5;
export const SCHEDULED_BACKUP_MIN_AGE_MS = 86_400_000;
const BACKUP_FILTERS: DialogFilter[] = [{ name: 'QEN Backup', extensions: ['mirevaldbackup'] }];

export interface BackupDependencies {
  invoke: (cmd: string, args: Record<string, unknown>) => Promise<unknown>;
  saveDialog: typeof saveDialog;
  openDialog: (options: { title: string; multiple: false; filters: DialogFilter[] }) => Promise<string | null>;
  /** The folder of the rotating backups, asked of the shell each time. */
  rotatingBackupsDir: () => Promise<string>;
  db: {
    checkpoint(): Promise<void>;
    close(): Promise<void>;
    init(options: InitOptions): Promise<unknown>;
  };
  /**
   * The database as timer-driven work reaches it: the scheduled backup must not
   * restart the idle period, or the lock would never fire. Defaults to `db`.
   */
  scheduledDb?: { checkpoint(): Promise<void> };
  storage: Storage;
  now: () => number;
}

/** A running sync that a restore holds off while it replaces the database; the sync engine is one. */
export interface PausableSync {
  /** Resolves once runs in flight stopped; the answered function lets them go again. */
  pause(): Promise<() => void>;
}

export interface BackupActions {
  /**
   * The chosen file path, or null when the save dialog was dismissed. A cancel through `signal`
   * stops it before the shell starts writing; the shell's own write cannot stop part-way.
   */
  exportBackup(passphrase: string, signal?: AbortSignal): Promise<string | null>;
  /** The backup file the user picks to restore, or null when the dialog was dismissed. */
  chooseBackupFile(): Promise<string | null>;
  /**
   * Restores a passphrase backup picked with `chooseBackupFile`. A cancel through `signal` stops it
   * before the database is closed; once the shell replaces the file, the restore runs to its end.
   */
  importBackup(passphrase: string, srcPath: string, sync?: PausableSync | null, signal?: AbortSignal): Promise<true>;
  restoreRotatingBackup(srcPath: string, sync?: PausableSync | null, signal?: AbortSignal): Promise<true>;
  /** The path of the new rotating backup. */
  runRotatingBackup(): Promise<string>;
  /** The rotating backup made before a restore; never prunes the file about to be restored. */
  makeSafetyCopy(restoring?: string): Promise<void>;
  /** A new rotating backup when the last is a day old, else null; failures go to the console. */
  maybeRunScheduledBackup(): Promise<string | null>;
  /** Newest first. */
  listRotatingBackups(): Promise<RotatingBackupEntry[]>;
}

function utcDate(millis: number): string {
  return new Date(millis).toISOString().slice(0, 10);
}

export function createBackupActions(deps: BackupDependencies): BackupActions {
  /**
   * Closes the database for `action` and opens it again whatever happens. A
   * running sync is stopped first and let go after, so it neither fails on the
   * closed database nor writes into the file being replaced.
   */
  async function withDatabaseClosed<T>(
    action: (dbName: string) => Promise<T>,
    sync?: PausableSync | null,
    signal?: AbortSignal,
  ): Promise<T> {
    const target = currentBackupTarget(deps.storage);
    const resume = sync ? await sync.pause() : null;
    try {
      // The last point where a cancel leaves the data on this computer as it was.
      if (signal) stopIfCancelled(signal);
      await deps.db.close();
      let outcome: { ok: true; value: T } | { ok: false; error: unknown };
      try {
        outcome = { ok: true, value: await action(target.dbName) };
      } catch (error) {
        outcome = { ok: false, error };
      }
      // A failed re-open leaves no usable database, which matters more than the action's outcome.
      await deps.db.init({ dbName: target.dbName, encryptedStores: target.encryptedStores });
      if (!outcome.ok) throw outcome.error;
      return outcome.value;
    } finally {
      resume?.();
    }
  }

  async function createRotating(keepCount: number, db: { checkpoint(): Promise<void> } = deps.db): Promise<string> {
    const { dbName } = currentBackupTarget(deps.storage);
    await db.checkpoint();
    const path = (await deps.invoke('create_rotating_backup', {
      dbName,
      backupsDir: await deps.rotatingBackupsDir(),
      keepCount,
    })) as string;
    recordRotatingBackup(dbName, deps.now(), deps.storage);
    return path;
  }

  const actions: BackupActions = {
    async exportBackup(passphrase, signal) {
      const destPath = await deps.saveDialog({
        title: 'Save QEN backup',
        defaultPath: `mirevald-backup-${utcDate(deps.now())}.mirevaldbackup`,
        filters: BACKUP_FILTERS,
      });
      if (!destPath) return null;
      const { dbName } = currentBackupTarget(deps.storage);
      await deps.db.checkpoint();
      // The shell writes the file through a temporary name, so past this point it is whole or absent.
      if (signal) stopIfCancelled(signal);
      await deps.invoke('export_backup', { passphrase, destPath, dbName });
      return destPath;
    },

    async chooseBackupFile() {
      const chosen = await deps.openDialog({ title: 'Restore QEN backup', multiple: false, filters: BACKUP_FILTERS });
      return chosen || null;
    },

    async importBackup(passphrase, srcPath, sync, signal) {
      await withDatabaseClosed((dbName) => deps.invoke('import_backup', { passphrase, srcPath, dbName }), sync, signal);
      return true;
    },

    async restoreRotatingBackup(srcPath, sync, signal) {
      await withDatabaseClosed((dbName) => deps.invoke('import_rotating_backup', { srcPath, dbName }), sync, signal);
      return true;
    },

    runRotatingBackup: () => createRotating(ROTATING_KEEP_COUNT),

    async makeSafetyCopy(restoring) {
      try {
        // Pruning drops the oldest files; keep room for the one being restored.
        let keepCount = ROTATING_KEEP_COUNT;
        if (restoring) {
          const rank = (await actions.listRotatingBackups()).findIndex((entry) => entry.path === restoring);
          if (rank >= 0) keepCount = Math.max(keepCount, rank + 2);
        }
        await createRotating(keepCount);
      } catch (error) {
        console.warn('[BackupRestore] safety copy before restore failed:', error);
      }
    },

    async maybeRunScheduledBackup() {
      try {
        // Non-teaching staff keep no scheduled backups.
        if (currentBackupTarget(deps.storage).role === 'non-teaching-staff') return null;
        const last = lastRotatingBackupTime(deps.storage);
        if (last && deps.now() - Date.parse(last) < SCHEDULED_BACKUP_MIN_AGE_MS) return null;
        return await createRotating(ROTATING_KEEP_COUNT, deps.scheduledDb ?? deps.db);
      } catch (error) {
        console.warn('[useBackup] scheduled rotating backup failed:', error);
        return null;
      }
    },

    async listRotatingBackups() {
      const { dbName } = currentBackupTarget(deps.storage);
      return (await deps.invoke('list_rotating_backups', {
        dbName,
        backupsDir: await deps.rotatingBackupsDir(),
      })) as RotatingBackupEntry[];
    },
  };
  return actions;
}

/** The page's backup actions, over the shell and the local database service. */
export const backupActions: BackupActions = createBackupActions({
  invoke: (cmd, args) => invoke(cmd, args),
  saveDialog,
  openDialog: (options) => openDialog(options),
  rotatingBackupsDir: async () => join(await appDataDir(), 'backups'),
  db: DB,
  get scheduledDb() {
    return DB.background;
  },
  get storage() {
    return localStorage;
  },
  now: () => Date.now(),
});
