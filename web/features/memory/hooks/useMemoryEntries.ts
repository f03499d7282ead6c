import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
import { failureMessage } from '@/core/ui/compact/kitHelpers';
import { MEMORY_ENTRIES, type MemoryEntriesVariables, type MemoryEntryView } from '../api/memoryOperations';
import { entriesVariables, searchDelay, type EntriesFilter } from '../utils/entriesFilter';

export interface MemoryEntriesState {
  entries: MemoryEntryView[];
  loading: boolean;
  error: string | null;
  reload: () => void;
}

/**
 * The entries for a filter, loaded once `enabled`: at once after a change of kind or tag, a
 * cleared search or a reload, 300 ms after the last change of a typed search.
 */
export function useMemoryEntries(filter: EntriesFilter, enabled: boolean): MemoryEntriesState {
  const client = useApolloClient();
  const [entries, setEntries] = useState<MemoryEntryView[]>([]);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [round, setRound] = useState(0);
  // The search of the last request made (or waiting to be made).
  const lastSearch = useRef<string | null>(null);
  const key = JSON.stringify(entriesVariables(filter));

  useEffect(() => {
    if (!enabled) return undefined;
    const request = JSON.parse(key) as MemoryEntriesVariables;
    const search = request.search ?? null;
    const delayMs = searchDelay(search, lastSearch.current);
    lastSearch.current = search;
    let current = true;
    const load = () => {
      setLoading(true);
      client
        .query({ query: MEMORY_ENTRIES, variables: request, fetchPolicy: 'no-cache', errorPolicy: 'all' })
        .then(
          (answer) => ({ data: answer.data, message: failureMessage({ error: answer.error, errors: answer.errors }) }),
          (failure: unknown) => ({ data: undefined, message: failureMessage({ error: failure }) }),
        )
        .then(({ data, message }) => {
          if (!current) return;
          setLoading(false);
          setError(message ?? null);
          if (!message) setEntries(data?.memoryEntries ?? []);
        });
    };
    const timer = delayMs ? setTimeout(load, delayMs) : undefined;
    if (!delayMs) load();
    return () => {
      current = false;
      clearTimeout(timer);
    };
    // `round` asks for the same list again.
  }, [client, key, enabled, round]);

  const reload = useCallback(() => setRound((n) => n + 1), []);
  return { entries, loading, error, reload };
}
