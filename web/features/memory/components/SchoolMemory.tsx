import { useApolloClient } from '@apollo/client';
import { MEMORY_KINDS } from '@qen/contract';
import { useCallback, useEffect, useState, type ReactNode } from 'react';
import { KitButton, KitInput, KitPage, KitSelect, KitTabs, KitToolbar, kitStyles } from '@/core/ui/compact/kit';
import { failureMessage } from '@/core/ui/compact/kitHelpers';
import {
  MEMORY_TAGS,
  MEMORY_THREADS,
  MY_MEMORY_ACCESS,
  type MemoryAccess,
  type MemoryEntryView,
  type MemoryThreadSummary,
} from '../api/memoryOperations';
import { useMemoryEntries } from '../hooks/useMemoryEntries';
import { hasFilter, type EntriesFilter } from '../utils/entriesFilter';
import type { MemoryDefaults } from '../utils/memoryEditorValues';
import { MemoryEntryCard } from './MemoryEntryCard';
import { MemoryEntryEditor } from './MemoryEntryEditor';
import { MemoryEntryWindow } from './MemoryEntryWindow';
import { MemoryThreadCard } from './MemoryThreadCard';
import { MemoryThreadView } from './MemoryThreadView';
import styles from './SchoolMemory.module.css';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

type Tab = 'entries' | 'threads';

const HINT =
  'Decisions, lessons learned, problems that come back, what was tried and how it turned out, kept when staff move on. Entries come from records the school closed and from what staff write.';

/** A run of entry cards, under its heading when it has one. */
function EntryGroup({ heading, children }: { heading: string | null; children: ReactNode }) {
  if (!heading) return <>{children}</>;
  return (
    <section className={styles.list} aria-label={heading}>
      <h2 className={styles.heading}>{heading}</h2>
      {children}
    </section>
  );
}

