import { useApolloClient } from '@apollo/client';
import { useEffect, useState } from 'react';
import { kitStyles } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { MEMORY_FOR_ITEM, type MemoryEntryView, type MemoryThread } from '../api/memoryOperations';
import { useMemoryAccess } from '../hooks/useMemoryAccess';
import { MemoryEntryWindow } from './MemoryEntryWindow';
import styles from './SchoolMemory.module.css';

const SHOWN = 5;

/** On another record: what School Memory holds about it, when it holds anything. */
export function ItemMemoryPanel({ model, id }: { model: string; id?: string | null }) {
  const client = useApolloClient();
  const online = useOnlineStatus();
  const access = useMemoryAccess();
  const [thread, setThread] = useState<MemoryThread | null>(null);
  const [open, setOpen] = useState<MemoryEntryView | null>(null);

  useEffect(() => {
    setThread(null);
    if (!online || !id) return undefined;
    let current = true;
    client
      .query({ query: MEMORY_FOR_ITEM, variables: { model, id }, fetchPolicy: 'no-cache', errorPolicy: 'all' })
      .then(
        (answer) => {
          if (current && !answer.errors?.length) setThread(answer.data?.memoryForItem ?? null);
        },
        () => undefined,
      );
    return () => {
      current = false;
    };
  }, [client, online, model, id]);

  if (!online || !thread || thread.entries.length === 0) return null;

  const replace = (next: MemoryEntryView | null) => {
    if (!open) return;
    setThread(
      (t) =>
        t && {
          ...t,
          entries: next
            ? t.entries.map((e) => (e.id === open.id ? next : e))
            : t.entries.filter((e) => e.id !== open.id),
        },
    );
    if (next) setOpen(next);
  };

  return (
    <section className={styles.panel} aria-label="This has happened before">
      <h4>This has happened before</h4>
      {thread.note && <p className={kitStyles.hint}>{thread.note}</p>}
      <ul className={styles.plainList}>
        {thread.entries.slice(0, SHOWN).map((entry) => (
          <li key={entry.id}>
            <button type="button" className={kitStyles.link} onClick={() => setOpen(entry)}>
              {formatDate(entry.occurredAt)} · {entry.kindLabel}: {entry.title}
            </button>
            {entry.result && <div className={kitStyles.hint}>{entry.result}</div>}
          </li>
        ))}
      </ul>
      {open && (
        <MemoryEntryWindow
          entry={open}
          isLead={access?.isLead ?? false}
          onClose={() => setOpen(null)}
          onChanged={replace}
        />
      )}
    </section>
  );
}
