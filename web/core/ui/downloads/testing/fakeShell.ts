/**
 * A stand-in for the shell's copy commands: every `invoke` waits until the
 * test settles it, and events (copy progress, the window's own downloads)
 * are sent by hand.
 */
import type { NativeEvent } from '@/core/native';
import { WINDOW_DOWNLOAD_EVENT, type DownloadProgress, type WindowDownload } from '../types';

export interface PendingCall {
  cmd: string;
  args: Record<string, unknown>;
  resolve(value: unknown): void;
  reject(reason: unknown): void;
}

type Handler = (e: NativeEvent<never>) => void;

export function fakeShell() {
  const calls: PendingCall[] = [];
  const handlers = new Map<string, Set<Handler>>();
  const listenCounts = new Map<string, number>();
  function send(event: string, payload: unknown) {
    for (const handler of handlers.get(event) ?? []) handler({ event, payload } as NativeEvent<never>);
  }
  return {
    calls,
    invoke(cmd: string, args: Record<string, unknown>): Promise<unknown> {
      return new Promise((resolve, reject) => calls.push({ cmd, args, resolve, reject }));
    },
    async listen<T>(event: string, handler: (e: NativeEvent<T>) => void) {
      listenCounts.set(event, (listenCounts.get(event) ?? 0) + 1);
      if (!handlers.has(event)) handlers.set(event, new Set());
      handlers.get(event)!.add(handler as Handler);
      return () => handlers.get(event)?.delete(handler as Handler);
    },
    /** How often the page subscribed to "download-progress". */
    get listenCount() {
      return listenCounts.get('download-progress') ?? 0;
    },
    listensTo(event: string) {
      return listenCounts.get(event) ?? 0;
    },
    progress(downloadId: string, bytesCopied: number, totalBytes: number) {
      send('download-progress', { downloadId, bytesCopied, totalBytes } satisfies DownloadProgress);
    },
    /** A report of a download the desktop window carries out itself. */
    windowDownload(report: WindowDownload) {
      send(WINDOW_DOWNLOAD_EVENT, report);
    },
    /** The calls of one command, oldest first. */
    of(cmd: string) {
      return calls.filter((c) => c.cmd === cmd);
    },
  };
}

/** Lets pending promise callbacks run. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 5; i++) await Promise.resolve();
}
