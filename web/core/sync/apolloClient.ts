/** The page's single GraphQL client, with its trackers. */
import { reachability } from './reachability';
import { savingCounter } from './savingCounter';
import { recordServerDate } from './serverClock';
import { createServerClient } from './serverClient';
import { SERVER_URL } from './serverSettings';
import type { Notice } from './notices';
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
let notifyExpiry: (notice: Notice) => void = () => {};

/** The sign-in service hands over how to stop its refresh timer when a session expires. */
export function setTokenRefreshStopper(stop: () => void): void {
  stopTokenRefresh = stop;
}

/** The application hands over how the session-expired alert is shown. */
export function setSessionExpiryNotifier(notify: (notice: Notice) => void): void {
  notifyExpiry = notify;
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
  notify: (notice) => notifyExpiry(notice),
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
