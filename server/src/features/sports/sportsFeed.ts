import { KeyedPubSub } from '../../graphql/pubsub.js';
import type { Storage } from '../../storage/db.js';

/** What a meet's followers are told: which meet changed, how, and when. */
export interface SportsMeetChange {
  meetId: string;
  kind: string;
  eventId: string | null;
  at: string;
}

// One feed per storage, so servers started side by side in one process (the tests) stay apart.
const feeds = new WeakMap<Storage, KeyedPubSub<SportsMeetChange>>();

/** The feed of meet changes, keyed by meet id. */
export function sportsFeedOf(storage: Storage): KeyedPubSub<SportsMeetChange> {
  let feed = feeds.get(storage);
  if (!feed) feeds.set(storage, (feed = new KeyedPubSub()));
  return feed;
}

/** Tells everyone following the meet that it changed. */
export function announceMeetChange(storage: Storage, meetId: string, kind: string, eventId: string | null = null) {
  sportsFeedOf(storage).publish(meetId, { meetId, kind, eventId, at: new Date().toISOString() });
}
