/**
 * What every mounted copy of the notifications hook shares for the page's
 * life: the ids already announced on the desktop, the ids already counted,
 * and the listeners of read-state changes. A bell and the notifications page
 * mounted together therefore raise one desktop notice and count once.
 */

export type ReadChange = { id: string; isRead: boolean } | { all: true } | { reload: true };
type ReadListener = (change: ReadChange) => void;

const announcedIds = new Set<string>();
const countedIds = new Set<string>();
const readListeners = new Set<ReadListener>();

export const notificationHub = {
  /** True the first time an id is announced. */
  firstAnnouncement(id: string): boolean {
    if (announcedIds.has(id)) return false;
    announcedIds.add(id);
    return true;
  },
  /** True the first time an id is counted. */
  firstCount(id: string): boolean {
    if (countedIds.has(id)) return false;
    countedIds.add(id);
    return true;
  },
  subscribe(listener: ReadListener): () => void {
    readListeners.add(listener);
    return () => void readListeners.delete(listener);
  },
  tell(change: ReadChange): void {
    for (const listener of [...readListeners]) listener(change);
  },
  /** Forgets everything; for tests. */
  reset(): void {
    announcedIds.clear();
    countedIds.clear();
    readListeners.clear();
  },
};
