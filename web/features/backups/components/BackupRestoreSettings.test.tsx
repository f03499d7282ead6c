// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { SyncEngineContext } from '@/core/sync/provider/SyncEngineContext';
import type { SyncEngine } from '@/core/sync/engine/SyncEngine';
import type { BackupActions, RotatingBackupEntry } from '../api/backupActions';

const fakes = vi.hoisted(() => ({
  actions: {} as Record<string, ReturnType<typeof vi.fn>>,
  openDialog: vi.fn(),
  enqueueDownload: vi.fn(),
  exportLocalData: vi.fn(),
  reloadPage: vi.fn(),
}));
vi.mock('../hooks/useBackup', () => ({ useBackup: () => fakes.actions }));
vi.mock('@/core/native/services', () => ({ openDialog: fakes.openDialog }));
vi.mock('@/core/native/path', () => ({ join: async (...parts: string[]) => parts.join('/') }));
vi.mock('@/core/ui/downloads/downloadManager', () => ({ enqueueDownload: fakes.enqueueDownload }));
vi.mock('../utils/exportLocalData', () => ({ exportLocalData: fakes.exportLocalData }));
vi.mock('../utils/reloadPage', () => ({ reloadPage: fakes.reloadPage }));

import { BackupRestoreSettings, EXPORT_STOPS_AT_STEP, RESTORE_STOPS_AT_STEP } from './BackupRestoreSettings';

const entry = (millis: number, sizeBytes: number): RotatingBackupEntry => ({
  path: `/data/backups/mirevald-admin-x-${millis}.mirevaldbackup`,
  filename: `mirevald-admin-x-${millis}.mirevaldbackup`,
  createdAtMillis: millis,
  sizeBytes,
});
const NEWER = entry(Date.UTC(2025, 2, 14, 9, 0), 3_400_000);
const OLDER = entry(Date.UTC(2025, 2, 13, 9, 0), 0);

let toasts: string[];

async function renderPanel({
  list = [NEWER, OLDER] as RotatingBackupEntry[] | Error,
  engine = null as Partial<SyncEngine> | null,
} = {}) {
  const actions: Record<keyof BackupActions, ReturnType<typeof vi.fn>> = {
    exportBackup: vi.fn(async () => null),
    chooseBackupFile: vi.fn(async () => null),
    importBackup: vi.fn(async () => true),
    restoreRotatingBackup: vi.fn(async () => true),
    runRotatingBackup: vi.fn(async () => '/data/backups/new.mirevaldbackup'),
    makeSafetyCopy: vi.fn(async () => {}),
    maybeRunScheduledBackup: vi.fn(),
    listRotatingBackups: vi.fn(async () => {
      if (list instanceof Error) throw list;
      return list;
    }),
  };
  fakes.actions = actions;
  const made = storeWithToasts();
  const store = made.store;
  toasts = made.toasts;
  await act(async () => {
    render(
      <Provider store={store}>
        <SyncEngineContext.Provider value={engine as SyncEngine | null}>
          <BackupRestoreSettings />
        </SyncEngineContext.Provider>
      </Provider>,
    );
  });
  return actions;
}

const button = (name: string | RegExp) => screen.getByRole('button', { name });
const field = (placeholder: string) => screen.getByPlaceholderText(placeholder) as HTMLInputElement;
const type = (placeholder: string, value: string) => fireEvent.change(field(placeholder), { target: { value } });
async function click(element: HTMLElement) {
  await act(async () => {
    fireEvent.click(element);
  });
}

