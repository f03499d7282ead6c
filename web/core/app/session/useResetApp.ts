import { useCallback, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { apolloClient } from '@/core/sync/apolloClient';
import { useAppDispatch } from '@/core/app/store/hooks';
import { countUnsentChanges, openStoredSessionDatabase, signOut } from './signOut';

export interface ResetApp {
  /** Signs out, or first sets `pendingWarning` when changes have not reached the server. */
  resetApp: () => Promise<void>;
  /** How many unsent changes the sign-out would drop; null when no warning is showing. */
  pendingWarning: number | null;
  confirmLogout: () => Promise<void>;
  cancelLogout: () => void;
}

/**
 * The sign-out of the unlock form and the settings pages.
 * @param engine the running sync engine, when the caller has one: it is stopped before the wipe.
 */
export function useResetApp(engine?: { stop(): void } | null): ResetApp {
  const navigate = useNavigate();
  const dispatch = useAppDispatch();
  const [pendingWarning, setPendingWarning] = useState<number | null>(null);

  const run = useCallback(
    () => signOut({ navigate, dispatch, clearCache: () => apolloClient.clearStore(), engine }),
    [navigate, dispatch, engine],
  );

  const resetApp = useCallback(async () => {
    await openStoredSessionDatabase();
    const count = await countUnsentChanges();
    if (count > 0) {
      setPendingWarning(count);
      return;
    }
    await run();
  }, [run]);

  const confirmLogout = useCallback(async () => {
    setPendingWarning(null);
    await run();
  }, [run]);

  const cancelLogout = useCallback(() => setPendingWarning(null), []);

  return { resetApp, pendingWarning, confirmLogout, cancelLogout };
}
