import { useCallback, useEffect, useState } from 'react';
import { DB } from '@/core/data/DB';
import type { ChangeRecord } from '@/core/data/changeLog';
import type { SyncEngine } from '@/core/sync/engine/SyncEngine';
import { storeLabel } from '@/core/sync/storeLabels';
import type { SyncStatus } from '@/core/app/syncStatus/useSyncStatus';
import { changeTitle, recordTitle, type ListedChange } from './changeText';
import type { StoreRow } from './LocalStoresTable';

export const QUEUE_LIMIT = 200;
const LAST_SUCCESS_PREFIX = 'lastSuccess_';

export interface SyncCentreData {
  attention: ListedChange[];
  waiting: ListedChange[];
  sent: ListedChange[];
  stores: StoreRow[];
  lastOnlineCheck: string | null;
  loaded: boolean;
}

const EMPTY: SyncCentreData = {
  attention: [],
  waiting: [],
  sent: [],
  stores: [],
  lastOnlineCheck: null,
  loaded: false,
};

async function countOrNull(store: string): Promise<number | null> {
  try {
    return await DB.countLocal(store);
  } catch {
    return null;
  }
}

/** Gives each change that carries no title of its own the title of its stored record. */
function withRecordLabels(list: ChangeRecord[]): Promise<ListedChange[]> {
  return Promise.all(
    list.map(async (change) => {
      if (changeTitle(change) !== null) return change;
      try {
        const stored = await DB.get(change.storeName, change.recordId);
        return { ...change, recordLabel: stored ? recordTitle(stored) : null };
      } catch {
        // A record that cannot be read leaves the change named by its fields.
        return change;
      }
    }),
  );
}

/** The queue lists and store rows, re-read whenever the sync status moves. */
export function useSyncCentreData(
  engine: SyncEngine | null,
  status: SyncStatus,
): SyncCentreData & { reload: () => Promise<void> } {
  const [data, setData] = useState<SyncCentreData>(EMPTY);
  const { hasLocalData, waiting, attention, lastFullSync, syncing } = status;

  const reload = useCallback(async () => {
    if (!hasLocalData || !engine) return;
    try {
      const [attentionList, waitingList, sentList, marks, lastOnlineCheck] = await Promise.all([
        DB.getSyncQueue('attention', QUEUE_LIMIT),
        DB.getSyncQueue('waiting', QUEUE_LIMIT),
        DB.getSyncQueue('sent', QUEUE_LIMIT),
        DB.getMetaPrefix(LAST_SUCCESS_PREFIX),
        DB.getMeta('lastOnlineCheck'),
      ]);
      const storeNames = engine.storeNames;
      const counts = await Promise.all(storeNames.map(countOrNull));
      const stores = storeNames
        .map((store, index) => ({ store, count: counts[index], lastSuccess: marks[store] ?? null }))
        .sort((a, b) => storeLabel(a.store).localeCompare(storeLabel(b.store)));
      const [attentionRows, waitingRows, sentRows] = await Promise.all(
        [attentionList, waitingList, sentList].map(withRecordLabels),
      );
      setData({
        attention: attentionRows,
        waiting: waitingRows,
        sent: sentRows,
        stores,
        lastOnlineCheck,
        loaded: true,
      });
    } catch (error) {
      console.error('[SyncCentre] load failed:', error instanceof Error ? error.message : error);
    }
  }, [engine, hasLocalData]);

  useEffect(() => {
    void reload();
  }, [reload, waiting, attention, lastFullSync, syncing]);

  return { ...data, reload };
}
