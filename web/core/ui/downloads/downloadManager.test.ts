import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createDownloadManager, REMOVE_FINISHED_AFTER_MS, type DownloadManager } from './downloadManager';
import { fakeShell, settle } from './testing/fakeShell';
import { WINDOW_DOWNLOAD_EVENT, type DownloadItem, type WindowDownload } from './types';

type Deferred = { resolve(): void; reject(e: unknown): void; item: DownloadItem };

function setUp(inShell = true) {
  const shell = fakeShell();
  const saves: Deferred[] = [];
  let n = 0;
  const manager = createDownloadManager({
    invoke: shell.invoke,
    listen: shell.listen,
    inShell: () => inShell,
    saveInShell: (item) => new Promise<void>((resolve, reject) => saves.push({ resolve, reject, item })),
    saveInBrowser: vi.fn(),
    newId: () => `id-${++n}`,
  });
  let latest: DownloadItem[] = [];
  manager.subscribeDownloads((items) => (latest = items));
  const byId = (id: string) => latest.find((i) => i.id === id);
  return { shell, saves, manager, list: () => latest, byId };
}

const blob = (fileName: string) => ({ blob: new Blob(['x']), fileName });
const copy = (fileName: string) => ({
  kind: 'file' as const,
  fileName,
  sourcePath: `/data/${fileName}`,
  destPath: `/usb/${fileName}`,
});
const statuses = (m: { list(): DownloadItem[] }) => m.list().map((i) => i.status);

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('admission', () => {
  it('saves one blob at a time, first in first out', async () => {
    const t = setUp();
    t.manager.enqueueDownload(blob('a.pdf'));
    t.manager.enqueueDownload(blob('b.pdf'));
    expect(statuses(t)).toEqual(['downloading', 'queued']);
    expect(t.saves.map((s) => s.item.fileName)).toEqual(['a.pdf']);

    t.saves[0].resolve();
    await settle();
    expect(statuses(t)).toEqual(['completed', 'downloading']);
    expect(t.saves.map((s) => s.item.fileName)).toEqual(['a.pdf', 'b.pdf']);
    expect(t.byId('id-1')!.progress).toBe(100);
  });

  it.each([
    [
      'completes',
      (t: ReturnType<typeof setUp>) =>
        t.shell.of('start_download')[0].resolve({ status: 'completed', path: '/usb/1', bytesCopied: 5, totalBytes: 5 }),
    ],
    [
      'is paused',
      async (t: ReturnType<typeof setUp>) => {
        void t.manager.pauseDownload('id-1');
        await settle();
        t.shell.of('pause_download')[0].resolve(null);
        await settle();
        t.shell.of('start_download')[0].resolve({ status: 'paused', bytesCopied: 2, totalBytes: 5 });
      },
    ],
    [
      'is cancelled',
      (t: ReturnType<typeof setUp>) => {
        t.manager.cancelDownload('id-1');
        t.shell.of('start_download')[0].resolve({ status: 'cancelled', bytesCopied: 2, totalBytes: 5 });
      },
    ],
    ['fails', (t: ReturnType<typeof setUp>) => t.shell.of('start_download')[0].reject('Could not read /data/1: gone')],
  ])('runs three copies and starts the fourth when one %s', async (_how, end) => {
    const t = setUp();
    for (const name of ['1', '2', '3', '4']) t.manager.enqueueDownload(copy(name));
    await settle();
    expect(t.shell.of('start_download').map((c) => c.args.downloadId)).toEqual(['id-1', 'id-2', 'id-3']);
    expect(t.byId('id-4')!.status).toBe('queued');

    await end(t);
    await settle();
    expect(t.shell.of('start_download').map((c) => c.args.downloadId)).toEqual(['id-1', 'id-2', 'id-3', 'id-4']);
    expect(t.shell.of('start_download')[3].args).toEqual({
      downloadId: 'id-4',
      sourcePath: '/data/4',
      destPath: '/usb/4',
    });
  });

  it('keeps each kind in its own order: a waiting blob does not hold back copies', async () => {
    const t = setUp();
    t.manager.enqueueDownload(blob('first.csv'));
    t.manager.enqueueDownload(blob('second.csv'));
    for (const name of ['a', 'b', 'c', 'd']) t.manager.enqueueDownload(copy(name));
    await settle();
    expect(t.saves).toHaveLength(1);
    expect(t.shell.of('start_download').map((c) => c.args.downloadId)).toEqual(['id-3', 'id-4', 'id-5']);
    t.shell.of('start_download')[1].resolve({ status: 'completed' });
    t.saves[0].resolve();
    await settle();
    expect(t.saves.map((s) => s.item.fileName)).toEqual(['first.csv', 'second.csv']);
    expect(t.shell.of('start_download').map((c) => c.args.downloadId)).toEqual(['id-3', 'id-4', 'id-5', 'id-6']);
  });

  it('saves through the browser link outside the shell and completes at once', async () => {
    const t = setUp(false);
    t.manager.enqueueDownload(blob('plain.csv'));
    await settle();
    expect(t.byId('id-1')).toMatchObject({ status: 'completed', progress: 100 });
  });
});

