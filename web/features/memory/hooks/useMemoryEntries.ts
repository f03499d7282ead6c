import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useState } from 'react';
import { failureMessage } from '@/core/ui/compact/kitHelpers';
import { MEMORY_ENTRIES, type MemoryEntryView } from '../api/memoryOperations';
import { entriesRequest, type EntriesFilter } from '../utils/entriesFilter';

export interface MemoryEntriesState {
  entries: MemoryEntryView[];
  loading: boolean;
  error: string | null;
  reload: () => void;
}

/**
 * The entries for a filter, loaded once `enabled`: at once after a change of kind or tag or a
 * cleared search, 300 ms after the last change of a typed one.
 */
export function useMemoryEntries(filter: EntriesFilter, enabled: boolean): MemoryEntriesState {
  const client = useApolloClient();
  const [entries, setEntries] = useState<MemoryEntryView[]>([]);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [round, setRound] = useState(0);
  const { variables, delayMs } = entriesRequest(filter);
  const key = JSON.stringify(variables);

  useEffect(() => {
    if (!enabled) return undefined;
    let current = true;
    const load = () => {
      setLoading(true);
      client
        .query({ query: MEMORY_ENTRIES, variables: JSON.parse(key), fetchPolicy: 'no-cache', errorPolicy: 'all' })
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
  }, [client, key, delayMs, enabled, round]);

  const reload = useCallback(() => setRound((n) => n + 1), []);
  return { entries, loading, error, reload };
}
