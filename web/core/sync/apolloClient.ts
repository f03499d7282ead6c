/** The page's single GraphQL client, with its trackers. */
import { startAppListening, isSignOut, store } from '@/core/app/store/store';
import { reachability } from './reachability';
import { savingCounter } from './savingCounter';
import { recordServerDate } from './serverClock';
import { createServerClient } from './serverClient';
import { SERVER_URL } from './serverSettings';
import { SessionExpiry } from './sessionExpiry';

export { serverClockOffsetMs } from './serverClock';
export {
  isBackgroundOperation,
  markPageUnreachable,
  getUnreachablePath,
  clearUnreachable,
  onUnreachableChange,
} from './reachability';
export { isSavingExempt, beginSaving, getSavingCount, onSavingChange } from './savingCounter';

if (!SERVER_URL) {
  console.error(
    "REACT_APP_SERVER is not set — this build is misconfigured. GraphQL requests will fail until it's rebuilt with REACT_APP_SERVER set.",
  );
}

let stopTokenRefresh: () => void = () => {};

/** The sign-in service hands over how to stop its refresh timer when a session expires. */
export function setTokenRefreshStopper(stop: () => void): void {
  stopTokenRefresh = stop;
}

/** Browser storage that reads as empty where the page may not use it. */
function safeStorage(pick: () => Storage | undefined): Pick<Storage, 'getItem' | 'removeItem'> {
  return {
    getItem: (key) => {
      try {
        return pick()?.getItem(key) ?? null;
      } catch {
        return null;
      }
    },
    removeItem: (key) => {
      try {
        pick()?.removeItem(key);
      } catch {
        /* nothing stored that could be removed */
      }
    },
  };
}

const session = safeStorage(() => globalThis.sessionStorage);
const readToken = () => session.getItem('token');

export const sessionExpiry = new SessionExpiry({
  sessionStorage: session,
  localStorage: safeStorage(() => globalThis.localStorage),
  dispatch: store.dispatch,
  loadPage: (url) => globalThis.location.assign(url),
  stopTokenRefresh: () => stopTokenRefresh(),
});

export const apolloClient = createServerClient({
  serverUrl: SERVER_URL,
  reachability,
  saving: savingCounter,
  clock: { record: recordServerDate },
  sessionExpiry,
  getToken: readToken,
});

// Signing out of a frame leaves nothing of the last user in the cache.
startAppListening({
  matcher: isSignOut,
  effect: async () => {
    try {
      await apolloClient.clearStore();
    } catch (error) {
      console.error('[serverClient] emptying the cache failed:', error);
    }
  },
});
