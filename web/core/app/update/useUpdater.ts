import { useCallback, useEffect, useRef, useState } from 'react';
import { isNativeAvailable } from '@/core/native';
import { checkForUpdate, downloadAndInstall, relaunch, type DownloadEvent, type Update } from '@/core/native/services';

/** The shell's answer when the build has no release address or key. */
export const UPDATES_NOT_CONFIGURED = 'updates are not configured in this build';

export const UPDATE_CHECK_INTERVAL_MS = 21_600_000;

export type UpdateStatus = 'idle' | 'available' | 'downloading' | 'ready';

export interface Updater {
  status: UpdateStatus;
  update: Update | null;
  progress: number;
  startUpdate: () => Promise<void>;
  dismiss: () => void;
  restartNow: () => Promise<void>;
}

/** Byte counts of one download, turned into a percentage as the updater's events arrive. */
export class DownloadProgress {
  private total = 0;
  private received = 0;
  private percent = 0;

  /** Applies one event and answers the percentage to show. */
  apply(e: DownloadEvent): number {
    switch (e.event) {
      case 'Started':
        this.total = e.data?.contentLength ?? 0;
        this.received = 0;
        break;
      case 'Progress':
        this.received += e.data.chunkLength;
        // An unknown size leaves the bar where it is until "Finished".
        if (this.total > 0) this.percent = Math.min(100, Math.round((this.received / this.total) * 100));
        break;
      case 'Finished':
        this.percent = 100;
        break;
    }
    return this.percent;
  }
}

/**
 * Asks the desktop shell's updater for a newer release at mount and every six
 * hours, and runs the download, installation and restart the user asks for.
 * Silent in a plain browser.
 */
export function useUpdater(): Updater {
  const [status, setStatus] = useState<UpdateStatus>('idle');
  const [update, setUpdate] = useState<Update | null>(null);
  const [progress, setProgress] = useState(0);
  // Lives as long as the page: a restart forgets what was announced.
  const announced = useRef<string | null>(null);

  useEffect(() => {
    if (!isNativeAvailable()) return;
    let live = true;
    const check = async () => {
      try {
        const found = await checkForUpdate();
        if (!live || !found || found.version === announced.current) return;
        announced.current = found.version;
        setUpdate(found);
        setStatus('available');
      } catch (err) {
        // A build without an update address has nothing to check, now or later: not a failure.
        if (String(err instanceof Error ? err.message : err).includes(UPDATES_NOT_CONFIGURED)) clearInterval(timer);
        else console.error('Update check failed:', err);
      }
    };
    const timer = setInterval(() => void check(), UPDATE_CHECK_INTERVAL_MS);
    void check();
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, []);

  const startUpdate = useCallback(async () => {
    if (!update) return;
    setStatus('downloading');
    setProgress(0);
    const bytes = new DownloadProgress();
    try {
      await downloadAndInstall(update, (e) => setProgress(bytes.apply(e)));
      setStatus('ready');
    } catch (err) {
      console.error('Update download/install failed:', err);
      setProgress(0);
      setStatus('available');
    }
  }, [update]);

  const dismiss = useCallback(() => setStatus('idle'), []);

  const restartNow = useCallback(async () => {
    await relaunch();
  }, []);

  return { status, update, progress, startUpdate, dismiss, restartNow };
}
