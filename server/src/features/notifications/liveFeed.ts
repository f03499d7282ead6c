/** New notifications announced to their recipient's open subscriptions, per running server. */
import type { Storage } from '../../storage/db.js';
import type { FeedNotification } from './feed.js';

type Listener = (notification: FeedNotification) => void;

const byServer = new WeakMap<Storage, Map<string, Set<Listener>>>();

function listenersOf(storage: Storage): Map<string, Set<Listener>> {
  let map = byServer.get(storage);
  if (!map) {
    map = new Map();
    byServer.set(storage, map);
  }
  return map;
}

export function announce(storage: Storage, recipientId: string, notification: FeedNotification): void {
  for (const listener of [...(listenersOf(storage).get(recipientId) ?? [])]) listener(notification);
}

/** An async iterator of one recipient's new notifications, ended by `return()`. */
export function follow(storage: Storage, recipientId: string): AsyncIterableIterator<FeedNotification> {
  const map = listenersOf(storage);
  const set = map.get(recipientId) ?? new Set<Listener>();
  map.set(recipientId, set);
  const queue: FeedNotification[] = [];
  let wake: ((r: IteratorResult<FeedNotification>) => void) | null = null;
  let done = false;
  const listener: Listener = (n) => {
    if (wake) {
      const w = wake;
      wake = null;
      w({ value: n, done: false });
    } else queue.push(n);
  };
  set.add(listener);
  const finish = (): Promise<IteratorResult<FeedNotification>> => {
    done = true;
    set.delete(listener);
    if (set.size === 0) map.delete(recipientId);
    if (wake) wake({ value: undefined, done: true });
    wake = null;
    return Promise.resolve({ value: undefined, done: true });
  };
  return {
    next: () => {
      if (queue.length) return Promise.resolve({ value: queue.shift()!, done: false });
      if (done) return Promise.resolve({ value: undefined, done: true });
      return new Promise((resolve) => (wake = resolve));
    },
    return: finish,
    throw: (err?: unknown) => finish().then(() => Promise.reject(err)),
    [Symbol.asyncIterator]() {
      return this;
    },
  };
}

/** Open subscriptions of one recipient (for tests). */
export function followerCount(storage: Storage, recipientId: string): number {
  return byServer.get(storage)?.get(recipientId)?.size ?? 0;
}