/** The memory screen: search and filters, pinned entries first, and the recurring problems. */
export function SchoolMemory() {
  const client = useApolloClient();
  const [access, setAccess] = useState<MemoryAccess | null>(null);
  const [accessError, setAccessError] = useState<string | null>(null);
  const [tab, setTab] = useState<Tab>('entries');
  const [filter, setFilter] = useState<EntriesFilter>({ search: '', kind: '', tag: '' });
  const [threads, setThreads] = useState<MemoryThreadSummary[]>([]);
  const [tags, setTags] = useState<string[]>([]);
  const [threadKey, setThreadKey] = useState<string | null>(null);
  const [threadRound, setThreadRound] = useState(0);
  const [open, setOpen] = useState<MemoryEntryView | null>(null);
  const [editor, setEditor] = useState<MemoryDefaults | null>(null);
  const list = useMemoryEntries(filter, access !== null);

  useEffect(() => {
    let current = true;
    client.query({ query: MY_MEMORY_ACCESS, fetchPolicy: 'no-cache', errorPolicy: 'all' }).then(
      (answer) => {
        if (!current) return;
        const problem = failureMessage({ error: answer.error, errors: answer.errors });
        if (problem || !answer.data?.myMemoryAccess) setAccessError(problem ?? 'School Memory could not be opened.');
        else setAccess(answer.data.myMemoryAccess);
      },
      (failure: unknown) => {
        if (current) setAccessError(failureMessage({ error: failure }) ?? 'School Memory could not be opened.');
      },
    );
    return () => {
      current = false;
    };
  }, [client]);

  const loadSide = useCallback(() => {
    const quietly = <T,>(promise: Promise<{ data?: T | null }>, use: (data: T) => void) =>
      promise.then(
        (answer) => answer.data && use(answer.data),
        () => undefined,
      );
    void quietly(client.query({ query: MEMORY_THREADS, fetchPolicy: 'no-cache', errorPolicy: 'all' }), (d) =>
      setThreads(d.memoryThreads ?? []),
    );
    void quietly(client.query({ query: MEMORY_TAGS, fetchPolicy: 'no-cache', errorPolicy: 'all' }), (d) =>
      setTags(d.memoryTags ?? []),
    );
  }, [client]);

  useEffect(() => {
    if (access) loadSide();
  }, [access, loadSide]);

  const reloadAll = () => {
    list.reload();
    loadSide();
  };
  const changeTab = (next: Tab) => {
    setTab(next);
    setThreadKey(null);
  };
  const openThread = (key: string) => {
    setOpen(null);
    setTab('threads');
    setThreadKey(key);
  };

  const pinned = list.entries.filter((e) => e.pinned);
  const others = list.entries.filter((e) => !e.pinned);
  const error = accessError ?? list.error;
  const card = (entry: MemoryEntryView) => (
    <MemoryEntryCard key={entry.id} entry={entry} onOpen={() => setOpen(entry)} />
  );

  return (
    <KitPage
      title="School Memory"
      hint={HINT}
      actions={<KitButton onClick={() => setEditor({})}>Write an entry</KitButton>}
    >
      <KitTabs
        tabs={[
          ['entries', 'Entries'],
          ['threads', threads.length ? `Recurring problems (${threads.length})` : 'Recurring problems'],
        ]}
        value={tab}
        onChange={changeTab}
      />
      {tab === 'entries' && (
        <>
          <KitToolbar>
            <KitInput
              type="search"
              placeholder="Search titles, text and tags"
              value={filter.search}
              onChange={(e) => setFilter((f) => ({ ...f, search: e.target.value }))}
            />
            <KitSelect
              placeholder="Every kind"
              options={MEMORY_KINDS}
              value={filter.kind}
              onChange={(e) => setFilter((f) => ({ ...f, kind: e.target.value as EntriesFilter['kind'] }))}
            />
            <KitSelect
              placeholder="Every tag"
              options={tags.map((t) => [t, t] as const)}
              value={filter.tag}
              onChange={(e) => setFilter((f) => ({ ...f, tag: e.target.value }))}
            />
          </KitToolbar>
          <div className={styles.list}>
            {error ? (
              <p className={kitStyles.error} role="alert">
                {error}
              </p>
            ) : list.entries.length === 0 ? (
              <EmptyState>
                {list.loading || !access
                  ? 'Loading…'
                  : hasFilter(filter)
                    ? 'Nothing matches.'
                    : 'Nothing in School Memory yet.'}
              </EmptyState>
            ) : (
              <>
                <EntryGroup heading={pinned.length > 0 ? 'Read this first' : null}>{pinned.map(card)}</EntryGroup>
                <EntryGroup heading={pinned.length > 0 ? 'Everything else' : null}>{others.map(card)}</EntryGroup>
              </>
            )}
          </div>
        </>
      )}
      {tab === 'threads' &&
        (threadKey ? (
          <MemoryThreadView
            threadKey={threadKey}
            round={threadRound}
            onBack={() => setThreadKey(null)}
            onAddTried={(thread) =>
              setEditor({
                kind: 'INTERVENTION',
                threadKey: thread.key ?? undefined,
                title: thread.title ? `Tried for: ${thread.title}` : '',
              })
            }
            onOpenEntry={setOpen}
          />
        ) : threads.length === 0 ? (
          <EmptyState>Nothing has come back more than once yet.</EmptyState>
        ) : (
          <div className={styles.list}>
            {threads.map((t) => (
              <MemoryThreadCard key={t.key} thread={t} onOpen={() => setThreadKey(t.key)} />
            ))}
          </div>
        ))}
      {open && access && (
        <MemoryEntryWindow
          entry={open}
          isLead={access.isLead}
          onClose={() => setOpen(null)}
          onChanged={(entry) => {
            if (entry) setOpen(entry);
            reloadAll();
            setThreadRound((n) => n + 1);
          }}
          onOpenThread={openThread}
        />
      )}
      {editor && access && (
        <MemoryEntryEditor
          defaults={editor}
          isLead={access.isLead}
          onClose={() => setEditor(null)}
          onSaved={() => {
            setEditor(null);
            reloadAll();
            setThreadRound((n) => n + 1);
          }}
        />
      )}
    </KitPage>
  );
}
