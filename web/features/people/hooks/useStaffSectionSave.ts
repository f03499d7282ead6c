import { useApolloClient, type DocumentNode } from '@apollo/client';
import { useCallback } from 'react';
import { failureMessage, failureOf, type MutationResult } from '@/core/app/save/saveOutcome';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useNotify } from '@/core/ui/kit/useNotify';
import { saveStaffOffline } from '../utils/saveStaffOffline';

export interface StaffSectionSaveOptions {
  /** `teachers` or `non_teaching_staff`. */
  store: string;
  id: string;
  mutation: DocumentNode;
  /** Reads the page's local record again. */
  reloadLocal: () => unknown;
  /** Runs the page's server query again. */
  refetch?: () => unknown;
}

/**
 * The save of one section of a staff edit page: online through the update operation, offline into
 * the local store for the sync engine to send. Answers whether it went through, so the section
 * leaves its edit mode only then. The server's answer is not written locally: the stores catch up
 * through the sync engine.
 */
export function useStaffSectionSave({ store, id, mutation, reloadLocal, refetch }: StaffSectionSaveOptions) {
  const client = useApolloClient();
  const isOnline = useOnlineStatus();
  const show = useNotify();

  const save = useCallback(
    async (fields: Record<string, unknown>, label: string, fallback: string): Promise<boolean> => {
      if (!isOnline) {
        const written = await saveStaffOffline(store, id, fields);
        if (!written) {
          show('error', 'Could not save offline.');
          return false;
        }
        show('success', `${label}. Saved on this computer; it will be sent when you're back online.`);
        reloadLocal();
        return true;
      }
      let result: MutationResult | undefined;
      let thrown: unknown = null;
      try {
        result = await client.mutate({ mutation, variables: { input: { id, ...fields } }, errorPolicy: 'all' });
      } catch (error) {
        thrown = error ?? {};
      }
      const failure = failureOf(result, thrown);
      if (failure) {
        show('error', failureMessage(failure, fallback));
        return false;
      }
      show('success', label);
      reloadLocal();
      void refetch?.();
      return true;
    },
    [client, id, isOnline, mutation, refetch, reloadLocal, show, store],
  );

  return { save, isOnline };
}
