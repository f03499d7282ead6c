/**
 * Lets the page's GraphQL client stop the token refresh when the server says
 * the session has expired. Kept apart from the refresh itself so that the
 * session service loads without creating the page's client.
 */
import { setTokenRefreshStopper } from '@/core/sync/apolloClient';
import { stopTokenRefresh } from './tokenRefresh';

export function connectSessionExpiry(): void {
  setTokenRefreshStopper(stopTokenRefresh);
}
