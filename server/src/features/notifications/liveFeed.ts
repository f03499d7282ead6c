/** New notifications announced to their recipient's open subscriptions, per running server. */
import { KeyedPubSub } from '../../graphql/pubsub.js';
import type { Storage } from '../../storage/db.js';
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

/** An async iterator of one recipient's new notifications, ended by `return()`. */
export function follow(storage: Storage, recipientId: string): AsyncIterableIterator<FeedNotification> {
  return feedsOf(storage).subscribe(recipientId);
}

/** Open subscriptions of one recipient (for tests). */
export function followerCount(storage: Storage, recipientId: string): number {
  return byServer.get(storage)?.listenerCount(recipientId) ?? 0;
}
