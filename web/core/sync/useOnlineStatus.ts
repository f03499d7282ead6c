import { useEffect, useState } from 'react';
import { ConnectivityChecker } from './connectivityCheck';
import { reachability, type ReachabilityTracker } from './reachability';

export const VISIBLE_POLL_MS = 10_000;
export const HIDDEN_POLL_MS = 30_000;

const browserOnline = () => (typeof navigator === 'undefined' ? true : navigator.onLine !== false);

/**
 * Whether the school's server can be reached right now: probes every `pollMs` while the window is
 * visible and every 30 s while it is hidden. The browser's offline event turns the flag off at once,
 * but the probes go on: a machine whose only route leads to the school's server has no network in the
 * browser's eyes and still reaches the server, so an answered probe turns the flag on whatever the
 * browser says. A check that was under way when the connection was lost answers for the time before
 * and is not heeded. Each caller probes on its own. A request that never reached the server turns
 * the flag off at once; the probes turn it on again.
 */
export function useOnlineStatus(
  pollMs = VISIBLE_POLL_MS,
  createChecker: () => ConnectivityChecker = () => new ConnectivityChecker(),
  failedRequests: Pick<ReachabilityTracker, 'onRequestFailed'> = reachability,
): boolean {
  const [online, setOnline] = useState(browserOnline);

  useEffect(() => {
    const checker = createChecker();
    let active = true;
    let timer: ReturnType<typeof setInterval> | undefined;
    let interval = pollMs;

    // Counts the losses of connection; a check answers only for the count it started under.
    let losses = 0;

    const runCheck = () => {
      const startedAt = losses;
      checker
        .check()
        .then((answer) => {
          if (!active) return;
          if (startedAt !== losses) {
            // Answered for the time before the loss, so an outage must not be undone by it. The
            // check the loss asked for could not start beside this one: it runs now.
            runCheck();
            return;
          }
          if (answer !== null) setOnline(answer);
        })
        .catch(() => {});
    };
    const connectionLost = () => {
      losses += 1;
      setOnline(false);
      runCheck();
    };
    const restartTimer = (ms: number) => {
      clearInterval(timer);
      interval = ms;
      timer = setInterval(() => {
        if (document.visibilityState === 'visible' || interval === HIDDEN_POLL_MS) runCheck();
      }, ms);
    };
    const onVisibility = () => {
      if (document.visibilityState === 'visible') {
        runCheck();
        restartTimer(pollMs);
      } else {
        restartTimer(HIDDEN_POLL_MS);
      }
    };
    const stopHearingFailures = failedRequests.onRequestFailed(connectionLost);

    runCheck();
    restartTimer(pollMs);
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('online', runCheck);
    window.addEventListener('offline', connectionLost);
    return () => {
      active = false;
      stopHearingFailures();
      clearInterval(timer);
      document.removeEventListener('visibilitychange', onVisibility);
      window.removeEventListener('online', runCheck);
      window.removeEventListener('offline', connectionLost);
    };
    // The checker is made once per mount; callers pass a fresh factory each render.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [pollMs]);

  return online;
}
