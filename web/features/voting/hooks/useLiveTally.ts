import { useSubscription } from '@apollo/client';
import { useEffect, useState } from 'react';
import { VOTE_SESSION_TALLY_UPDATED } from '../api/voteSessions';
import type { NomineeEntry } from '../utils/voting';

/**
 * The live counts of the open session while online: each tally message for that session, none for
 * another, and nothing once the detail closes or another session opens. Never written to the store;
 * the next pull brings the server's counts.
 */
export function useLiveTally(sessionId: string | null, online: boolean): NomineeEntry[] | null {
  const [live, setLive] = useState<{ id: string; nominees: NomineeEntry[] } | null>(null);
  useEffect(() => setLive(null), [sessionId]);
  useSubscription(VOTE_SESSION_TALLY_UPDATED, {
    variables: { voteSessionId: sessionId ?? '' },
    skip: !sessionId || !online,
    onData: ({ data }) => {
      const message = data.data?.voteSessionTallyUpdated;
      if (!message || message.id !== sessionId) return;
      setLive({ id: message.id, nominees: message.nominees as NomineeEntry[] });
    },
  });
  return live && live.id === sessionId ? live.nominees : null;
}
