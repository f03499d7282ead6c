/**
 * A stand-in for the shell's copy commands: every `invoke` waits until the
 * test settles it, and progress events are sent by hand.
 */
import type { NativeEvent } from '@/core/native';
import type { DownloadProgress } from '../types';

export interface PendingCall {
  cmd: string;
  args: Record<string, unknown>;
  resolve(value: unknown): void;
  reject(reason: unknown): void;
}

export function fakeShell() {
  const calls: PendingCall[] = [];
  const handlers = new Set<(e: NativeEvent<DownloadProgress>) => void>();
  let listenCount = 0;
  return {
    calls,
    invoke(cmd: string, args: Record<string, unknown>): Promise<unknown> {
      return new Promise((resolve, reject) => calls.push({ cmd, args, resolve, reject }));
    },
    async listen(_event: string, handler: (e: NativeEvent<DownloadProgress>) => void) {
      listenCount += 1;
      handlers.add(handler);
      return () => handlers.delete(handler);
    },
    get listenCount() {
      return listenCount;
    },
    progress(downloadId: string, bytesCopied: number, totalBytes: number) {
      for (const handler of handlers)
        handler({ event: 'download-progress', payload: { downloadId, bytesCopied, totalBytes } });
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
