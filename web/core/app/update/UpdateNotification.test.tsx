// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DownloadEvent, Update } from '@/core/native/services';
import { UpdateNotification } from './UpdateNotification';
import { DownloadProgress, UPDATE_CHECK_INTERVAL_MS } from './useUpdater';

const shell = vi.hoisted(() => ({
  available: true,
  check: vi.fn(),
  downloadAndInstall: vi.fn(),
  relaunch: vi.fn(),
}));

vi.mock('@/core/native', () => ({ isNativeAvailable: () => shell.available }));
vi.mock('@/core/native/services', () => ({
  checkForUpdate: () => shell.check(),
  downloadAndInstall: (u: Update, onEvent: (e: DownloadEvent) => void) => shell.downloadAndInstall(u, onEvent),
  relaunch: () => shell.relaunch(),
}));

function release(version: string, body: string | null = 'Faster sync.'): Update {
  return { rid: 1, version, currentVersion: '1.0.12', date: null, body, rawJson: {} };
}

async function flush() {
  await act(async () => {
    await Promise.resolve();
    await Promise.resolve();
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  shell.available = true;
  shell.check.mockReset();
  shell.downloadAndInstall.mockReset();
  shell.relaunch.mockReset().mockResolvedValue(undefined);
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('checking', () => {
  it('makes no check outside the desktop shell', async () => {
    shell.available = false;
    render(<UpdateNotification />);
    await flush();
    expect(shell.check).not.toHaveBeenCalled();
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('shows a newer release with its notes, and nothing when there is none', async () => {
    shell.check.mockResolvedValueOnce(null).mockResolvedValueOnce(release('1.0.13'));
    render(<UpdateNotification />);
    await flush();
    expect(screen.queryByRole('status')).toBeNull();
    await act(async () => vi.advanceTimersByTime(UPDATE_CHECK_INTERVAL_MS));
    await flush();
    expect(screen.getByText('Update v1.0.13 available')).toBeTruthy();
    expect(screen.getByText('Faster sync.')).toBeTruthy();
  });

  it('after "Later" stays hidden for the same version and shows a still newer one', async () => {
    shell.check
      .mockResolvedValueOnce(release('1.0.13'))
      .mockResolvedValueOnce(release('1.0.13'))
      .mockResolvedValueOnce(release('1.0.14', ''));
    render(<UpdateNotification />);
    await flush();
    fireEvent.click(screen.getByRole('button', { name: 'Later' }));
    expect(screen.queryByRole('status')).toBeNull();
    await act(async () => vi.advanceTimersByTime(UPDATE_CHECK_INTERVAL_MS));
    await flush();
    expect(screen.queryByRole('status')).toBeNull();
    await act(async () => vi.advanceTimersByTime(UPDATE_CHECK_INTERVAL_MS));
    await flush();
    expect(screen.getByText('Update v1.0.14 available')).toBeTruthy();
    // Empty release notes draw no paragraph.
    expect(screen.getByRole('status').querySelector('p')).toBeNull();
  });

  it('logs a failed check and shows nothing', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    shell.check.mockRejectedValueOnce('offline');
    render(<UpdateNotification />);
    await flush();
    expect(log).toHaveBeenCalledWith('Update check failed:', 'offline');
    expect(screen.queryByRole('status')).toBeNull();
    log.mockRestore();
  });

  it('takes a build without updates quietly and stops checking', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    shell.check.mockRejectedValue('updates are not configured in this build');
    render(<UpdateNotification />);
    await flush();
    await act(async () => vi.advanceTimersByTime(UPDATE_CHECK_INTERVAL_MS));
    await flush();
    expect(shell.check).toHaveBeenCalledTimes(1);
    expect(log).not.toHaveBeenCalled();
    log.mockRestore();
  });
});

describe('updating', () => {
  /** Offers 1.0.13 and clicks "Update Now"; the download then waits on the returned controls. */
  async function startUpdate() {
    shell.check.mockResolvedValue(release('1.0.13'));
    const download = { emit: (_e: DownloadEvent) => {}, finish: () => {}, fail: (_e: unknown) => {} };
    shell.downloadAndInstall.mockImplementation((_u, onEvent) => {
      download.emit = onEvent;
      return new Promise<void>((resolve, reject) => {
        download.finish = resolve;
        download.fail = reject;
      });
    });
    render(<UpdateNotification />);
    await flush();
    fireEvent.click(screen.getByRole('button', { name: 'Update Now' }));
    return download;
  }

  it('fills the bar from the progress events, then offers the restart', async () => {
    const download = await startUpdate();
    act(() => download.emit({ event: 'Started', data: { contentLength: 200 } }));
    act(() => download.emit({ event: 'Progress', data: { chunkLength: 50 } }));
    expect(screen.getByText('25%')).toBeTruthy();
    const fill = screen.getByRole('progressbar', { name: 'Update download' }).firstElementChild as HTMLElement;
    expect(fill.style.width).toBe('25%');
    expect(screen.queryByRole('button', { name: 'Dismiss' })).toBeNull();
    act(() => download.emit({ event: 'Finished' }));
    await act(async () => download.finish());
    expect(screen.getByText('Update ready')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Restart Now' }));
    expect(shell.relaunch).toHaveBeenCalledOnce();
  });

  it('returns to "available" with progress 0 when the download fails after 40 %', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const download = await startUpdate();
    act(() => download.emit({ event: 'Started', data: { contentLength: 100 } }));
    act(() => download.emit({ event: 'Progress', data: { chunkLength: 40 } }));
    expect(screen.getByText('40%')).toBeTruthy();
    await act(async () => download.fail("the release's signature does not verify"));
    expect(log).toHaveBeenCalledWith('Update download/install failed:', "the release's signature does not verify");
    expect(screen.getByText('Update v1.0.13 available')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Later' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Update Now' }));
    expect(screen.getByText('0%')).toBeTruthy();
    log.mockRestore();
  });
});

describe('DownloadProgress', () => {
  it.each<[string, DownloadEvent[], number]>([
    [
      'caps received bytes beyond the total at 100',
      [
        { event: 'Started', data: { contentLength: 10 } },
        { event: 'Progress', data: { chunkLength: 25 } },
      ],
      100,
    ],
    [
      'rounds to a whole percent',
      [
        { event: 'Started', data: { contentLength: 3 } },
        { event: 'Progress', data: { chunkLength: 1 } },
      ],
      33,
    ],
    [
      'keeps its last value while the size is unknown',
      [
        { event: 'Started', data: {} },
        { event: 'Progress', data: { chunkLength: 500 } },
      ],
      0,
    ],
    ['reaches 100 on "Finished" with an unknown size', [{ event: 'Started', data: {} }, { event: 'Finished' }], 100],
  ])('%s', (_name, events, expected) => {
    const p = new DownloadProgress();
    let last = 0;
    for (const e of events) last = p.apply(e);
    expect(last).toBe(expected);
  });
});
