import { afterEach, expect, it, vi } from 'vitest';
import WebSocket from 'ws';
import { InMemoryCache } from '@apollo/client';
import { store } from '@/core/app/store/store';
import { nonTeachingStaffLogout } from '@/core/app/store/nonTeachingStaffSlice';
import { memoryStorage } from '@/testing/memoryStorage';

afterEach(() => vi.unstubAllGlobals());

it('the page client empties its cache when a frame signs out', async () => {
  // Node 20 has no WebSocket of its own; the page's client needs one for subscriptions.
  vi.stubGlobal('WebSocket', WebSocket);
  const { apolloClient } = await import('@/core/sync/apolloClient');
  const { connectServerClient } = await import('./connectServerClient');
  const disconnect = connectServerClient();
  const clearStore = vi.spyOn(apolloClient, 'clearStore');
  expect(apolloClient.cache).toBeInstanceOf(InMemoryCache);
  store.dispatch(nonTeachingStaffLogout());
  await vi.waitFor(() => expect(clearStore).toHaveBeenCalledTimes(1));
  disconnect();
});

it('shows the session-expired alert through the state store', async () => {
  vi.stubGlobal('WebSocket', WebSocket);
  const loadPage = vi.fn();
  vi.stubGlobal('location', { assign: loadPage });
  vi.stubGlobal('sessionStorage', memoryStorage({ token: 'expired' }));
  const { sessionExpiry } = await import('@/core/sync/apolloClient');
  const { connectServerClient } = await import('./connectServerClient');
  const disconnect = connectServerClient();
  sessionExpiry.handle();
  expect(store.getState().notification).toMatchObject({
    notify: true,
    result: 'alert',
    header: 'Session Expired',
    message: 'Your session has expired. Please log in again.',
  });
  expect(loadPage).toHaveBeenCalledWith('/login');
  disconnect();
});
