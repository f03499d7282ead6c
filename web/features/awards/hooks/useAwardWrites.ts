/**
 * How the awards screen writes its records itself: online the server's mutation first and its
 * answer stored clean; offline straight into the local store, dirty, for the sync to push. A
 * failure shows the server's message or the screen's own text and stores nothing.
 */
import { useCallback } from 'react';
import { failureMessage, failureOf, isNotFoundFailure, type MutationResult } from '@/core/app/save/saveOutcome';
import { DB } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { errorText } from '@/core/data/errors';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useNotify } from '@/core/ui/kit/useNotify';

async function settle<T>(call: () => Promise<T>): Promise<{ result?: T; thrown: unknown }> {
  try {
    return { result: await call(), thrown: null };
  } catch (thrown) {
    return { thrown: thrown ?? {} };
  }
}

export interface WriteRequest<TData> {
  store: string;
  mutate: () => Promise<MutationResult<TData>>;
  /** The server's answer as the local record; null when the answer holds none. */
  fromAnswer: (data: TData | null | undefined) => DataRecord | null;
  /** The record to keep on this computer while offline. */
  offlineRecord: () => DataRecord;
  success: string;
  offline: string;
  fallback: string;
}

export interface RemoveRequest {
  mutate: () => Promise<MutationResult>;
  /** What to remove locally once the server agreed (or never knew the record): [store, id] pairs. */
  local: ReadonlyArray<readonly [string, string]>;
  success: string;
  fallback: string;
}

export function useAwardWrites() {
  const isOnline = useOnlineStatus();
  const show = useNotify();

  /** The stored record, or null after a failure (already shown). */
  const write = useCallback(
    async <TData>(request: WriteRequest<TData>): Promise<DataRecord | null> => {
      try {
        if (!isOnline) {
          const record = request.offlineRecord();
          await DB.records.put(request.store, record, true);
          show('info', request.offline);
          return record;
        }
        const { result, thrown } = await settle(request.mutate);
        const failure = failureOf(result, thrown);
        const record = failure ? null : request.fromAnswer(result?.data);
        if (failure || !record) {
          show('error', failure ? failureMessage(failure, request.fallback) : request.fallback);
          return null;
        }
        await DB.records.put(request.store, record, false);
        show('success', request.success);
        return record;
      } catch (error) {
        show('error', errorText(error, request.fallback));
        return null;
      }
    },
    [isOnline, show],
  );

  /** Whether the records are gone; a server that no longer has them counts as done. */
  const remove = useCallback(
    async (request: RemoveRequest): Promise<boolean> => {
      try {
        if (isOnline) {
          const { result, thrown } = await settle(request.mutate);
          const failure = failureOf(result, thrown);
          if (failure && !isNotFoundFailure(failure)) {
            show('error', failureMessage(failure, request.fallback));
            return false;
          }
        }
        // Each removal queues a delete: the push sends it, or it only cancels a record never sent.
        for (const [store, id] of request.local) await DB.records.remove(store, id);
        show('success', request.success);
        return true;
      } catch (error) {
        show('error', errorText(error, request.fallback));
        return false;
      }
    },
    [isOnline, show],
  );

  return { write, remove, isOnline };
}
