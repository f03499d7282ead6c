import type { DocumentNode } from '@apollo/client';
import { NetworkStatus } from '@apollo/client';
import { useCallback, useMemo, useRef } from 'react';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useServerRefresh } from '@/core/sync/hooks/useServerRefresh';
import { isRecordId, type StaffRecord } from '../utils/staffDetail';

export interface StaffDetailOptions {
  id: string;
  /** The local view the page reads the record from. */
  localStore: string;
  query: DocumentNode;
  /** The store a server answer refreshes, and the answer's field holding the record. */
  store: string;
  dataKey: string;
  pickForDB: (answer: unknown) => DataRecord | null;
  merge: (local: StaffRecord | null, server: StaffRecord | null) => StaffRecord | null;
}

/**
 * The record a staff detail page shows: the local copy merged with the server's answer, which
 * also refreshes the local store. Only an id of the server's form is asked of the server: a
 * record made offline lives under a local id until it is pushed.
 */
export function useStaffDetail({ id, localStore, query, store, dataKey, pickForDB, merge }: StaffDetailOptions) {
  const local = useLoadFromDB<StaffRecord>({ store: localStore, id: id || undefined, enabled: Boolean(id) });
  const server = useServerRefresh<Record<string, StaffRecord | null>>(query, {
    id,
    store,
    dataKey,
    pickForDB,
    skip: !isRecordId(id),
  });
  const localRow = local.items[0] ?? null;
  const serverRow = server.data?.[dataKey] ?? null;
  const shown = useMemo(() => merge(localRow, serverRow), [merge, localRow, serverRow]);

  // The first local read has not begun on the first render: only its end settles the page.
  const sawRead = useRef(false);
  if (local.loading) sawRead.current = true;
  const localSettled = sawRead.current && !local.loading;
  const loading = !shown && (!localSettled || (server.isOnline && server.loading));

  const refetching = server.networkStatus === NetworkStatus.refetch;
  const { reload } = local;
  const { refetch, isOnline } = server;
  const refresh = useCallback(() => {
    void reload();
    if (isOnline && isRecordId(id)) void refetch().catch(() => undefined);
  }, [reload, refetch, isOnline, id]);

  return {
    shown,
    loading,
    isOnline,
    error: server.error ?? null,
    serverLoading: server.loading,
    refetching,
    refresh,
  };
}
