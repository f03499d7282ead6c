import { useApolloClient } from '@apollo/client';
import { MEMORY_TRIED_KINDS } from '@qen/contract';
import { useEffect, useState } from 'react';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { MEMORY_THREAD, type MemoryEntryView, type MemoryThread } from '../api/memoryOperations';
import styles from './SchoolMemory.module.css';

export interface MemoryThreadViewProps {
  threadKey: string;
  /** Changes when the thread should be read again (after something was added to it). */
  round: number;
  onBack: () => void;
  onAddTried: (thread: MemoryThread) => void;
  onOpenEntry: (entry: MemoryEntryView) => void;
}

/** A recurring problem: its note and the time line of its entries, things tried marked. */
export function MemoryThreadView({ threadKey, round, onBack, onAddTried, onOpenEntry }: MemoryThreadViewProps) {
  const client = useApolloClient();
  const [thread, setThread] = useState<MemoryThread | null>(null);

  useEffect(() => {
    let current = true;
    client
      .query({ query: MEMORY_THREAD, variables: { key: threadKey }, fetchPolicy: 'no-cache', errorPolicy: 'all' })
      .then(
        (answer) => {
          // A failed load keeps "Loading…": there is nothing better to show.
          if (current && !answer.errors?.length && answer.data?.memoryThread) setThread(answer.data.memoryThread);
        },
        () => undefined,
      );
    return () => {
      current = false;
    };
  }, [client, threadKey, round]);

  return (
    <section>
      <div className={styles.buttons}>
        <KitButton kind="ghost" onClick={onBack}>
          Back to recurring problems
        </KitButton>
        <KitButton disabled={!thread} onClick={() => thread && onAddTried(thread)}>
          Add what was tried
        </KitButton>
      </div>
      {!thread ? (
        <p className={kitStyles.hint}>Loading…</p>
      ) : (
        <>
          <h2 className={styles.heading}>{thread.title}</h2>
          {thread.note && <p className={kitStyles.hint}>{thread.note}</p>}
          <ol className={styles.timeline}>
            {thread.entries.map((entry) => (
              <li key={entry.id} className={MEMORY_TRIED_KINDS.includes(entry.kind) ? styles.tried : undefined}>
                <div className={kitStyles.hint}>
                  {formatDate(entry.occurredAt)} · {entry.kindLabel}
                </div>
                <button type="button" className={kitStyles.link} onClick={() => onOpenEntry(entry)}>
                  {entry.title}
                </button>
                <div>{entry.result ? `How it turned out: ${entry.result}` : entry.excerpt}</div>
              </li>
            ))}
          </ol>
        </>
      )}
    </section>
  );
}