describe('outcomes', () => {
  it('marks a dismissed save dialog cancelled and removes it 8 s later', async () => {
    const t = setUp();
    t.manager.enqueueDownload(blob('report.pdf'));
    t.saves[0].reject(new Error('User cancelled save dialog'));
    await settle();
    expect(t.byId('id-1')).toMatchObject({ status: 'cancelled', error: null });
    vi.advanceTimersByTime(REMOVE_FINISHED_AFTER_MS - 1);
    expect(t.list()).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(t.list()).toHaveLength(0);
  });

  it('removes completed items after 8 s and keeps failed and paused ones', async () => {
    const t = setUp();
    t.manager.enqueueDownload(copy('done'));
    t.manager.enqueueDownload(copy('broken'));
    t.manager.enqueueDownload(copy('held'));
    await settle();
    const [done, broken, held] = t.shell.of('start_download');
    done.resolve({ status: 'completed', path: '/usb/done (1)', bytesCopied: 9, totalBytes: 9 });
    broken.reject({ code: 7 });
    held.resolve({ status: 'paused', bytesCopied: 1, totalBytes: 3 });
    await settle();
    expect(t.byId('id-1')).toMatchObject({ finalPath: '/usb/done (1)', progress: 100 });
    expect(t.byId('id-2')).toMatchObject({ status: 'error', error: 'Download failed.' });
    expect(t.byId('id-3')).toMatchObject({ status: 'paused', progress: 33 });
    vi.advanceTimersByTime(60_000);
    expect(t.list().map((i) => i.id)).toEqual(['id-2', 'id-3']);
  });

  it.each([
    [
      'a message text',
      'Too many downloads are already running — try again once one finishes.',
      'Too many downloads are already running — try again once one finishes.',
    ],
    ['an error object', new Error('disk full'), 'disk full'],
    ['an answer without status', undefined, null],
  ])('turns %s into the item error', async (_what, outcome, error) => {
    const t = setUp();
    t.manager.enqueueDownload(copy('x'));
    await settle();
    if (outcome === undefined) t.shell.calls[0].resolve({});
    else t.shell.calls[0].reject(outcome);
    await settle();
    expect(t.byId('id-1')).toMatchObject({ status: 'error', error });
  });

  it('retries a failed copy under the same id, so the shell continues its ".part" file', async () => {
    const t = setUp();
    t.manager.enqueueDownload(copy('big.bin'));
    await settle();
    t.shell.of('start_download')[0].reject('Could not write /usb/big.bin.part: No space left on device');
    await settle();
    t.manager.retryDownload('id-1');
    expect(t.byId('id-1')).toMatchObject({ status: 'downloading', error: null });
    await settle();
    const calls = t.shell.of('start_download');
    expect(calls).toHaveLength(2);
    expect(calls[1].args.downloadId).toBe('id-1');
    calls[1].resolve({ status: 'completed', bytesCopied: 10, totalBytes: 10 });
    await settle();
    expect(t.byId('id-1')!.status).toBe('completed');
  });
});

describe('progress and user actions', () => {
  it('follows progress events, rounding halves upwards, and ignores unknown ids', async () => {
    const t = setUp();
    t.manager.enqueueDownload(copy('a'));
    t.manager.enqueueDownload(copy('b'));
    await settle();
    expect(t.shell.listenCount).toBe(1);
    t.shell.progress('id-1', 1, 200);
    t.shell.progress('id-2', 0, 0);
    t.shell.progress('someone-else', 5, 10);
    expect(t.byId('id-1')).toMatchObject({ bytesCopied: 1, totalBytes: 200, progress: 1 });
    expect(t.byId('id-2')!.progress).toBe(0);
    t.shell.progress('id-1', 49, 200);
    expect(t.byId('id-1')!.progress).toBe(25);
  });

  it('pauses, resumes past the limit and reports a failed resume', async () => {
    const t = setUp();
    for (const name of ['a', 'b', 'c']) t.manager.enqueueDownload(copy(name));
    await settle();
    void t.manager.pauseDownload('id-1');
    await settle();
    expect(t.shell.of('pause_download')[0].args).toEqual({ downloadId: 'id-1' });
    t.shell.of('pause_download')[0].resolve(null);
    await settle();
    expect(t.byId('id-1')!.status).toBe('paused');

    // The pending start is still running in the shell; resume does not wait for room.
    void t.manager.resumeDownload('id-1');
    expect(t.byId('id-1')!.status).toBe('downloading');
    await settle();
    t.shell.of('resume_download')[0].reject(undefined);
    await settle();
    expect(t.byId('id-1')).toMatchObject({ status: 'error', error: 'Resume failed.' });
  });

  it('cancels a queued item without asking the shell and a running copy by asking it', async () => {
    const t = setUp();
    for (const name of ['a', 'b', 'c', 'd']) t.manager.enqueueDownload(copy(name));
    await settle();
    t.manager.cancelDownload('id-4');
    t.manager.cancelDownload('id-2');
    expect(t.shell.of('cancel_download').map((c) => c.args.downloadId)).toEqual(['id-4', 'id-2']);
    expect(statuses(t)).toEqual(['downloading', 'cancelled', 'downloading', 'cancelled']);
    // The cancelled queued copy never starts, even once there is room.
    t.shell.of('start_download')[1].resolve({ status: 'cancelled' });
    await settle();
    expect(t.shell.of('start_download')).toHaveLength(3);
  });

  it('offers no pause or cancel for a blob that is being saved', async () => {
    const t = setUp();
    t.manager.enqueueDownload(blob('a.pdf'));
    t.manager.cancelDownload('id-1');
    await t.manager.pauseDownload('id-1');
    expect(t.byId('id-1')!.status).toBe('downloading');
  });
});

