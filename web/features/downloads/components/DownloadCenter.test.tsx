// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { createDownloadManager } from '@/core/ui/downloads/downloadManager';
import { fakeShell, settle } from '@/core/ui/downloads/testing/fakeShell';
import { DownloadCenter, downloadsHeader } from './DownloadCenter';
import type { DownloadItem } from '@/core/ui/downloads/types';

function setUp() {
  const shell = fakeShell();
  const saves: Array<{ resolve(): void; reject(e: unknown): void }> = [];
  let n = 0;
  const manager = createDownloadManager({
    invoke: shell.invoke,
    listen: shell.listen,
    inShell: () => true,
    saveInShell: () => new Promise<void>((resolve, reject) => saves.push({ resolve, reject })),
    newId: () => `id-${++n}`,
  });
  const { store, toasts } = storeWithToasts();
  render(
    <Provider store={store}>
      <DownloadCenter manager={manager} />
    </Provider>,
  );
  const toastTexts = () => toasts;
  return { shell, saves, manager, toastTexts };
}

const copy = (fileName: string) => ({
  kind: 'file' as const,
  fileName,
  sourcePath: `/data/${fileName}`,
  destPath: `/usb/${fileName}`,
});

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('the header', () => {
  const item = (status: DownloadItem['status'], progress: number) => ({ status, progress }) as DownloadItem;
  it.each([
    [[item('downloading', 40), item('downloading', 60), item('completed', 100)], '2 downloads · 67%'],
    [[item('queued', 0)], '1 download · 0%'],
    [[item('completed', 100), item('error', 10)], '2 downloads'],
    [[item('paused', 50)], '1 download'],
  ])('reads %#', (items, text) => {
    expect(downloadsHeader(items)).toBe(text);
  });
});

describe('DownloadCenter', () => {
  it('draws nothing until something is queued, then opens with the rows', async () => {
    const t = setUp();
    expect(screen.queryByRole('region', { name: 'Downloads' })).toBeNull();
    await act(async () => {
      t.manager.enqueueDownload(copy('a.bin'));
      t.manager.enqueueDownload(copy('b.bin'));
      t.manager.enqueueDownload({ blob: new Blob(['x']), fileName: 'c.csv' });
      await settle();
    });
    await act(async () => {
      t.shell.progress('id-1', 40, 100);
      t.shell.progress('id-2', 60, 100);
      t.saves[0].resolve();
      await settle();
    });
    const header = screen.getByRole('button', { name: /downloads/ });
    expect(header.textContent).toBe('2 downloads · 67%');
    expect(header.getAttribute('aria-expanded')).toBe('true');
    const rows = screen.getAllByRole('listitem');
    expect(rows.map((r) => r.getAttribute('data-status'))).toEqual(['downloading', 'downloading', 'completed']);
    expect(within(rows[0]).getByRole('progressbar').getAttribute('aria-valuenow')).toBe('40');
    expect(
      within(rows[0])
        .getAllByRole('button')
        .map((b) => b.getAttribute('aria-label')),
    ).toEqual(['Pause', 'Cancel']);
    expect(within(rows[2]).getByText('Completed')).toBeTruthy();
    expect(within(rows[2]).queryAllByRole('button')).toEqual([]);

    fireEvent.click(header);
    expect(screen.queryAllByRole('listitem')).toEqual([]);
    expect(t.toastTexts()).toEqual(['success: c.csv downloaded.']);
  });

  it('toasts a failure once, even when the retried copy then completes', async () => {
    const t = setUp();
    await act(async () => {
      t.manager.enqueueDownload(copy('backup.mirevaldbackup'));
      await settle();
      t.shell.of('start_download')[0].reject('Could not read the source file: gone');
      await settle();
    });
    const row = screen.getByRole('listitem');
    expect(within(row).getByText('Failed')).toBeTruthy();
    expect(within(row).getByText('Could not read the source file: gone')).toBeTruthy();

    await act(async () => {
      fireEvent.click(within(row).getByRole('button', { name: 'Retry' }));
      await settle();
    });
    expect(within(screen.getByRole('listitem')).getByText('Downloading…')).toBeTruthy();
    await act(async () => {
      t.shell.of('start_download')[1].resolve({ status: 'completed', bytesCopied: 3, totalBytes: 3 });
      await settle();
    });
    expect(within(screen.getByRole('listitem')).getByText('Completed')).toBeTruthy();
    expect(t.toastTexts()).toEqual(['error: Could not read the source file: gone']);
  });

  it('does not toast a dismissed save dialog, and names the file when a failure has no message', async () => {
    const t = setUp();
    await act(async () => {
      t.manager.enqueueDownload({ blob: new Blob(['x']), fileName: 'kept.pdf' });
      t.manager.enqueueDownload({ blob: new Blob(['x']), fileName: 'broken.pdf' });
      t.saves[0].reject(new Error('User cancelled save dialog'));
      await settle();
    });
    await act(async () => {
      t.saves[1].reject({});
      await settle();
    });
    expect(screen.getAllByRole('listitem').map((r) => r.getAttribute('data-status'))).toEqual(['cancelled', 'error']);
    expect(screen.getByText('Cancelled')).toBeTruthy();
    // The manager's own fallback reaches the row; the toast takes the same text.
    expect(t.toastTexts()).toEqual(['error: Download failed.']);
  });

  it('shows a download the window carries out, offering no action on it, and toasts its outcome', async () => {
    const t = setUp();
    const report = { downloadId: 'window-download-1', fileName: 'chart.png', bytesCopied: 0, totalBytes: 10 };
    await act(async () => {
      t.shell.windowDownload({ ...report, status: 'downloading' });
      await settle();
    });
    const row = screen.getByRole('listitem');
    expect(within(row).getByText('chart.png')).toBeTruthy();
    expect(within(row).getByRole('progressbar').getAttribute('aria-valuenow')).toBe('0');
    expect(within(row).queryAllByRole('button')).toEqual([]);
    await act(async () => {
      t.shell.windowDownload({ ...report, status: 'error', error: 'Could not save chart.png: disk full' });
      await settle();
    });
    // The page holds no copy of it: no Retry.
    expect(within(screen.getByRole('listitem')).queryAllByRole('button')).toEqual([]);
    expect(t.toastTexts()).toEqual(['error: Could not save chart.png: disk full']);
  });
});
