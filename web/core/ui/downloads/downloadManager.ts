/**
 * `DownloadManager`: the one queue through which screens save files. A blob
 * (a PDF, a CSV, the data export) is saved through the save dialog; a file
 * item is a copy of a file already on this computer, made by the shell with
 * progress, pause, resume and cancel. Callers do not wait: `enqueueDownload`
 * returns the item's id at once and the download centre shows the outcome.
 *
 * Downloads the desktop window starts by itself (a library's own download
 * link) are saved by the shell through the same dialog; the manager lists them
 * from the shell's "window-download" reports, so they get a row too.
 */
import { invoke, isNativeAvailable, listen, type NativeEvent } from '@/core/native';
import {
  DOWNLOAD_KIND_LIMITS,
  type DownloadItem,
  type DownloadKind,
  type DownloadProgress,
  type DownloadResult,
  type EnqueueRequest,
  type QueuedKind,
  SAVE_DIALOG_CANCELLED,
  WINDOW_DOWNLOAD_EVENT,
  type WindowDownload,
} from './types';
import { errorText } from '@/core/data/errors';

export const REMOVE_FINISHED_AFTER_MS = 8_000;
const KIND_ORDER: readonly QueuedKind[] = ['blob', 'file'];

export type DownloadsListener = (items: DownloadItem[]) => void;

export interface DownloadManagerDependencies {
  invoke: (cmd: string, args: Record<string, unknown>) => Promise<unknown>;
  listen: <T>(event: string, handler: (e: NativeEvent<T>) => void) => Promise<() => void>;
  /** Whether the page runs inside the desktop shell (or its loopback host). */
  inShell: () => boolean;
  /** Saves a blob item through the shell's dialog and file service. */
  saveInShell: (item: DownloadItem) => Promise<void>;
  /** Saves a blob item through the browser's download link. */
  saveInBrowser: (item: DownloadItem) => void;
  newId: () => string;
  setTimer: (run: () => void, ms: number) => unknown;
}

export interface DownloadManager {
  enqueueDownload(request: EnqueueRequest): string;
  subscribeDownloads(listener: DownloadsListener): () => void;
  pauseDownload(id: string): Promise<void>;
  resumeDownload(id: string): Promise<void>;
  cancelDownload(id: string): void;
  retryDownload(id: string): void;
}

/** Rounded to the nearest integer, halves upwards. */
function percentOf(copied: number, total: number): number {
  return Math.floor((copied / total) * 100 + 0.5);
}

function saveThroughLink(item: DownloadItem): void {
  const url = URL.createObjectURL(item.blob ?? new Blob([]));
  const link = document.createElement('a');
  link.href = url;
  link.download = item.fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  URL.revokeObjectURL(url);
}

const defaultDependencies: DownloadManagerDependencies = {
  invoke: (cmd, args) => invoke(cmd, args),
  listen: (event, handler) => listen(event, handler),
  inShell: isNativeAvailable,
  saveInShell: async (item) => (await import('./desktopSaveBlob')).desktopSaveBlob(item),
  saveInBrowser: saveThroughLink,
  newId: () => crypto.randomUUID(),
  setTimer: (run, ms) => setTimeout(run, ms),
};

