/**
 * The post that announces a published sports meet. It is made when the meet is published, follows
 * the meet's name, dates, venue, cover and visibility while it stays published, and goes when the
 * meet is unpublished or deleted. Nobody edits it directly.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { livePost, SOCIAL_POSTS } from './socialRecords.js';

const DEFAULT_TEXT = 'Follow the houses, the results and the standings live.';

/** The meet's post fields as the meet has them now. */
const fromMeet = (meet: StoredRecord) => ({
  title: String(meet.data.name ?? ''),
  description: String(meet.data.description ?? '') || DEFAULT_TEXT,
  type: 'SPORTS_DAY',
  customTypeLabel: null,
  isPublic: meet.data.isPublic === true,
  isPublished: true,
  startDate: meet.data.startDate ?? null,
  endDate: meet.data.endDate ?? null,
  location: meet.data.venue ?? null,
  coverImage: meet.data.coverImage ?? null,
  sportsMeetId: meet.id,
});

/**
 * Makes or refreshes the post of a published meet (answers its id), or removes the post of one that
 * is not published (answers null). Reactions, updates and boosting of a kept post stay.
 */
export function followMeet(storage: Storage, meet: StoredRecord, authorId: string | null): string | null {
  const linked = typeof meet.data.linkedPostId === 'string' ? livePost(storage, meet.data.linkedPostId) : null;
  if (meet.deleted || meet.data.isPublished !== true) {
    if (linked) storage.putRecord({ ...linked, deleted: true, updatedMs: storage.stamp() });
    return null;
  }
  const id = linked?.id ?? newId();
  storage.saveDocument(SOCIAL_POSTS, id, meet.schoolId!, {
    reactionCount: 0,
    isBoosted: false,
    updates: [],
    voteSessionIds: [],
    authorId,
    ...linked?.data,
    ...fromMeet(meet),
  });
  return id;
}
