import { useQuery, type DocumentNode, type OperationVariables } from '@apollo/client';
import { useEffect, useRef } from 'react';
import { DB } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';

export interface ServerRefreshOptions<TData> {
  id?: string | null;
  store?: string;
  /** The field of the answer's data that holds the record. */
  dataKey?: keyof TData & string;
  pickForDB?: (answer: unknown) => DataRecord | null | undefined;
  skip?: boolean;
  variables?: OperationVariables;
}

/**
 * Runs a detail screen's query while online and keeps what it answers as a
 * clean local copy, so the screen shows fresh server data and still has it
 * offline.
 */
export function useServerRefresh<TData = Record<string, unknown>>(
  query: DocumentNode,
  { id, store, dataKey, pickForDB, skip = false, variables }: ServerRefreshOptions<TData>,
) {
  const isOnline = useOnlineStatus();
  const { data, loading, error, refetch, networkStatus } = useQuery<TData>(query, {
    variables: variables ?? { id },
    skip: skip || !id || !isOnline,
    errorPolicy: 'all',
    notifyOnNetworkStatusChange: true,
    fetchPolicy: 'cache-and-network',
  });
  // The same answer object is never written twice.
  const lastStored = useRef<unknown>(null);

  useEffect(() => {
    if (!data || !dataKey || !store || !pickForDB) return;
    const answer = (data as Record<string, unknown>)[dataKey];
    if (answer == null || answer === lastStored.current) return;
    lastStored.current = answer;
    const record = pickForDB(answer);
    if (!record) return;
    DB.put(store, record, false).catch((failure: unknown) => {
      console.warn(
        `[useServerRefresh] DB.put("${store}") failed:`,
        failure instanceof Error ? failure.message : failure,
      );
    });
  }, [data, dataKey, store, pickForDB]);

  return { data, loading, error, refetch, isOnline, networkStatus };
}
