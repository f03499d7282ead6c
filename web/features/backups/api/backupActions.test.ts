import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createBackupActions, type BackupDependencies } from './backupActions';
import { ADMIN_ID, memoryStorage, session, STAFF_ID, TEACHER_ID } from '../testing/memoryStorage';
import { LEGACY_LAST_ROTATING_BACKUP_KEY, lastRotatingBackupKey } from '../utils/backupTarget';

const ADMIN_DB = `mirevald-admin-${ADMIN_ID}`;
const BACKUPS = '/data/olvex/backups';
const DAY = 86_400_000;
const START = Date.UTC(2025, 2, 14, 9, 30);

function setUp({
  auth = session('admin', ADMIN_ID) as string | null,
  answers = {} as Record<string, unknown>,
  failures = {} as Record<string, unknown>,
} = {}) {
  const steps: string[] = [];
  const storage = memoryStorage(auth === null ? {} : { auth });
  const invoke = vi.fn(async (cmd: string, _args: Record<string, unknown>) => {
    steps.push(cmd);
    if (cmd in failures) throw failures[cmd];
    return answers[cmd] ?? null;
  });
  const deps: BackupDependencies = {
    invoke,
    saveDialog: vi.fn(async () => {
      steps.push('save dialog');
      return (answers['save dialog'] as string | null) ?? null;
    }),
    openDialog: vi.fn(async () => {
      steps.push('open dialog');
      return (answers['open dialog'] as string | null) ?? null;
    }),
    rotatingBackupsDir: async () => BACKUPS,
    db: {
      checkpoint: vi.fn(async () => {
        steps.push('checkpoint');
        if (failures.checkpoint) throw failures.checkpoint;
      }),
      close: vi.fn(async () => void steps.push('close')),
      init: vi.fn(async () => void steps.push('init')),
    },
    storage,
    now: () => Date.now(),
  };
  return { actions: createBackupActions(deps), deps, invoke, steps, storage };
}

