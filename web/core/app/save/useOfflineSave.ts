/**
 * The save helper of feature screens: server first while online, the local
 * change log while offline, and a toast saying which happened. A call that
 * never reached the server (the connection dropped before the online flag
 * noticed) is kept like an offline save; only the server's refusals are errors.
 * Pictures picked offline are uploaded before an online save sends the record
 * that names them.
 */
import { useCallback, useMemo } from 'react';
import { DB } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { dropFieldsWithoutColumn } from '@/core/sync/engine/localColumns';
import { localImageKeys, uploadImagesOf, withImageLinks } from '@/core/sync/pictures/offlineImageUploads';
import { runOfflineImageUploads } from '@/core/sync/pictures/useOfflineImageUploads';
import { useNotify } from '@/core/ui/kit/useNotify';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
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
  isUnsentFailure,
  type MutationResult,
} from './saveOutcome';
import { errorText } from '@/core/data/errors';

/** What a save sends, with the links of the pictures the save uploaded in place of their local keys. */
export type WithLinks = <T>(value: T) => T;

export interface SaveRequest<TData = unknown> {
  /**
   * The server call. What it sends goes through `withLinks`, so a picture picked offline that the
   * local record still names by its local key is sent as the link it was just uploaded to.
   */
  mutate?: (withLinks: WithLinks) => Promise<MutationResult<TData>>;
  pickRecord?: (data: TData | null | undefined) => DataRecord | null | undefined;
  localRecord?: DataRecord | null;
  /**
   * The toast after a save; as a function, made from the server's answer online (null offline),
   * for a message that carries something only the answer holds.
   */
  successMessage?: string | ((data: TData | null | undefined) => string);
  offlineMessage?: string;
  /** Shown when the server refuses without saying why; names what failed, in the screen's words. */
  failureMessage?: string;
}

export interface BulkSaveRequest<TItem, TData = unknown> {
  items: readonly TItem[];
  /** As `SaveRequest.mutate`, for one item. */
  mutateOne?: (item: TItem, withLinks: WithLinks) => Promise<MutationResult<TData>>;
  pickRecord?: (data: TData | null | undefined, item: TItem) => DataRecord | null | undefined;
  localRecordFor?: (item: TItem) => DataRecord | null | undefined;
  successMessage?: string;
  offlineMessage?: string;
}

