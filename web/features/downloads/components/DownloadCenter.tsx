/**
 * The floating downloads panel, present over every screen: the header tells
 * how many files are on their way, the list shows each with its progress and
 * the actions it allows, and every outcome is toasted once.
 */
import { Icon } from '@mdi/react';
import { mdiChevronDown, mdiChevronUp, mdiDownload } from '@mdi/js';
import { useEffect, useRef, useState } from 'react';
import { useAppDispatch } from '@/core/app/store/hooks';
import { notify, setNotification } from '@/core/ui/notices/notificationSlice';
import { downloadManager as sharedManager, type DownloadManager } from '@/core/ui/downloads/downloadManager';
import type { DownloadItem } from '@/core/ui/downloads/types';
import { DownloadRow } from './DownloadRow';
import styles from './DownloadCenter.module.css';

export interface DownloadCenterProps {
  /** The queue to show; the page's own one unless a test hands in another. */
  manager?: DownloadManager;
}

const plural = (count: number) => (count === 1 ? 'download' : 'downloads');

/** "2 downloads · 67%" while any item is queued or running, else "3 downloads". */
export function downloadsHeader(items: readonly DownloadItem[]): string {
  const active = items.filter((item) => item.status === 'downloading' || item.status === 'queued').length;
  if (active === 0) return `${items.length} ${plural(items.length)}`;
  const mean = items.reduce((sum, item) => sum + item.progress, 0) / items.length;
  return `${active} ${plural(active)} · ${Math.round(mean)}%`;
}

/** Toasts each item's outcome the first time it is seen, and never again. */
function useOutcomeToasts(items: readonly DownloadItem[]): void {
  const dispatch = useAppDispatch();
  const toasted = useRef(new Set<string>());
  useEffect(() => {
    for (const item of items) {
      if (toasted.current.has(item.id)) continue;
      if (item.status === 'completed') {
        toasted.current.add(item.id);
        dispatch(setNotification(notify('success', `${item.fileName} downloaded.`)));
      } else if (item.status === 'error') {
        toasted.current.add(item.id);
        dispatch(setNotification(notify('error', item.error || `${item.fileName} failed to download.`)));
      }
    }
  }, [items, dispatch]);
}

export function DownloadCenter({ manager = sharedManager }: DownloadCenterProps) {
  const [items, setItems] = useState<DownloadItem[]>([]);
  const [open, setOpen] = useState(false);
  const shownCount = useRef(0);

  useEffect(() => manager.subscribeDownloads(setItems), [manager]);

  useEffect(() => {
    // A new item opens the panel; only the user closes it.
    if (items.length > shownCount.current) setOpen(true);
    shownCount.current = items.length;
  }, [items]);

  useOutcomeToasts(items);

  if (items.length === 0) return null;

  return (
    <section className={styles.panel} aria-label="Downloads">
      <button type="button" className={styles.header} aria-expanded={open} onClick={() => setOpen((was) => !was)}>
        <Icon path={mdiDownload} size={0.8} aria-hidden="true" />
        <span className={styles.summary}>{downloadsHeader(items)}</span>
        <Icon path={open ? mdiChevronDown : mdiChevronUp} size={0.8} aria-hidden="true" />
      </button>
      {open && (
        <ul className={styles.list}>
          {items.map((item) => (
            <DownloadRow key={item.id} item={item} manager={manager} />
          ))}
        </ul>
      )}
    </section>
  );
}