describe('subscribers', () => {
  it('hear the list at once and after every change, until they leave', () => {
    const manager: DownloadManager = createDownloadManager({
      inShell: () => false,
      saveInBrowser: () => {},
      newId: () => 'x',
    });
    const heard: number[] = [];
    const leave = manager.subscribeDownloads((items) => heard.push(items.length));
    manager.enqueueDownload(blob('a'));
    leave();
    manager.enqueueDownload(blob('b'));
    expect(heard[0]).toBe(0);
    expect(heard.at(-1)).toBe(1);
  });
});

describe('downloads the window starts', () => {
  const report = (status: WindowDownload['status'], extra: Partial<WindowDownload> = {}): WindowDownload => ({
    downloadId: 'window-1',
    fileName: 'chart.png',
    status,
    bytesCopied: 0,
    totalBytes: 0,
    ...extra,
  });

  it('follows them from the first subscriber on, inside the shell only', () => {
    const inside = setUp(true);
    inside.manager.subscribeDownloads(() => {});
    expect(inside.shell.listensTo(WINDOW_DOWNLOAD_EVENT)).toBe(1);
    expect(setUp(false).shell.listensTo(WINDOW_DOWNLOAD_EVENT)).toBe(0);
  });

  it.each([
    [
      'completes',
      report('completed', { bytesCopied: 8, totalBytes: 8, path: '/home/a/chart.png' }),
      { status: 'completed', progress: 100, finalPath: '/home/a/chart.png', error: null },
      true,
    ],
    ['is dismissed in its save dialog', report('cancelled'), { status: 'cancelled', finalPath: null }, true],
    [
      'fails',
      report('error', { error: 'Could not save chart.png: disk full' }),
      { status: 'error', error: 'Could not save chart.png: disk full' },
      false,
    ],
    ['fails without a message', report('error'), { status: 'error', error: 'Download failed.' }, false],
  ] as const)(
    "lists one that %s under the shell's id, with its progress on the way",
    async (_, end, expected, leaves) => {
      const t = setUp();
      t.shell.windowDownload(report('downloading', { totalBytes: 8 }));
      expect(t.byId('window-1')).toMatchObject({
        kind: 'window',
        fileName: 'chart.png',
        status: 'downloading',
        progress: 0,
      });
      t.shell.windowDownload(report('downloading', { bytesCopied: 2, totalBytes: 8 }));
      expect(t.byId('window-1')!.progress).toBe(25);
      t.shell.windowDownload(end);
      expect(t.byId('window-1')).toMatchObject(expected);
      // Nothing of it runs through the page's queue, and a failed one is not started again.
      t.manager.retryDownload('window-1');
      await settle();
      expect(t.byId('window-1')!.status).toBe(expected.status);
      expect(t.saves).toHaveLength(0);
      expect(t.shell.calls).toHaveLength(0);
      vi.advanceTimersByTime(REMOVE_FINISHED_AFTER_MS);
      expect(t.byId('window-1') === undefined).toBe(leaves);
    },
  );

  it('lists a failure reported before the save dialog opened, and ignores reports without an id', () => {
    const t = setUp();
    t.shell.windowDownload({ fileName: 'x' } as unknown as WindowDownload);
    expect(t.list()).toEqual([]);
    t.shell.windowDownload(report('error', { fileName: '', error: 'Could not save download: no network' }));
    expect(t.list()).toMatchObject([
      { fileName: 'download', status: 'error', error: 'Could not save download: no network' },
    ]);
  });
});
