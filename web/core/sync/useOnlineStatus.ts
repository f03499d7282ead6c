import { useEffect, useState } from 'react';
import { ConnectivityChecker } from './connectivityCheck';
import { reachability, type ReachabilityTracker } from './reachability';

export const VISIBLE_POLL_MS = 10_000;
export const HIDDEN_POLL_MS = 30_000;

const browserOnline = () => (typeof navigator === 'undefined' ? true : navigator.onLine !== false);

/**
 * Whether the machine can reach the internet right now: the browser's flag,
 * confirmed by probes every `pollMs` while the window is visible and every
 * 30 s while it is hidden; while the browser says it has no network, no probe
 * runs and the answer stays offline. Each caller probes on its own. A request that never
 * reached the server turns the flag off at once; the probes turn it on again.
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

    const runCheck = () => {
      // A machine the browser knows to have no network is offline whatever a probe says: a probe
      // answered on its way out (or by a server on this computer) must not turn it back on.
      if (!browserOnline()) {
        setOnline(false);
        return;
      }
      checker
        .check()
        .then((answer) => {
          // A check under way when the browser lost its network answers for the time before.
          if (active && answer !== null) setOnline(answer && browserOnline());
        })
        .catch(() => {});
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
    const onBrowserOffline = () => setOnline(false);
    const stopHearingFailures = failedRequests.onRequestFailed(() => {
      setOnline(false);
      runCheck();
    });

    runCheck();
    restartTimer(pollMs);
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('online', runCheck);
    window.addEventListener('offline', onBrowserOffline);
    return () => {
      active = false;
      stopHearingFailures();
      clearInterval(timer);
      document.removeEventListener('visibilitychange', onVisibility);
      window.removeEventListener('online', runCheck);
      window.removeEventListener('offline', onBrowserOffline);
    };
    // The checker is made once per mount; callers pass a fresh factory each render.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [pollMs]);

  return online;
}
