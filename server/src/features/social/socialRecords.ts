/**
 * The stored social posts (server-only `social_posts`, one record a post under its school) and how
 * they are answered. A post's status is worked out on every read from whether it is published and
 * the days of its occasion, so it moves from upcoming to live to ended without anyone saving it.
 */
import { storedDayKey } from '@qen/contract';
import type { SocialPostUpdate } from '../../graphql/generated/resolvers.js';
import type { Storage, StoredRecord } from '../../storage/db.js';

export const SOCIAL_POSTS = 'social_posts';
const VOTE_SESSIONS = 'vote_sessions';

export const SOCIAL_POST_TYPE_KEYS = [
  'SPORTS_DAY',
  'GRADUATION',
  'QUIZ_COMPETITION',
  'MILESTONE',
  'CULTURAL',
  'ACADEMIC_COMPETITION',
  'OTHER',
] as const;

export const POST_NOT_FOUND = 'That post does not exist any more, or you cannot open it.';

type Data = Record<string, unknown>;
const text = (value: unknown) => (typeof value === 'string' ? value : '');
const textOrNull = (value: unknown) => (typeof value === 'string' && value ? value : null);

/** DRAFT until published; then UPCOMING before its first day, LIVE through its last, ENDED after. */
export function postStatus(data: Data, nowMs: number): string {
  if (data.isPublished !== true) return 'DRAFT';
  const today = new Date(nowMs).toISOString().slice(0, 10);
  const start = storedDayKey(data.startDate);
  const end = storedDayKey(data.endDate) || start;
  if (start && today < start) return 'UPCOMING';
  if (end && today > end) return 'ENDED';
  return 'LIVE';
}

/** A live post by id, of any school; null when gone. */
export function livePost(storage: Storage, id: string): StoredRecord | null {
  const post = storage.getRecord(SOCIAL_POSTS, id);
  return post && !post.deleted ? post : null;
}

/** The school's live posts, newest occasion first. */
export function postsOfSchool(storage: Storage, schoolId: string): StoredRecord[] {
  return storage
    .listLive({ collection: SOCIAL_POSTS, schoolId, where: [], offset: 0, limit: 10_000 })
    .items.sort((a, b) => text(b.data.startDate).localeCompare(text(a.data.startDate)) || b.updatedMs - a.updatedMs);
}

/** Whether someone of `schoolId` may read the post: their school's own, or another's published public one. */
export const canRead = (post: StoredRecord, schoolId: string) =>
  post.schoolId === schoolId || (post.data.isPublished === true && post.data.isPublic === true);

/** The vote sessions attached to the post that still exist in its school. */
function voteSessionsOf(storage: Storage, post: StoredRecord) {
  const ids = Array.isArray(post.data.voteSessionIds) ? post.data.voteSessionIds : [];
  return ids.flatMap((id) => {
    const session = typeof id === 'string' ? storage.getRecord(VOTE_SESSIONS, id) : null;
    return session && !session.deleted && session.schoolId === post.schoolId
      ? [{ ...session.data, id: session.id }]
      : [];
  });
}

/** A picture this server stored is kept server-relative and answered as a full address. */
const pictureAt = (link: string | null, origin: string) => (link && link.startsWith('/') ? origin + link : link);

/**
 * The post's photo updates. One kept without its picture (another school's app may store such) has
 * nothing to show and is left out, rather than failing the whole post it belongs to.
 */
function updatesOf(data: Data, origin: string): SocialPostUpdate[] {
  const updates: unknown[] = Array.isArray(data.updates) ? data.updates : [];
  return updates.flatMap((entry) => {
    const update = entry && typeof entry === 'object' ? (entry as Data) : {};
    const media = pictureAt(textOrNull(update.media), origin);
    if (!media) return [];
    return [
      {
        id: text(update.id),
        media,
        caption: typeof update.caption === 'string' ? update.caption : null,
        postedAt: text(update.postedAt),
        statusAtPost: text(update.statusAtPost),
      },
    ];
  });
}

/** The post as every operation answers it; `origin` is this server's own address. */
export function postAnswer(storage: Storage, post: StoredRecord, nowMs: number, origin = '') {
  const d = post.data;
  const school = post.schoolId ? storage.getRecord('schools', post.schoolId) : null;
  const boostExpiresAt = textOrNull(d.boostExpiresAt);
  return {
    id: post.id,
    title: text(d.title),
    description: text(d.description),
    type: text(d.type) || 'OTHER',
    customTypeLabel: textOrNull(d.customTypeLabel),
    isPublic: d.isPublic === true,
    isPublished: d.isPublished === true,
    status: postStatus(d, nowMs),
    startDate: text(d.startDate),
    endDate: textOrNull(d.endDate),
    startTime: textOrNull(d.startTime),
    endTime: textOrNull(d.endTime),
    location: textOrNull(d.location),
    coverImage: pictureAt(textOrNull(d.coverImage), origin),
    reactionCount: typeof d.reactionCount === 'number' ? d.reactionCount : 0,
    // A boost runs out by itself.
    isBoosted: d.isBoosted === true && (!boostExpiresAt || Date.parse(boostExpiresAt) > nowMs),
    boostedAt: textOrNull(d.boostedAt),
    boostExpiresAt,
    updates: updatesOf(d, origin),
    voteSessions: voteSessionsOf(storage, post),
    school: { id: post.schoolId ?? '', name: textOrNull(school?.data.name) },
    createdAt: text(d.createdAt),
    updatedAt: text(d.updatedAt),
    sportsMeet: textOrNull(d.sportsMeetId) ? { id: text(d.sportsMeetId) } : null,
  };
}
