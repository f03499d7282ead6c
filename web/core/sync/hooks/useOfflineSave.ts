/**
 * The save helper of feature screens: server first while online, the local
 * change log while offline, and a toast saying which happened.
 */
import { useCallback, useMemo } from 'react';
import { DB } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useNotify } from '@/core/shell/kit/useNotify';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import {
  COULD_NOT_REMOVE,
  COULD_NOT_SAVE,
  COULD_NOT_SAVE_OFFLINE,
  OFFLINE_SUFFIX,
  failureMessage,
  failureOf,
  hasId,
  isNotFoundFailure,
  type MutationResult,
} from './saveOutcome';

export interface SaveRequest<TData = unknown> {
  mutate?: () => Promise<MutationResult<TData>>;
  pickRecord?: (data: TData | null | undefined) => DataRecord | null | undefined;
  localRecord?: DataRecord | null;
  successMessage?: string;
  offlineMessage?: string;
}

export interface BulkSaveRequest<TItem, TData = unknown> {
  items: readonly TItem[];
  mutateOne?: (item: TItem) => Promise<MutationResult<TData>>;
  pickRecord?: (data: TData | null | undefined, item: TItem) => DataRecord | null | undefined;
  localRecordFor?: (item: TItem) => DataRecord | null | undefined;
  successMessage?: string;
  offlineMessage?: string;
}

export interface RemoveRequest {
  mutate?: () => Promise<MutationResult>;
  id: string;
  successMessage?: string;
}

export interface BulkResult<TItem> {
  succeeded: TItem[];
  failed: TItem[];
}

export interface OfflineSaveOptions {
  store: string;
  /** Called after every successful save or removal. */
  reload?: () => unknown;
}

async function settle<T>(call: () => Promise<T>): Promise<{ result?: T; thrown: unknown }> {
  try {
    return { result: await call(), thrown: null };
  } catch (thrown) {
    // A rejection without a reason still failed; the caller's own fallback text describes it.
    return { thrown: thrown ?? {} };
  }
}

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function useOfflineSave({ store, reload }: OfflineSaveOptions) {
  const isOnline = useOnlineStatus();
  const show = useNotify();

  const offlineText = useCallback(
    (successMessage: string, offlineMessage?: string) => offlineMessage ?? `${successMessage}${OFFLINE_SUFFIX}`,
    [],
  );

  const save = useCallback(
    async <TData,>({ mutate, pickRecord, localRecord, successMessage = 'Saved', offlineMessage }: SaveRequest<TData>) => {
      if (isOnline && mutate) {
        const { result, thrown } = await settle(mutate);
        const failure = failureOf(result, thrown);
        if (failure) {
          show('error', failureMessage(failure, COULD_NOT_SAVE));
          return false;
        }
        const serverCopy = pickRecord ? pickRecord(result?.data) : null;
        if (hasId(serverCopy)) {
          // The server already holds it; the local copy is a clean cache, so a failed write loses nothing.
          await DB.put(store, serverCopy, false).catch(() => {});
        }
        reload?.();
        show('success', successMessage);
        return serverCopy ?? true;
      }
      if (!hasId(localRecord)) {
        show('error', COULD_NOT_SAVE_OFFLINE);
        return false;
      }
      try {
        await DB.put(store, localRecord, true);
      } catch (error) {
        show('error', `Could not save offline: ${errorText(error)}`);
        return false;
      }
      reload?.();
      show('success', offlineText(successMessage, offlineMessage));
      return localRecord;
    },
    [isOnline, offlineText, reload, show, store],
  );

  const saveMany = useCallback(
    async <TItem, TData = unknown>({
      items,
      mutateOne,
      pickRecord,
      localRecordFor,
      successMessage = 'Saved',
      offlineMessage,
    }: BulkSaveRequest<TItem, TData>): Promise<BulkResult<TItem>> => {
      if (items.length === 0) return { succeeded: [], failed: [] };
      if (isOnline && mutateOne) {
        const outcomes = await Promise.all(items.map((item) => settle(() => mutateOne(item))));
        const succeeded: TItem[] = [];
        const failed: TItem[] = [];
        const serverCopies: DataRecord[] = [];
        outcomes.forEach(({ result, thrown }, index) => {
          const item = items[index];
          if (failureOf(result, thrown)) {
            failed.push(item);
            return;
          }
          succeeded.push(item);
          const copy = pickRecord ? pickRecord(result?.data, item) : null;
          if (hasId(copy)) serverCopies.push(copy);
        });
        if (serverCopies.length > 0) await DB.bulkPut(store, serverCopies, false).catch(() => {});
        reload?.();
        if (failed.length > 0) show('error', `${successMessage} — ${failed.length} failed`);
        else show('success', successMessage);
        return { succeeded, failed };
      }

      // An item without a usable local record is not written, so it is reported as failed.
      const succeeded: TItem[] = [];
      const failed: TItem[] = [];
      const records: DataRecord[] = [];
      for (const item of items) {
        const record = localRecordFor?.(item);
        if (hasId(record)) {
          succeeded.push(item);
          records.push(record);
        } else {
          failed.push(item);
        }
      }
      if (records.length === 0) {
        show('error', COULD_NOT_SAVE_OFFLINE);
        return { succeeded: [], failed: [...items] };
      }
      try {
        await DB.bulkPut(store, records, true);
      } catch (error) {
        show('error', `Could not save offline: ${errorText(error)}`);
        return { succeeded: [], failed: [...items] };
      }
      reload?.();
      const text = offlineText(successMessage, offlineMessage);
      if (failed.length > 0) show('error', `${text} — ${failed.length} failed`);
      else show('success', text);
      return { succeeded, failed };
    },
    [isOnline, offlineText, reload, show, store],
  );

  const removeRecord = useCallback(
    async ({ mutate, id, successMessage = 'Removed' }: RemoveRequest) => {
      if (isOnline && mutate) {
        const { result, thrown } = await settle(mutate);
        const failure = failureOf(result, thrown);
        if (failure && !isNotFoundFailure(failure)) {
          show('error', failureMessage(failure, COULD_NOT_REMOVE));
          return false;
        }
      }
      // Queued even after an online deletion: the push sends it, or it only cancels a never-sent record.
      await DB.remove(store, id).catch(() => {});
      reload?.();
      show('success', isOnline ? successMessage : `${successMessage}${OFFLINE_SUFFIX}`);
      return true;
    },
    [isOnline, reload, show, store],
  );

  return useMemo(() => ({ save, saveMany, removeRecord, isOnline }), [save, saveMany, removeRecord, isOnline]);
}
