/**
 * Hands the page's GraphQL client what it needs from the application: how to stop the token refresh
 * and show the alert when the server says the session has expired, and an empty cache after a sign-out.
 * Kept apart from the refresh itself so that the session service loads without creating the page's client.
 */
import { apolloClient, setSessionExpiryNotifier, setTokenRefreshStopper } from '@/core/sync/apolloClient';
import { setNotification } from '@/core/ui/notices/notificationSlice';
import { isSignOut, startAppListening, store } from '../store/store';
import { stopTokenRefresh } from './tokenRefresh';

/** Connects once at start; answers how to disconnect the sign-out listener. */
export function connectServerClient(): () => void {
  setTokenRefreshStopper(stopTokenRefresh);
  setSessionExpiryNotifier((notice) => store.dispatch(setNotification(notice)));
  // Signing out of a frame leaves nothing of the last user in the cache.
  return startAppListening({
    matcher: isSignOut,
    effect: async () => {
      try {
        await apolloClient.clearStore();
      } catch (error) {
        console.error('[serverClient] emptying the cache failed:', error);
      }
    },
  });
}
