/** A class's attendance writes announced to its open subscriptions, per running server. */
import { KeyedPubSub } from '../../graphql/pubsub.js';
import type { Storage } from '../../storage/db.js';

export interface ClassAttendanceStats {
  classId: string;
  date: string;
  total: number;
  present: number;
  absent: number;
  late: number;
  excused: number;
  presentPercentage: number;
}

interface Feeds {
  records: KeyedPubSub<Array<Record<string, unknown>>>;
  stats: KeyedPubSub<ClassAttendanceStats>;
}

const byServer = new WeakMap<Storage, Feeds>();

export function feedsOf(storage: Storage): Feeds {
  let feeds = byServer.get(storage);
  if (!feeds) {
    feeds = { records: new KeyedPubSub(), stats: new KeyedPubSub() };
    byServer.set(storage, feeds);
  }
  return feeds;
}