beforeEach(() => {
  vi.useFakeTimers({ now: START });
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('exportBackup', () => {
  it('asks for the file, checkpoints, then exports the signed-in user database', async () => {
    const t = setUp({ answers: { 'save dialog': '/media/usb/school.mirevaldbackup' } });
    await expect(t.actions.exportBackup('correct horse')).resolves.toBe('/media/usb/school.mirevaldbackup');
    expect(t.steps).toEqual(['save dialog', 'checkpoint', 'export_backup']);
    expect(t.deps.saveDialog).toHaveBeenCalledWith({
      title: 'Save QEN backup',
      defaultPath: 'mirevald-backup-2025-03-14.mirevaldbackup',
      filters: [{ name: 'QEN Backup', extensions: ['mirevaldbackup'] }],
    });
    expect(t.invoke).toHaveBeenCalledWith('export_backup', {
      passphrase: 'correct horse',
      destPath: '/media/usb/school.mirevaldbackup',
      dbName: ADMIN_DB,
    });
  });

  it('does nothing more when the dialog is dismissed', async () => {
    const t = setUp();
    await expect(t.actions.exportBackup('correct horse')).resolves.toBeNull();
    expect(t.steps).toEqual(['save dialog']);
  });

  it('stops at a busy checkpoint and says so after the dialog when nobody is signed in', async () => {
    const busy = new Error('The database is busy. Try the backup again in a moment.');
    const t = setUp({ answers: { 'save dialog': '/x.mirevaldbackup' }, failures: { checkpoint: busy } });
    await expect(t.actions.exportBackup('correct horse')).rejects.toBe(busy);
    expect(t.steps).toEqual(['save dialog', 'checkpoint']);

    const nobody = setUp({ auth: null, answers: { 'save dialog': '/x.mirevaldbackup' } });
    await expect(nobody.actions.exportBackup('correct horse')).rejects.toThrow('Not signed in.');
    expect(nobody.steps).toEqual(['save dialog']);
  });

  it('writes no file when cancelled before the shell starts writing', async () => {
    const cancel = new AbortController();
    const t = setUp({ answers: { 'save dialog': '/x.mirevaldbackup' } });
    vi.mocked(t.deps.db.checkpoint).mockImplementationOnce(async () => {
      t.steps.push('checkpoint');
      cancel.abort();
    });
    await expect(t.actions.exportBackup('correct horse', cancel.signal)).rejects.toMatchObject({
      code: 'JOB_CANCELLED',
    });
    expect(t.steps).toEqual(['save dialog', 'checkpoint']);
  });
});

describe('restores', () => {
  it('picks the file in its own step, so a dismissed dialog closes nothing', async () => {
    const t = setUp();
    await expect(t.actions.chooseBackupFile()).resolves.toBeNull();
    expect(t.deps.openDialog).toHaveBeenCalledWith({
      title: 'Restore QEN backup',
      multiple: false,
      filters: [{ name: 'QEN Backup', extensions: ['mirevaldbackup'] }],
    });
    expect(t.steps).toEqual(['open dialog']);
  });

  it.each([
    [
      'importBackup',
      (t: ReturnType<typeof setUp>) => t.actions.importBackup('pass phrase', '/media/b.mirevaldbackup'),
      'import_backup',
    ],
    [
      'restoreRotatingBackup',
      (t: ReturnType<typeof setUp>) => t.actions.restoreRotatingBackup(`${BACKUPS}/r.mirevaldbackup`),
      'import_rotating_backup',
    ],
  ])('%s closes the database, restores and opens it again', async (_name, restore, cmd) => {
    const t = setUp({ auth: session('teacher', TEACHER_ID) });
    await expect(restore(t)).resolves.toBe(true);
    expect(t.steps).toEqual(['close', cmd, 'init']);
    expect(t.invoke.mock.calls[0][1]).toMatchObject({ dbName: `mirevald-teacher-${TEACHER_ID}` });
    expect(t.deps.db.init).toHaveBeenCalledWith({
      dbName: `mirevald-teacher-${TEACHER_ID}`,
      encryptedStores: expect.arrayContaining(['attendance', 'assignments']),
    });
  });

  it('opens the database again after a failed import and passes the failure on', async () => {
    const t = setUp({ failures: { import_backup: 'Wrong passphrase, or the backup file is corrupted.' } });
    await expect(t.actions.importBackup('wrong', '/b.mirevaldbackup')).rejects.toBe(
      'Wrong passphrase, or the backup file is corrupted.',
    );
    expect(t.steps).toEqual(['close', 'import_backup', 'init']);
  });

  it('reports a failed re-open over the outcome of the import', async () => {
    const t = setUp();
    vi.mocked(t.deps.db.init).mockRejectedValueOnce(new Error('disk I/O error (code 10)'));
    await expect(t.actions.importBackup('pass phrase', '/b.mirevaldbackup')).rejects.toThrow('disk I/O error');
  });

  it.each([
    ['a restore that succeeds', {}],
    ['a restore that fails', { import_backup: 'Wrong passphrase, or the backup file is corrupted.' }],
  ])('%s holds a running sync off from before the close until after the re-open', async (_name, failures) => {
    const t = setUp({ failures });
    const sync = {
      pause: vi.fn(async () => {
        t.steps.push('sync paused');
        return () => void t.steps.push('sync resumed');
      }),
    };
    await t.actions.importBackup('pass phrase', '/b.mirevaldbackup', sync).catch(() => undefined);
    expect(t.steps).toEqual(['sync paused', 'close', 'import_backup', 'init', 'sync resumed']);
  });

  it('leaves the database open and untouched when cancelled before the close', async () => {
    const cancel = new AbortController();
    const t = setUp();
    const sync = {
      pause: vi.fn(async () => {
        t.steps.push('sync paused');
        cancel.abort();
        return () => void t.steps.push('sync resumed');
      }),
    };
    await expect(t.actions.importBackup('pass phrase', '/b.mirevaldbackup', sync, cancel.signal)).rejects.toMatchObject(
      {
        code: 'JOB_CANCELLED',
      },
    );
    expect(t.steps).toEqual(['sync paused', 'sync resumed']);
  });

  it('refuses before closing anything when nobody is signed in', async () => {
    const t = setUp({ auth: '{not json' });
    await expect(t.actions.importBackup('pass phrase', '/b.mirevaldbackup')).rejects.toThrow('Not signed in.');
    expect(t.steps).toEqual([]);
  });
});

describe('rotating backups', () => {
  const listed = (count: number) =>
    Array.from({ length: count }, (_, i) => ({
      path: `${BACKUPS}/${ADMIN_DB}-${START - i * DAY}.mirevaldbackup`,
      filename: `${ADMIN_DB}-${START - i * DAY}.mirevaldbackup`,
      createdAtMillis: START - i * DAY,
      sizeBytes: 4096,
    }));

  it('records the time only after a successful backup', async () => {
    const t = setUp({ failures: { create_rotating_backup: 'Could not write rotating backup: disk full' } });
    await expect(t.actions.runRotatingBackup()).rejects.toBe('Could not write rotating backup: disk full');
    expect(t.storage.getItem(lastRotatingBackupKey(ADMIN_DB))).toBeNull();

    const ok = setUp({ answers: { create_rotating_backup: `${BACKUPS}/new.mirevaldbackup` } });
    await expect(ok.actions.runRotatingBackup()).resolves.toBe(`${BACKUPS}/new.mirevaldbackup`);
    expect(ok.invoke).toHaveBeenCalledWith('create_rotating_backup', {
      dbName: ADMIN_DB,
      backupsDir: BACKUPS,
      keepCount: 5,
    });
    expect(ok.storage.getItem(lastRotatingBackupKey(ADMIN_DB))).toBe(String(START));
  });

  it.each([
    ['the newest', 0, 5],
    ['the fourth', 3, 5],
    ['the oldest of five', 4, 6],
    ['one the list no longer holds', -1, 5],
  ])('keeps %s listed backup through the safety copy', async (_which, rank, keepCount) => {
    const entries = listed(5);
    const t = setUp({ answers: { list_rotating_backups: entries, create_rotating_backup: 'made' } });
    await t.actions.makeSafetyCopy(rank >= 0 ? entries[rank].path : `${BACKUPS}/gone.mirevaldbackup`);
    expect(t.invoke).toHaveBeenLastCalledWith('create_rotating_backup', {
      dbName: ADMIN_DB,
      backupsDir: BACKUPS,
      keepCount,
    });
  });

  it('lets a restore go on when the safety copy fails', async () => {
    const t = setUp({ failures: { create_rotating_backup: 'Could not create backups directory: read-only' } });
    await expect(t.actions.makeSafetyCopy()).resolves.toBeUndefined();
    expect(console.warn).toHaveBeenCalledWith(
      '[BackupRestore] safety copy before restore failed:',
      'Could not create backups directory: read-only',
    );
  });
});

describe('maybeRunScheduledBackup', () => {
  it.each([
    ['no last backup', {}, true],
    ['a backup a day old', { [lastRotatingBackupKey(ADMIN_DB)]: String(START - DAY) }, true],
    ['a backup made this morning', { [lastRotatingBackupKey(ADMIN_DB)]: String(START - 3_600_000) }, false],
    ['a backup time in the future', { [lastRotatingBackupKey(ADMIN_DB)]: String(START + 3_600_000) }, false],
    ['a value that is not a number', { [lastRotatingBackupKey(ADMIN_DB)]: 'yesterday' }, true],
    ['a zero', { [lastRotatingBackupKey(ADMIN_DB)]: '0' }, true],
    ['only the older key, recent', { [LEGACY_LAST_ROTATING_BACKUP_KEY]: String(START - 60_000) }, false],
    ['only the older key, old', { [LEGACY_LAST_ROTATING_BACKUP_KEY]: String(START - 2 * DAY) }, true],
    [
      'both keys: the per-database one decides',
      {
        [LEGACY_LAST_ROTATING_BACKUP_KEY]: String(START - 60_000),
        [lastRotatingBackupKey(ADMIN_DB)]: String(START - 2 * DAY),
      },
      true,
    ],
  ])('with %s backs up: %s', async (_case, stored, backsUp) => {
    const t = setUp({ answers: { create_rotating_backup: 'made' } });
    for (const [key, value] of Object.entries(stored)) t.storage.setItem(key, value);
    await expect(t.actions.maybeRunScheduledBackup()).resolves.toBe(backsUp ? 'made' : null);
    expect(t.steps.includes('create_rotating_backup')).toBe(backsUp);
    if (backsUp)
      expect(t.storage.getItem(LEGACY_LAST_ROTATING_BACKUP_KEY)).toBe(
        stored[LEGACY_LAST_ROTATING_BACKUP_KEY as never] ?? null,
      );
  });

  it('checkpoints through the background handle, so the timer never keeps the session unlocked', async () => {
    const t = setUp({ answers: { create_rotating_backup: 'made' } });
    const backgroundCheckpoint = vi.fn(async () => {});
    const scheduled = createBackupActions({ ...t.deps, scheduledDb: { checkpoint: backgroundCheckpoint } });
    await expect(scheduled.maybeRunScheduledBackup()).resolves.toBe('made');
    expect(backgroundCheckpoint).toHaveBeenCalledTimes(1);
    expect(t.deps.db.checkpoint).not.toHaveBeenCalled();
  });

  it('makes none for non-teaching staff and keeps failures to the console', async () => {
    const staff = setUp({ auth: session('non-teaching-staff', STAFF_ID), answers: { create_rotating_backup: 'made' } });
    await expect(staff.actions.maybeRunScheduledBackup()).resolves.toBeNull();
    expect(staff.steps).toEqual([]);

    const failing = setUp({
      failures: { checkpoint: new Error('The database is busy. Try the backup again in a moment.') },
    });
    await expect(failing.actions.maybeRunScheduledBackup()).resolves.toBeNull();
    expect(console.warn).toHaveBeenCalledWith('[useBackup] scheduled rotating backup failed:', expect.any(Error));
    expect(failing.storage.getItem(lastRotatingBackupKey(ADMIN_DB))).toBeNull();
  });
});
