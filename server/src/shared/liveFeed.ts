/** New notifications announced to their recipient's open subscriptions, per running server. */
import { KeyedPubSub } from '../graphql/pubsub.js';
import type { Storage } from '../storage/db.js';
import type { FeedNotification } from './feed.js';

const byServer = new WeakMap<Storage, KeyedPubSub<FeedNotification>>();

function feedsOf(storage: Storage): KeyedPubSub<FeedNotification> {
  let feeds = byServer.get(storage);
  if (!feeds) {
    feeds = new KeyedPubSub();
    byServer.set(storage, feeds);
  }
  return feeds;
}

export function announce(storage: Storage, recipientId: string, notification: FeedNotification): void {
  byServer.get(storage)?.publish(recipientId, notification);
}

/**
 * An async iterator of one recipient's new notifications, ended by `return()`.
 * Its first value is null, sent once the recipient is registered: a client that
 * reads the feed only after that null cannot miss a notification between its
 * read and the start of the live feed (every later one is announced to it).
 */
export function follow(storage: Storage, recipientId: string): AsyncIterableIterator<FeedNotification | null> {
  const live = feedsOf(storage).subscribe(recipientId);
  let started = false;
  return {
    next: () => {
      if (started) return live.next();
      started = true;
      return Promise.resolve({ value: null, done: false });
    },
    return: () => live.return!(),
    throw: (error?: unknown) => live.throw!(error),
    [Symbol.asyncIterator]() {
      return this;
    },
  };
}

/** Open subscriptions of one recipient (for tests). */
export function followerCount(storage: Storage, recipientId: string): number {
  return byServer.get(storage)?.listenerCount(recipientId) ?? 0;
}
