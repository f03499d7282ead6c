import { useContext, useEffect, useState } from 'react';
import { UNSAFE_DataRouterStateContext, useLocation } from 'react-router-dom';
import { clearUnreachable, getUnreachablePath, onUnreachableChange } from '@/core/sync/reachability';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { SyncIcon } from './SyncIcon';
import styles from './Sync.module.css';

export const OFFLINE_SCREEN_TEXT =
  "You're offline. This screen needs a connection to load and save. Everything else you save is kept on this computer and sent when you reconnect.";
export const OFFLINE_PART_TEXT =
  "You're offline. Part of this screen needs a connection and couldn't load. What's saved on this computer is still shown.";
export const UNREACHABLE_TEXT = "Part of this screen couldn't reach the server. Check the connection, then try again.";

function useUnreachablePath(): string | null {
  const [path, setPath] = useState(getUnreachablePath);
  useEffect(() => {
    setPath(getUnreachablePath());
    return onUnreachableChange(setPath);
  }, []);
  return path;
}

/** Explains, under the top bar, why the current screen cannot work right now. */
export function ConnectionNotice({ onRetry }: { onRetry?: () => void }) {
  const online = useOnlineStatus();
  const { pathname } = useLocation();
  // Read without useMatches, which throws outside a data router: a notice must never take its frame down.
  const matches = useContext(UNSAFE_DataRouterStateContext)?.matches ?? [];
  const unreachablePath = useUnreachablePath();

  // A failure belongs to the page it happened on; leaving that page forgets it.
  useEffect(() => {
    const stored = getUnreachablePath();
    if (stored !== null && stored !== pathname) clearUnreachable();
  }, [pathname]);

  const needsConnection = matches.some((match) =>
    Boolean((match.route.handle as { needsConnection?: boolean } | undefined)?.needsConnection),
  );
  const pageFailed = unreachablePath !== null && unreachablePath === pathname;

  let text: string | null = null;
  if (!online && needsConnection) text = OFFLINE_SCREEN_TEXT;
  else if (!online && pageFailed) text = OFFLINE_PART_TEXT;
  else if (online && pageFailed) text = UNREACHABLE_TEXT;
  if (!text) return null;

  return (
    <div className={styles.notice} role="status">
      <SyncIcon name="cloudOff" />
      <p>{text}</p>
      {online && (
        <button
          type="button"
          className={styles.iconBtn}
          onClick={() => {
            clearUnreachable();
            onRetry?.();
          }}
        >
          <SyncIcon name="refresh" size={14} />
          Try again
        </button>
      )}
    </div>
  );
}
