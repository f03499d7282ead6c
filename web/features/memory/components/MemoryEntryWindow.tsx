import { useApolloClient } from '@apollo/client';
import { MEMORY_VISIBILITIES, memoryWords } from '@qen/contract';
import { useEffect, useState } from 'react';
import { KitBadge, KitButton, KitModal, kitStyles } from '@/core/ui/compact/kit';
import { formatDate, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { RenderHTML } from '@/core/ui/richText/RenderHTML';
import {
  DELETE_MEMORY_ENTRY,
  PIN_MEMORY_ENTRY,
  SET_MEMORY_ENTRY_VISIBILITY,
  type MemoryEntryView,
} from '../api/memoryOperations';
import { MemoryEntryEditor } from './MemoryEntryEditor';
import styles from './SchoolMemory.module.css';

export interface MemoryEntryWindowProps {
  entry: MemoryEntryView;
  isLead: boolean;
  onClose: () => void;
  /** A change, with the entry the server returned; null once the entry is removed. */
  onChanged: (entry: MemoryEntryView | null) => void;
  /** Opens the entry's recurring problem; without it the window offers no way there. */
  onOpenThread?: (key: string) => void;
}

/** One entry: its text, result, tags and links, earlier versions, and what the viewer may do with it. */
export function MemoryEntryWindow({ entry: given, isLead, onClose, onChanged, onOpenThread }: MemoryEntryWindowProps) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [entry, setEntry] = useState(given);
  const [editing, setEditing] = useState(false);
  const [showHistory, setShowHistory] = useState(false);
  const [busy, setBusy] = useState(false);
  useEffect(() => setEntry(given), [given]);

  const changed = (next: MemoryEntryView) => {
    setEntry(next);
    onChanged(next);
  };

  const act = async <K extends string>(
    promise: Promise<{ data?: Record<K, MemoryEntryView> | null }>,
    field: K,
    message: string,
  ) => {
    setBusy(true);
    const data = (await run(promise, message)) as Record<K, MemoryEntryView> | undefined;
    setBusy(false);
    if (data?.[field]) changed(data[field]);
  };

  const pin = () =>
    act(
      client.mutate({
        mutation: PIN_MEMORY_ENTRY,
        variables: { id: entry.id, pinned: !entry.pinned },
        errorPolicy: 'all',
        fetchPolicy: 'no-cache',
      }),
      'pinMemoryEntry',
      entry.pinned ? 'Unpinned' : 'Pinned',
    );
  const toggleVisibility = () =>
    act(
      client.mutate({
        mutation: SET_MEMORY_ENTRY_VISIBILITY,
        variables: { id: entry.id, visibility: entry.visibility === 'LEADS' ? 'ALL_STAFF' : 'LEADS' },
        errorPolicy: 'all',
        fetchPolicy: 'no-cache',
      }),
      'setMemoryEntryVisibility',
      'Saved',
    );
  const remove = async () => {
    if (!(await confirmDialog('Remove this entry from School Memory?', { confirmLabel: 'Remove' }))) return;
    setBusy(true);
    const data = await run(
      client.mutate({
        mutation: DELETE_MEMORY_ENTRY,
        variables: { id: entry.id },
        errorPolicy: 'all',
        fetchPolicy: 'no-cache',
      }),
      'Removed',
    );
    setBusy(false);
    if (!data) return;
    onChanged(null);
    onClose();
  };

  if (editing)
    return (
      <MemoryEntryEditor
        entry={entry}
        isLead={isLead}
        onClose={() => setEditing(false)}
        onSaved={(saved) => {
          setEditing(false);
          changed(saved);
        }}
      />
    );

  const from = entry.links.map((l) => l.label).filter(Boolean);
  const versions = [...entry.history].reverse();
  return (
    <KitModal title={entry.title} onClose={onClose}>
      <p className={styles.meta}>
        <KitBadge>{entry.kindLabel}</KitBadge> {formatDate(entry.occurredAt)} · {entry.author.name} ·{' '}
        {memoryWords(MEMORY_VISIBILITIES, entry.visibility)}
        {entry.pinned && ' · Pinned'}
      </p>
      {entry.body ? <RenderHTML text={entry.body} /> : <p className={kitStyles.hint}>No text.</p>}
      {entry.result && (
        <p>
          <strong>How it turned out:</strong> {entry.result}
        </p>
      )}
      {entry.tags.length > 0 && (
        <p className={styles.tags}>
          {entry.tags.map((tag) => (
            <KitBadge key={tag}>{tag}</KitBadge>
          ))}
        </p>
      )}
      {from.length > 0 && <p className={kitStyles.hint}>From: {from.join(', ')}</p>}
      <div className={styles.buttons}>
        {entry.threadKey && onOpenThread && (
          <KitButton kind="ghost" onClick={() => onOpenThread(entry.threadKey!)}>
            Every time this happened
          </KitButton>
        )}
        {entry.canEdit && (
          <KitButton kind="ghost" disabled={busy} onClick={() => setEditing(true)}>
            Change
          </KitButton>
        )}
        {isLead && (
          <>
            <KitButton kind="ghost" disabled={busy} onClick={() => void pin()}>
              {entry.pinned ? 'Unpin' : 'Pin: read this first'}
            </KitButton>
            <KitButton kind="ghost" disabled={busy} onClick={() => void toggleVisibility()}>
              {entry.visibility === 'LEADS' ? 'Show to all staff' : 'Keep to admin and leads'}
            </KitButton>
          </>
        )}
        {entry.canEdit && (
          <KitButton kind="danger" disabled={busy} onClick={() => void remove()}>
            Remove
          </KitButton>
        )}
      </div>
      {versions.length > 0 && (
        <section>
          <button type="button" className={kitStyles.link} onClick={() => setShowHistory((s) => !s)}>
            {showHistory ? 'Hide' : 'Show'} earlier versions ({versions.length})
          </button>
          {showHistory &&
            versions.map((version) => (
              <article key={version.at} className={styles.version}>
                <h4>
                  Before {version.byName ? `${version.byName}'s` : 'a'} change on {formatDate(version.at, true)}
                </h4>
                <p>
                  <strong>{version.title}</strong>
                </p>
                <RenderHTML text={version.body} />
              </article>
            ))}
        </section>
      )}
    </KitModal>
  );
}