export interface RemoveRequest {
  mutate?: () => Promise<MutationResult>;
  id: string;
  successMessage?: string;
  /** As `SaveRequest.failureMessage`. */
  failureMessage?: string;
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

const AS_IS: WithLinks = (value) => value;

/**
 * Before an online save: uploads the pictures picked offline that the local records still name
 * by their local keys, and answers how to put the links in what the save sends. Null when one
 * could not be uploaded: the save then takes the offline path, keys and all, for the picture pass
 * to upload later, since a key the server receives names nothing anyone else can see. Records
 * without a key cost one walk.
 */
async function linksForSave(records: readonly unknown[]): Promise<{ withLinks: WithLinks; uploaded: boolean } | null> {
  const keys = localImageKeys(records);
  if (keys.length === 0) return { withLinks: AS_IS, uploaded: false };
  const links = await uploadImagesOf(keys).catch((error) => {
    console.error('[useOfflineSave] pictures not uploaded, saving offline:', error);
    return null;
  });
  return links ? { withLinks: (value) => withImageLinks(value, links), uploaded: true } : null;
}

/**
 * Writes the server's copies of saved records as clean rows, cut to the local table's columns as
 * the pull cuts what it pulls: a field the server has and this version's table lacks would make the
 * whole statement fail. The server already holds the records, so a failure loses nothing and the
 * next pull brings them; it is logged, not shown, since the save itself went through. One copy that
 * fails does not keep the others out.
 */
async function cacheServerCopies(store: string, copies: DataRecord[]): Promise<void> {
  if (copies.length === 0) return;
  const notCached = (error: unknown) =>
    console.error(`[useOfflineSave] a server copy in "${store}" was not cached; the next pull brings it:`, error);
  const rows = await dropFieldsWithoutColumn(DB, store, copies).catch((error: unknown) => {
    notCached(error);
    return [];
  });
  for (const row of rows) await DB.put(store, row, false).catch(notCached);
}

export function useOfflineSave({ store, reload }: OfflineSaveOptions) {
  const isOnline = useOnlineStatus();
  const show = useNotify();
  const engine = useOptionalSyncEngine();

  /**
   * Once a save that uploaded pictures is through: the picture pass places their links in any
   * other local record that holds the keys, and only then drops the kept pictures.
   */
  const afterUploads = useCallback(() => {
    void runOfflineImageUploads(engine?.storeNames ?? []);
  }, [engine]);

  const offlineText = useCallback(
    (successMessage: string, offlineMessage?: string) => offlineMessage ?? `${successMessage}${OFFLINE_SUFFIX}`,
    [],
  );

  const save = useCallback(
    async <TData>({
      mutate,
      pickRecord,
      localRecord,
      successMessage = 'Saved',
      offlineMessage,
      failureMessage: fallback = COULD_NOT_SAVE,
    }: SaveRequest<TData>) => {
      const links = isOnline && mutate ? await linksForSave([localRecord]) : null;
      if (links && mutate) {
        const { result, thrown } = await settle(() => mutate(links.withLinks));
        const failure = failureOf(result, thrown);
        if (failure && (!isUnsentFailure(failure) || !hasId(localRecord))) {
          show('error', failureMessage(failure, fallback));
          return false;
        }
        if (!failure) {
          const serverCopy = pickRecord ? pickRecord(result?.data) : null;
          if (hasId(serverCopy)) await cacheServerCopies(store, [serverCopy]);
          if (links.uploaded) afterUploads();
          reload?.();
          show('success', typeof successMessage === 'function' ? successMessage(result?.data) : successMessage);
          return serverCopy ?? true;
        }
        // Never reached the server: kept here below, like any save made offline.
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
      const text = typeof successMessage === 'function' ? successMessage(null) : successMessage;
      show('success', offlineText(text, offlineMessage));
      return localRecord;
    },
    [afterUploads, isOnline, offlineText, reload, show, store],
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
      const links = isOnline && mutateOne ? await linksForSave(items.map((item) => localRecordFor?.(item))) : null;
      if (links && mutateOne) {
        const outcomes = await Promise.all(items.map((item) => settle(() => mutateOne(item, links.withLinks))));
        const succeeded: TItem[] = [];
        const failed: TItem[] = [];
        const serverCopies: DataRecord[] = [];
        const unsent: Array<{ item: TItem; record: DataRecord }> = [];
        outcomes.forEach(({ result, thrown }, index) => {
          const item = items[index];
          const failure = failureOf(result, thrown);
          if (failure) {
            const record = localRecordFor?.(item);
            if (isUnsentFailure(failure) && hasId(record)) unsent.push({ item, record });
            else failed.push(item);
            return;
          }
          succeeded.push(item);
          const copy = pickRecord ? pickRecord(result?.data, item) : null;
          if (hasId(copy)) serverCopies.push(copy);
        });
        await cacheServerCopies(store, serverCopies);
        // Items whose call never reached the server are kept here, to be sent with the next sync.
        if (unsent.length > 0) {
          try {
            await DB.bulkPut(
              store,
              unsent.map(({ record }) => record),
              true,
            );
            succeeded.push(...unsent.map(({ item }) => item));
          } catch (error) {
            console.error('[useOfflineSave] unsent items not kept offline:', error);
            failed.push(...unsent.map(({ item }) => item));
          }
        }
        if (links.uploaded && succeeded.length > 0) afterUploads();
        reload?.();
        const text = unsent.length > 0 ? offlineText(successMessage, offlineMessage) : successMessage;
        if (failed.length > 0) show('error', `${text} — ${failed.length} failed`);
        else show('success', text);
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
    [afterUploads, isOnline, offlineText, reload, show, store],
  );

  const removeRecord = useCallback(
    async ({ mutate, id, successMessage = 'Removed', failureMessage: fallback = COULD_NOT_REMOVE }: RemoveRequest) => {
      let reached = isOnline;
      if (isOnline && mutate) {
        const { result, thrown } = await settle(mutate);
        const failure = failureOf(result, thrown);
        if (failure && isUnsentFailure(failure)) {
          reached = false;
        } else if (failure && !isNotFoundFailure(failure)) {
          show('error', failureMessage(failure, fallback));
          return false;
        }
      }
      // Queued even after an online deletion: the push sends it, or it only cancels a never-sent record.
      await DB.remove(store, id).catch(() => {});
      reload?.();
      show('success', reached ? successMessage : `${successMessage}${OFFLINE_SUFFIX}`);
      return true;
    },
    [isOnline, reload, show, store],
  );

  return useMemo(() => ({ save, saveMany, removeRecord, isOnline }), [save, saveMany, removeRecord, isOnline]);
}
