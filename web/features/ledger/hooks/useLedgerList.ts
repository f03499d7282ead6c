import { useApolloClient, type DocumentNode } from '@apollo/client';
import { useEffect, useState } from 'react';
import { errorText } from '@/core/data/errors';
import type { LedgerEvent } from '../api/ledgerOperations';

export interface LedgerListState {
  entries: LedgerEvent[];
  loading: boolean;
  error: string | null;
}

/**
 * Runs a history query each time its variables change (network-only: a window always shows the
 * server's current history) and answers the list under `field` of the answer.
 */
export function useLedgerList(query: DocumentNode, field: string, variables: Record<string, unknown>): LedgerListState {
  const client = useApolloClient();
  const key = JSON.stringify(variables);
  const [state, setState] = useState<LedgerListState>({ entries: [], loading: true, error: null });
  useEffect(() => {
    let current = true;
    setState({ entries: [], loading: true, error: null });
    client.query({ query, variables: JSON.parse(key), fetchPolicy: 'network-only' }).then(
      (answer) => {
        if (!current) return;
        const list = (answer.data as Record<string, LedgerEvent[] | null> | undefined)?.[field];
        setState({ entries: list ?? [], loading: false, error: null });
      },
      (error: unknown) => {
        if (current)
          setState({ entries: [], loading: false, error: errorText(error, 'The history could not be loaded.') });
      },
    );
    return () => {
      current = false;
    };
  }, [client, query, field, key]);
  return state;
}
