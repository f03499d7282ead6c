/**
 * The membership screen's one routine for the roster, dues and officer mutations: each needs the
 * server, whose answer (the whole club) replaces the local copy, stored clean. Offline nothing is
 * sent or stored.
 */
import { useApolloClient, type DocumentNode } from '@apollo/client';
import { useCallback, useState } from 'react';
import { failureMessage, failureOf } from '@/core/app/save/saveOutcome';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useNotify } from '@/core/ui/kit/useNotify';
import type { ClubAnswer } from '../api/clubs';
import { clubFromServer } from '../utils/clubs';

export const NEEDS_CONNECTION = 'This action requires an internet connection';

export function useClubChange(schoolId: string, reload: () => Promise<unknown>) {
  const client = useApolloClient();
  const isOnline = useOnlineStatus();
  const show = useNotify();
  const [busy, setBusy] = useState(false);

  /** Whether the change went through; a failure is already shown. */
  const change = useCallback(
    async (mutation: DocumentNode, input: Record<string, unknown>, success: string): Promise<boolean> => {
      if (!isOnline) {
        show('error', NEEDS_CONNECTION);
        return false;
      }
      setBusy(true);
      try {
        let result: Awaited<ReturnType<typeof client.mutate<ClubAnswer>>> | undefined;
        let thrown: unknown = null;
        try {
          result = await client.mutate<ClubAnswer>({ mutation, variables: { input }, errorPolicy: 'all' });
        } catch (error) {
          thrown = error ?? {};
        }
        const failure = failureOf(result, thrown);
        const answer = result?.data ? Object.values(result.data)[0] : null;
        if (failure || !answer) {
          show('error', failure ? failureMessage(failure, 'Action failed') : 'Action failed');
          return false;
        }
        await DB.records.put('clubs', clubFromServer(answer, schoolId), false);
        await reload();
        show('success', success);
        return true;
      } catch (error) {
        show('error', errorText(error, 'Action failed'));
        return false;
      } finally {
        setBusy(false);
      }
    },
    [client, isOnline, reload, schoolId, show],
  );

  return { change, busy, isOnline };
}