export function createDownloadManager(overrides: Partial<DownloadManagerDependencies> = {}): DownloadManager {
  const deps: DownloadManagerDependencies = { ...defaultDependencies, ...overrides };
  const items: DownloadItem[] = [];
  const pending: string[] = [];
  const listeners = new Set<DownloadsListener>();
  const running: Record<QueuedKind, number> = { blob: 0, file: 0 };
  let progressAttached = false;
  let windowReportsAttached = false;

  const find = (id: string) => items.find((item) => item.id === id);

  function changed(): void {
    for (const listener of [...listeners]) listener([...items]);
  }

  function scheduleRemoval(item: DownloadItem): void {
    if (item.status !== 'completed' && item.status !== 'cancelled') return;
    deps.setTimer(() => {
      const at = items.indexOf(item);
      if (at < 0) return;
      items.splice(at, 1);
      changed();
    }, REMOVE_FINISHED_AFTER_MS);
  }

  function applyResult(item: DownloadItem, result: DownloadResult | null | undefined): void {
    item.status = result?.status ?? 'error';
    if (result?.path) item.finalPath = result.path;
    if (typeof result?.bytesCopied === 'number') item.bytesCopied = result.bytesCopied;
    if (typeof result?.totalBytes === 'number') item.totalBytes = result.totalBytes;
    if (item.status === 'completed') item.progress = 100;
    else if (item.totalBytes > 0) item.progress = percentOf(item.bytesCopied, item.totalBytes);
  }

  function onProgress(event: NativeEvent<DownloadProgress>): void {
    const { downloadId, bytesCopied, totalBytes } = event.payload ?? ({} as DownloadProgress);
    const item = find(downloadId);
    if (!item) return;
    item.bytesCopied = bytesCopied;
    item.totalBytes = totalBytes;
    item.progress = totalBytes > 0 ? percentOf(bytesCopied, totalBytes) : 0;
    changed();
  }

  function attachProgressListener(): void {
    if (progressAttached) return;
    progressAttached = true;
    deps.listen('download-progress', onProgress).catch((error) => {
      console.error('[DownloadManager] could not attach progress listener:', error);
    });
  }

  function onWindowDownload(event: NativeEvent<WindowDownload>): void {
    const report = event.payload;
    if (!report || typeof report.downloadId !== 'string') return;
    let item = find(report.downloadId);
    if (!item) {
      // Usually the first report is "downloading"; one that failed before its dialog opened is listed too.
      item = newItem(report.downloadId, 'window', report.fileName || 'download');
      items.push(item);
    }
    if (report.fileName) item.fileName = report.fileName;
    item.status = report.status;
    item.bytesCopied = report.bytesCopied ?? 0;
    item.totalBytes = report.totalBytes ?? 0;
    item.progress =
      item.status === 'completed' ? 100 : item.totalBytes > 0 ? percentOf(item.bytesCopied, item.totalBytes) : 0;
    if (report.path) item.finalPath = report.path;
    item.error = item.status === 'error' ? report.error || 'Download failed.' : null;
    changed();
    scheduleRemoval(item);
  }

  /** Lists the window's own downloads once someone shows the list; outside the shell there are none. */
  function attachWindowReports(): void {
    if (windowReportsAttached || !deps.inShell()) return;
    windowReportsAttached = true;
    deps.listen(WINDOW_DOWNLOAD_EVENT, onWindowDownload).catch((error) => {
      console.error("[DownloadManager] could not follow the window's downloads:", error);
    });
  }

  function newItem(id: string, kind: DownloadKind, fileName: string): DownloadItem {
    return {
      id,
      kind,
      blob: null,
      sourcePath: null,
      destPath: null,
      finalPath: null,
      fileName,
      status: 'queued',
      progress: 0,
      bytesCopied: 0,
      totalBytes: 0,
      error: null,
    };
  }

  async function saveBlob(item: DownloadItem): Promise<void> {
    if (deps.inShell()) await deps.saveInShell(item);
    else deps.saveInBrowser(item);
    item.progress = 100;
    item.status = 'completed';
  }

  async function start(item: DownloadItem): Promise<void> {
    const kind = item.kind as QueuedKind;
    running[kind] += 1;
    item.status = 'downloading';
    item.error = null;
    changed();
    try {
      if (item.kind === 'blob') {
        await saveBlob(item);
      } else {
        const result = await deps.invoke('start_download', {
          downloadId: item.id,
          sourcePath: item.sourcePath,
          destPath: item.destPath,
        });
        applyResult(item, result as DownloadResult);
      }
    } catch (error) {
      const message = errorText(error, 'Download failed.');
      if (message === SAVE_DIALOG_CANCELLED) {
        item.status = 'cancelled';
      } else {
        console.error('[DownloadManager] download failed:', error);
        item.status = 'error';
        item.error = message;
      }
    } finally {
      running[kind] -= 1;
      changed();
      scheduleRemoval(item);
      pump();
    }
  }

  function pump(): void {
    for (const kind of KIND_ORDER) {
      while (running[kind] < DOWNLOAD_KIND_LIMITS[kind]) {
        const at = pending.findIndex((id) => find(id)?.kind === kind);
        if (at < 0) break;
        const [id] = pending.splice(at, 1);
        void start(find(id)!);
      }
    }
  }

  return {
    enqueueDownload({ kind = 'blob', blob, fileName, sourcePath, destPath }) {
      const item: DownloadItem = {
        ...newItem(deps.newId(), kind, fileName),
        blob: blob ?? null,
        sourcePath: sourcePath || null,
        destPath: destPath || null,
      };
      items.push(item);
      pending.push(item.id);
      changed();
      if (kind === 'file') attachProgressListener();
      pump();
      return item.id;
    },

    subscribeDownloads(listener) {
      attachWindowReports();
      listeners.add(listener);
      listener([...items]);
      return () => {
        listeners.delete(listener);
      };
    },

    async pauseDownload(id) {
      const item = find(id);
      if (!item || item.kind !== 'file' || item.status !== 'downloading') return;
      try {
        await deps.invoke('pause_download', { downloadId: id });
        item.status = 'paused';
        changed();
      } catch (error) {
        console.error('[DownloadManager] pause failed:', error);
      }
    },

    async resumeDownload(id) {
      const item = find(id);
      if (!item || item.kind !== 'file' || item.status !== 'paused') return;
      running.file += 1;
      item.status = 'downloading';
      item.error = null;
      changed();
      try {
        applyResult(item, (await deps.invoke('resume_download', { downloadId: id })) as DownloadResult);
      } catch (error) {
        console.error('[DownloadManager] resume failed:', error);
        item.status = 'error';
        item.error = errorText(error, 'Resume failed.');
      } finally {
        running.file -= 1;
        changed();
        scheduleRemoval(item);
        pump();
      }
    },

    cancelDownload(id) {
      const item = find(id);
      if (!item) return;
      const cancellable =
        item.status === 'queued' || item.status === 'paused' || (item.status === 'downloading' && item.kind === 'file');
      if (!cancellable) return;
      const queuedAt = pending.indexOf(id);
      if (queuedAt >= 0) pending.splice(queuedAt, 1);
      item.status = 'cancelled';
      changed();
      scheduleRemoval(item);
      if (item.kind === 'file') {
        deps.invoke('cancel_download', { downloadId: id }).catch((error) => {
          console.error('[DownloadManager] cancel failed:', error);
        });
      }
    },

    retryDownload(id) {
      const item = find(id);
      // The window's own downloads cannot be started again from here: the page has no copy of them.
      if (!item || item.status !== 'error' || item.kind === 'window') return;
      item.status = 'queued';
      item.error = null;
      pending.push(id);
      changed();
      pump();
    },
  };
}

/** The page's one queue. */
export const downloadManager = createDownloadManager();

export const enqueueDownload = (request: EnqueueRequest): string => downloadManager.enqueueDownload(request);
export const subscribeDownloads = (listener: DownloadsListener): (() => void) =>
  downloadManager.subscribeDownloads(listener);
