import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { LEDGER_EVENTS, type LedgerEvent, type LedgerFilter } from '../api/ledgerOperations';

export const LEDGER_PAGE_SIZE = 50;
/** Typing in a filter waits this long after the last change before asking. */
export const FILTER_DELAY_MS = 300;

/**
 * The ledger page's list: the first page again 300 ms after the filter's last change (compared by
 * its JSON text), older pages appended. A failed fetch leaves the list as it was and shows why.
 */
export function useLedgerPages(filter: LedgerFilter, enabled: boolean) {
  const client = useApolloClient();
  const key = JSON.stringify(filter);
  const [items, setItems] = useState<LedgerEvent[]>([]);
  const [nextBefore, setNextBefore] = useState<number | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // Answers of a superseded request are dropped.
  const latest = useRef(0);

  const fetchPage = useCallback(
    async (before: number | null) => {
      const ticket = ++latest.current;
      setLoading(true);
      try {
        const { data } = await client.query({
          query: LEDGER_EVENTS,
          variables: { filter: JSON.parse(key) as LedgerFilter, before, limit: LEDGER_PAGE_SIZE },
          fetchPolicy: 'network-only',
        });
        if (ticket !== latest.current) return;
        const page = data?.ledgerEvents ?? { items: [], nextBefore: null };
        setItems((shown) => (before === null ? page.items : [...shown, ...page.items]));
        setNextBefore(page.nextBefore ?? null);
        setError(null);
      } catch (failure) {
        if (ticket === latest.current) setError(errorText(failure, 'The ledger could not be loaded.'));
      } finally {
        if (ticket === latest.current) setLoading(false);
      }
    },
    [client, key],
  );

  const [reloads, setReloads] = useState(0);
  useEffect(() => {
    if (!enabled) return undefined;
    const timer = setTimeout(() => void fetchPage(null), FILTER_DELAY_MS);
    return () => clearTimeout(timer);
  }, [enabled, fetchPage, reloads]);

  return {
    items,
    nextBefore,
    loading,
    error,
    showOlder: () => {
      if (nextBefore !== null) void fetchPage(nextBefore);
    },
    reload: () => setReloads((n) => n + 1),
  };
}
