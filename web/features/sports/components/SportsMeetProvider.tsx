import { useApolloClient, useQuery, useSubscription, type DocumentNode } from '@apollo/client';
import { useCallback, useMemo, useState, type ReactNode } from 'react';
import { useParams } from 'react-router-dom';
import { describeServerError } from '@/core/data/errors';
import { useNotify } from '@/core/ui/kit/useNotify';
import { GET_SPORTS_MEET, SPORTS_MEET_UPDATED } from '../api/sportsMeets';
import type { SportsAccess } from '../api/sportsTypes';
import { SportsMeetContext, type SportsMeetContextValue } from '../hooks/useSportsMeet';

export const SOMETHING_WENT_WRONG = 'Something went wrong.';
const NO_ACCESS: SportsAccess = { canSetup: false, canOperate: false };

/**
 * Loads the route's meet whole and keeps it current: every change runs through `run`, which reloads
 * the meet before it reports, and every announcement that the meet changed (another user's change,
 * or a change of who may run it) reloads it too.
 */
export function SportsMeetProvider({ children }: { children?: ReactNode }) {
  const { meetId = '' } = useParams();
  const client = useApolloClient();
  const notify = useNotify();
  const query = useQuery(GET_SPORTS_MEET, {
    variables: { id: meetId },
    fetchPolicy: 'network-only',
    notifyOnNetworkStatusChange: false,
  });
  const [busy, setBusy] = useState(false);
  // A failed reload keeps the meet last read, so a screen never loses what it shows to one bad answer;
  // but never another meet's, while the route moves from one meet to the next.
  const previous = query.previousData;
  const data = query.data ?? (previous?.sportsMeet?.id === meetId ? previous : undefined);
  const { refetch } = query;

  useSubscription(SPORTS_MEET_UPDATED, {
    variables: { meetId },
    skip: !data?.sportsMeet,
    onData: () => void refetch().catch(() => undefined),
  });

  const run = useCallback(
    async (mutation: DocumentNode, variables: Record<string, unknown>, message?: string) => {
      setBusy(true);
      try {
        const answer = await client.mutate({ mutation, variables, errorPolicy: 'all' });
        if (answer.errors?.length) throw answer;
        await refetch();
        if (message) notify('success', message);
        return true;
      } catch (error) {
        notify('error', describeServerError(error, SOMETHING_WENT_WRONG));
        return false;
      } finally {
        setBusy(false);
      }
    },
    [client, notify, refetch],
  );

  const value = useMemo<SportsMeetContextValue>(
    () => ({
      meetId,
      meet: data?.sportsMeet ?? null,
      access: data?.mySportsAccess ?? NO_ACCESS,
      loading: query.loading && !data,
      error: query.error,
      busy,
      refetch: () => refetch(),
      notify,
      run,
    }),
    [meetId, data, query.loading, query.error, busy, refetch, notify, run],
  );
  return <SportsMeetContext.Provider value={value}>{children}</SportsMeetContext.Provider>;
}
