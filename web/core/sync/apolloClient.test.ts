import { expect, it, vi } from 'vitest';
import WebSocket from 'ws';
import { InMemoryCache } from '@apollo/client';
import { store } from '@/core/app/store/store';
import { nonTeachingStaffLogout } from '@/core/app/store/nonTeachingStaffSlice';

it('the page client empties its cache when a frame signs out', async () => {
  // Node 20 has no WebSocket of its own; the page's client needs one for subscriptions.
  vi.stubGlobal('WebSocket', WebSocket);
  const { apolloClient } = await import('./apolloClient');
  const clearStore = vi.spyOn(apolloClient, 'clearStore');
  expect(apolloClient.cache).toBeInstanceOf(InMemoryCache);
  store.dispatch(nonTeachingStaffLogout());
  await vi.waitFor(() => expect(clearStore).toHaveBeenCalledTimes(1));
});
