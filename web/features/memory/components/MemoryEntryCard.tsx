import { KitBadge } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import type { MemoryEntryView } from '../api/memoryOperations';
import styles from './SchoolMemory.module.css';

/** One entry in the list; clicking it opens the entry's window. */
export function MemoryEntryCard({ entry, onOpen }: { entry: MemoryEntryView; onOpen: () => void }) {
  return (
    <button type="button" className={styles.entryCard} onClick={onOpen}>
      <span className={styles.meta}>
        <KitBadge>{entry.kindLabel}</KitBadge> {formatDate(entry.occurredAt)} · {entry.author.name}
        {entry.collected && " · from the school's records"}
      </span>
      <p className={styles.entryTitle}>{entry.title}</p>
      {entry.excerpt && <p>{entry.excerpt}</p>}
      {entry.result && <p>How it turned out: {entry.result}</p>}
    </button>
  );
}
