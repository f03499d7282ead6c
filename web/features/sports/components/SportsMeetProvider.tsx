import { useApolloClient, useQuery, useSubscription, type DocumentNode } from '@apollo/client';
import { useCallback, useMemo, useRef, useState, type ReactNode } from 'react';
import { useParams } from 'react-router-dom';
import { describeServerError } from '@/core/data/errors';
import { useNotify } from '@/core/ui/kit/useNotify';
import { GET_SPORTS_MEET, SPORTS_MEET_UPDATED } from '../api/sportsMeets';
import type { SportsAccess } from '../api/sportsTypes';
import { SportsMeetContext, type SportsMeetContextValue } from '../hooks/useSportsMeet';

export const SOMETHING_WENT_WRONG = 'Something went wrong.';
const NO_ACCESS: SportsAccess = { canSetup: false, canOperate: false };

/**
 * A reload whose answer is never older than the call. Apollo folds a refetch asked for while the
 * same read is on its way into that read, which may have left before the change being announced;
 * so a call during a read waits for it and reads once more, and every call meanwhile shares that
 * one extra read (a burst of votes costs two reads, not one per vote).
 */
function useFreshReload(refetch: () => Promise<unknown>): () => Promise<void> {
  const latest = useRef(refetch);
  latest.current = refetch;
  const reads = useRef<{ inFlight: Promise<void> | null; followUp: Promise<void> | null }>({
    inFlight: null,
    followUp: null,
  });
  return useCallback(() => {
    const state = reads.current;
    const start = () => {
      const read = latest.current().then(() => undefined);
      state.inFlight = read;
      const settle = () => {
        if (state.inFlight === read) state.inFlight = null;
      };
      read.then(settle, settle);
      return read;
    };
    if (!state.inFlight) return start();
    if (!state.followUp) {
      const next = () => {
        state.followUp = null;
        return start();
      };
      state.followUp = state.inFlight.then(next, next);
    }
    return state.followUp;
  }, []);
}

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
  const refetch = useFreshReload(query.refetch);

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
