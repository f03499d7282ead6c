import { kitStyles } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import type { MemoryThreadSummary } from '../api/memoryOperations';
import styles from './SchoolMemory.module.css';

const plural = (n: number, one: string) => `${n} ${one}${n === 1 ? '' : 's'}`;

/** "4 entries (2 times it happened, 2 things tried) · 1 Jan 2025 to 3 Mar 2025". */
export function threadLine(t: MemoryThreadSummary): string {
  return `${t.count} entries (${plural(t.occurrences, 'time')} it happened, ${plural(t.tried, 'thing')} tried) · ${formatDate(t.firstAt)} to ${formatDate(t.lastAt)}`;
}

export function MemoryThreadCard({ thread, onOpen }: { thread: MemoryThreadSummary; onOpen: () => void }) {
  return (
    <button type="button" className={styles.entryCard} onClick={onOpen}>
      <p className={styles.entryTitle}>{thread.title}</p>
      <p className={kitStyles.hint}>{threadLine(thread)}</p>
      {thread.latestResult && <p>Latest result: {thread.latestResult}</p>}
    </button>
  );
}