beforeEach(() => {
  vi.clearAllMocks();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('Export a backup', () => {
  it.each([
    ['a seven-character passphrase', 'abcdefg', 'abcdefg', 'error: Choose a passphrase of at least 8 characters.'],
    ['an empty passphrase', '', '', 'error: Choose a passphrase of at least 8 characters.'],
    ['a different confirmation', 'abcdefgh', 'abcdefgH', "error: Passphrases don't match."],
  ])('refuses %s without opening the dialog', async (_case, passphrase, confirmation, toast) => {
    const actions = await renderPanel();
    type('Backup passphrase (min. 8 characters)', passphrase);
    type('Confirm passphrase', confirmation);
    await click(button('Export backup'));
    expect(toasts).toEqual([toast]);
    expect(actions.exportBackup).not.toHaveBeenCalled();
  });

  it('saves, says where and empties both fields', async () => {
    const actions = await renderPanel();
    actions.exportBackup.mockResolvedValue('/media/usb/school.mirevaldbackup');
    type('Backup passphrase (min. 8 characters)', 'pässwörd');
    type('Confirm passphrase', 'pässwörd');
    await click(button('Export backup'));
    expect(actions.exportBackup).toHaveBeenCalledWith('pässwörd', expect.any(AbortSignal));
    expect(toasts).toEqual(['success: Backup saved to /media/usb/school.mirevaldbackup.']);
    expect(field('Backup passphrase (min. 8 characters)').value).toBe('');
    expect(field('Confirm passphrase').value).toBe('');
  });

  it('passes Cancel on to the export and says a file being written is finished, then keeps the fields', async () => {
    const actions = await renderPanel();
    let received: AbortSignal | undefined;
    let finish = (_path: string | null) => {};
    actions.exportBackup.mockImplementation(
      (_passphrase: string, signal: AbortSignal) =>
        new Promise<string | null>((resolve) => ((received = signal), (finish = resolve))),
    );
    type('Backup passphrase (min. 8 characters)', 'correct horse');
    type('Confirm passphrase', 'correct horse');
    await click(button('Export backup'));
    expect(screen.getByRole('progressbar', { name: 'Exporting the backup…' })).toBeTruthy();
    await click(button('Cancel'));
    expect(received?.aborted).toBe(true);
    expect(screen.getByRole('status').textContent).toContain(EXPORT_STOPS_AT_STEP);

    // The shell's write had already begun: the file is whole, and said so.
    await act(async () => finish('/media/usb/school.mirevaldbackup'));
    expect(toasts).toEqual(['success: Backup saved to /media/usb/school.mirevaldbackup.']);
    expect(screen.queryByRole('progressbar')).toBeNull();
  });

  it('shows nothing and keeps the fields when the dialog is dismissed, and shows a busy database as an error', async () => {
    const actions = await renderPanel();
    type('Backup passphrase (min. 8 characters)', 'correct horse');
    type('Confirm passphrase', 'correct horse');
    await click(button('Export backup'));
    expect(toasts).toEqual([]);
    expect(field('Confirm passphrase').value).toBe('correct horse');

    actions.exportBackup.mockRejectedValue(new Error('The database is busy. Try the backup again in a moment.'));
    await click(button('Export backup'));
    expect(toasts).toEqual(['error: Error: The database is busy. Try the backup again in a moment.']);
    expect(button('Export backup')).toHaveProperty('disabled', false);
  });
});

describe('Restore from a backup', () => {
  async function confirmRestore() {
    type('Backup passphrase', 'correct horse');
    await click(button('Choose backup file & restore'));
    const dialog = screen.getByRole('dialog', { name: 'Restore from backup?' });
    await click(within(dialog).getByRole('button', { name: 'Ok' }));
  }

  it('is offered only with a passphrase', async () => {
    await renderPanel();
    expect(button('Choose backup file & restore')).toHaveProperty('disabled', true);
    type('Backup passphrase', 'x');
    expect(button('Choose backup file & restore')).toHaveProperty('disabled', false);
  });

  it('makes no safety copy when the file dialog is dismissed', async () => {
    const actions = await renderPanel();
    await confirmRestore();
    expect(actions.chooseBackupFile).toHaveBeenCalled();
    expect(actions.makeSafetyCopy).not.toHaveBeenCalled();
    expect(actions.importBackup).not.toHaveBeenCalled();
    expect(toasts).toEqual([]);
  });

  it('picks the file, saves a safety copy, restores with the running sync held off and reloads 1.2 s later', async () => {
    vi.useFakeTimers();
    const engine = { storeNames: ['students'], pause: vi.fn() };
    const actions = await renderPanel({ engine });
    const order: string[] = [];
    actions.chooseBackupFile.mockImplementation(async () => (order.push('choose'), '/media/usb/old.mirevaldbackup'));
    actions.makeSafetyCopy.mockImplementation(async () => void order.push('safety copy'));
    actions.importBackup.mockImplementation(async () => (order.push('import'), true));
    await confirmRestore();
    expect(order).toEqual(['choose', 'safety copy', 'import']);
    expect(actions.makeSafetyCopy).toHaveBeenCalledWith('/media/usb/old.mirevaldbackup');
    expect(actions.importBackup).toHaveBeenCalledWith(
      'correct horse',
      '/media/usb/old.mirevaldbackup',
      engine,
      expect.any(AbortSignal),
    );
    expect(toasts).toEqual(['success: Backup restored. Reloading…']);
    vi.advanceTimersByTime(1_199);
    expect(fakes.reloadPage).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(fakes.reloadPage).toHaveBeenCalledTimes(1);
  });

  it('shows the restore as a job whose Cancel stops it before the data is replaced, with no reload', async () => {
    const actions = await renderPanel();
    actions.chooseBackupFile.mockResolvedValue('/media/usb/old.mirevaldbackup');
    let copied = () => {};
    actions.makeSafetyCopy.mockImplementation(() => new Promise<void>((resolve) => (copied = resolve)));
    await confirmRestore();
    expect(screen.getByRole('progressbar', { name: 'Restoring the backup…' })).toBeTruthy();
    await click(button('Cancel'));
    expect(screen.getByRole('status').textContent).toContain(RESTORE_STOPS_AT_STEP);

    await act(async () => copied());
    expect(actions.importBackup).not.toHaveBeenCalled();
    expect(screen.queryByRole('progressbar')).toBeNull();
    expect(toasts).toEqual([]);
    expect(fakes.reloadPage).not.toHaveBeenCalled();
    expect(button('Choose backup file & restore')).toHaveProperty('disabled', false);
  });

  it('shows a wrong passphrase, keeps the field and does not reload', async () => {
    const actions = await renderPanel();
    actions.chooseBackupFile.mockResolvedValue('/media/usb/old.mirevaldbackup');
    actions.importBackup.mockRejectedValue('Wrong passphrase, or the backup file is corrupted.');
    await confirmRestore();
    expect(toasts).toEqual(['error: Wrong passphrase, or the backup file is corrupted.']);
    expect(field('Backup passphrase').value).toBe('correct horse');
    expect(fakes.reloadPage).not.toHaveBeenCalled();
    expect(button('Choose backup file & restore')).toHaveProperty('disabled', false);
  });
});

describe('rotating backups', () => {
  it('lists them newest first with their time, file and size', async () => {
    await renderPanel();
    const rows = screen.getAllByRole('listitem');
    expect(rows).toHaveLength(2);
    expect(rows[0].textContent).toContain(new Date(NEWER.createdAtMillis).toLocaleString('en-GB'));
    expect(rows[0].textContent).toContain(`${NEWER.filename} · 3.2 MB`);
    expect(rows[1].textContent).toContain(`${OLDER.filename} · 0 B`);
  });

  it('says when there are none, and shows a failure to list them', async () => {
    await renderPanel({ list: [] });
    expect(screen.getByText('No rotating backups yet.')).toBeTruthy();
    cleanup();
    await renderPanel({ list: Object.assign(new Error(''), { message: '' }) });
    expect(toasts).toEqual(['error: Could not list rotating backups.']);
  });

  it('runs one now and reads the list again', async () => {
    const actions = await renderPanel();
    await click(button('Run a rotating backup now'));
    expect(toasts).toEqual(['success: Rotating backup saved (/data/backups/new.mirevaldbackup).']);
    expect(actions.listRotatingBackups).toHaveBeenCalledTimes(2);
  });

  it('restores a listed backup after asking, with a safety copy that spares it', async () => {
    vi.useFakeTimers();
    const actions = await renderPanel();
    const oldest = screen.getAllByRole('listitem')[1];
    await click(within(oldest).getByRole('button', { name: 'Restore' }));
    expect((within(oldest).getByRole('checkbox') as HTMLInputElement).checked).toBe(false);
    const dialog = screen.getByRole('dialog', { name: 'Restore this backup?' });
    expect(dialog.textContent).toContain(
      `with the backup from ${new Date(OLDER.createdAtMillis).toLocaleString('en-GB')}.`,
    );
    await click(within(dialog).getByRole('button', { name: 'Ok' }));
    expect(actions.makeSafetyCopy).toHaveBeenCalledWith(OLDER.path);
    expect(actions.restoreRotatingBackup).toHaveBeenCalledWith(OLDER.path, null, expect.any(AbortSignal));
    expect(toasts).toEqual(['success: Backup restored. Reloading…']);
    vi.advanceTimersByTime(1_200);
    expect(fakes.reloadPage).toHaveBeenCalledTimes(1);
  });

  it('shows the fallback when a listed restore fails without a message', async () => {
    const actions = await renderPanel();
    actions.restoreRotatingBackup.mockRejectedValue(undefined);
    await click(within(screen.getAllByRole('listitem')[0]).getByRole('button', { name: 'Restore' }));
    await click(
      within(screen.getByRole('dialog', { name: 'Restore this backup?' })).getByRole('button', { name: 'Ok' }),
    );
    expect(toasts).toEqual(['error: Restore failed. The data on this computer was not changed.']);
  });
});

describe('Retrieve rotating backups', () => {
  it('copies the ticked backups into the chosen folder through the download centre', async () => {
    await renderPanel();
    expect(button('Download selected (0)')).toHaveProperty('disabled', true);
    await click(button('Select all'));
    fakes.openDialog.mockResolvedValue(null);
    await click(button('Download selected (2)'));
    expect(fakes.openDialog).toHaveBeenCalledWith({
      title: 'Choose a folder to copy backups into',
      directory: true,
      multiple: false,
    });
    expect(fakes.enqueueDownload).not.toHaveBeenCalled();
    expect(button('Download selected (2)')).toBeTruthy();

    fakes.openDialog.mockResolvedValue('/media/usb');
    await click(button('Download selected (2)'));
    expect(fakes.enqueueDownload.mock.calls.map(([request]) => request)).toEqual([
      { kind: 'file', fileName: NEWER.filename, sourcePath: NEWER.path, destPath: `/media/usb/${NEWER.filename}` },
      { kind: 'file', fileName: OLDER.filename, sourcePath: OLDER.path, destPath: `/media/usb/${OLDER.filename}` },
    ]);
    expect(toasts).toEqual(['success: Copying 2 backups — see the downloads tray.']);
    expect(button('Download selected (0)')).toBeTruthy();

    await click(screen.getAllByRole('checkbox')[1]);
    await click(button('Download selected (1)'));
    expect(toasts.at(-1)).toBe('success: Copying 1 backup — see the downloads tray.');
  });
});

describe('Export data (CSV)', () => {
  it.each([
    [3, 'success: Data exported. See the downloads tray.'],
    [0, 'success: There is nothing to export yet.'],
  ])('reports %s stores written', async (count, toast) => {
    await renderPanel({ engine: { storeNames: ['students', 'classes'] } });
    fakes.exportLocalData.mockResolvedValue(count);
    await click(button('Export data'));
    expect(fakes.exportLocalData).toHaveBeenCalledWith(['students', 'classes']);
    expect(toasts).toEqual([toast]);
  });

  it('exports every store outside a role root and shows a failure', async () => {
    await renderPanel();
    fakes.exportLocalData.mockRejectedValue(new RangeError('Array buffer allocation failed'));
    await click(button('Export data'));
    expect(fakes.exportLocalData).toHaveBeenCalledWith(undefined);
    expect(toasts).toEqual(['error: Error: Array buffer allocation failed']);
  });
});
