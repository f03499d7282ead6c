import { useApolloClient } from '@apollo/client';
import { useCallback } from 'react';
import { DB } from '@/core/data/DB';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useNotify } from '@/core/ui/kit/useNotify';
import { SET_TEACHER_AVAILABILITY } from '../api/availability';
import { type EditorRow } from '../utils/availabilityEditor';
import { saveTeacherTimes, saveToasts, type SaveOutcome } from '../utils/availabilitySave';
import type { AvailabilityTimes } from '../utils/windows';

const STORE = 'teacher_availability';
const SERVER_ID = /^[0-9a-f]{24}$/;

/** A new local record id, where the platform gives no UUIDs as well. */
export function newLocalId(): string {
  if (typeof globalThis.crypto?.randomUUID === 'function') return globalThis.crypto.randomUUID();
  return `local_${Date.now()}_${Math.random().toString(36).slice(2, 8).padEnd(6, '0')}`;
}

/**
 * Saves one set of times for several teachers and shows what happened. The server's answer names no
 * record, so a teacher who had none gets a clean local row; once the server's own record has been
 * pulled beside it, that row goes (it was never queued, so nothing is deleted on the server).
 */
export function useTeacherAvailabilitySave() {
  const client = useApolloClient();
  const online = useOnlineStatus();
  const show = useNotify();
  const engine = useOptionalSyncEngine();

  const settleNewRecords = useCallback(
    async (created: ReadonlyArray<{ teacherId: string; id: string }>) => {
      if (created.length === 0 || !engine) return;
      await engine.syncOne(STORE).catch(() => false);
      const replaced: string[] = [];
      for (const { teacherId, id } of created) {
        const records = await DB.getByField(STORE, 'teacher_id', teacherId).catch(() => []);
        if (records.some((record) => SERVER_ID.test(String(record.id)))) replaced.push(id);
      }
      if (replaced.length > 0) await DB.removeMany(STORE, replaced);
    },
    [engine],
  );

  return useCallback(
    async (rows: readonly EditorRow[], times: AvailabilityTimes): Promise<SaveOutcome> => {
      const created: Array<{ teacherId: string; id: string }> = [];
      const outcome = await saveTeacherTimes(rows, times, {
        online,
        send: async (input) => {
          const { data } = await client.mutate({ mutation: SET_TEACHER_AVAILABILITY, variables: { input } });
          return data?.setTeacherAvailability;
        },
        write: async (record, dirty) => {
          const row = rows.find((r) => r.teacherId === record.teacherId);
          if (!dirty && !row?.record) created.push({ teacherId: String(record.teacherId), id: String(record.id) });
          await DB.put(STORE, { ...(row?.record ?? {}), ...record }, dirty);
        },
        newId: newLocalId,
      });
      for (const toast of saveToasts(outcome)) show(toast.result, toast.message);
      await settleNewRecords(created);
      return outcome;
    },
    [client, online, settleNewRecords, show],
  );
}
