/**
 * The values a post keeps of a create or update input. Only the keys sent are changed; type and
 * start date are fixed at creation (an update never carries them). A refusal is a RangeError with
 * the words the user sees (answered as BAD_USER_INPUT).
 */
import type { Storage } from '../../storage/db.js';
import { SOCIAL_POST_TYPE_KEYS } from './socialRecords.js';

export interface PostInput {
  title?: string | null;
  description?: string | null;
  type?: string | null;
  customTypeLabel?: string | null;
  isPublic?: boolean | null;
  startDate?: string | null;
  endDate?: string | null;
  startTime?: string | null;
  endTime?: string | null;
  location?: string | null;
  coverImage?: string | null;
  voteSessions?: string[] | null;
}

const TITLE_MAX = 150;
const DESCRIPTION_MAX = 5000;
const LABEL_MAX = 60;
const LOCATION_MAX = 200;
const CAPTION_MAX = 300;

const has = (input: object, key: string) => Object.prototype.hasOwnProperty.call(input, key);

function boundedText(value: unknown, max: number, what: string, required = false): string | null {
  const trimmed = typeof value === 'string' ? value.trim() : '';
  if (required && !trimmed) throw new RangeError(`Give the post's ${what}.`);
  if (trimmed.length > max) throw new RangeError(`The ${what} may be at most ${max} characters.`);
  return trimmed || null;
}

function timeOf(value: unknown, what: string): string | null {
  if (value == null || value === '') return null;
  const ms = typeof value === 'string' ? Date.parse(value) : NaN;
  if (!Number.isFinite(ms)) throw new RangeError(`The ${what} is not a date.`);
  return new Date(ms).toISOString();
}

function clockOf(value: unknown, what: string): string | null {
  if (value == null || value === '') return null;
  if (typeof value !== 'string' || !/^([01]\d|2[0-3]):[0-5]\d$/.test(value)) {
    throw new RangeError(`The ${what} must be a time such as 09:30.`);
  }
  return value;
}

/** A picture address the page can show: a web address or one of this server's paths, never script. */
export function pictureOf(value: unknown, what: string): string | null {
  if (value == null || value === '') return null;
  const link = typeof value === 'string' ? value.trim() : '';
  if (!/^(https?:\/\/|\/(?!\/))[^\s"'<>\\]+$/i.test(link) || link.length > 1000) {
    throw new RangeError(`The ${what} must be a picture address.`);
  }
  return link;
}

/** The school's live vote sessions among the ids, each once; another school's or a missing one is refused. */
function voteSessionIdsOf(storage: Storage, schoolId: string, ids: unknown): string[] {
  if (ids == null) return [];
  if (!Array.isArray(ids)) throw new RangeError('List the vote sessions by id.');
  return [...new Set(ids.map(String))].map((id) => {
    const session = storage.getRecord('vote_sessions', id);
    if (!session || session.deleted || session.schoolId !== schoolId) {
      throw new RangeError("That vote session isn't one of your school's.");
    }
    return id;
  });
}

/**
 * The stored fields of a post input. `current` is the post as stored (null when creating), so an
 * end date is checked against the start it keeps.
 */
export function postChanges(
  storage: Storage,
  schoolId: string,
  input: PostInput,
  current: Record<string, unknown> | null,
): Record<string, unknown> {
  const creating = current === null;
  const out: Record<string, unknown> = {};
  if (creating || has(input, 'title')) out.title = boundedText(input.title, TITLE_MAX, 'title', true);
  if (creating || has(input, 'description'))
    out.description = boundedText(input.description, DESCRIPTION_MAX, 'description', true);
  if (creating) {
    if (!(SOCIAL_POST_TYPE_KEYS as readonly string[]).includes(String(input.type))) {
      throw new RangeError('Choose the kind of occasion.');
    }
    out.type = input.type;
    out.startDate = timeOf(input.startDate, 'start date');
    if (!out.startDate) throw new RangeError('Choose the day the occasion starts.');
  }
  if (has(input, 'customTypeLabel'))
    out.customTypeLabel = boundedText(input.customTypeLabel, LABEL_MAX, 'custom label');
  if (has(input, 'isPublic') && input.isPublic != null) out.isPublic = input.isPublic === true;
  if (has(input, 'endDate')) {
    out.endDate = timeOf(input.endDate, 'end date');
    const start = String(out.startDate ?? current?.startDate ?? '');
    if (out.endDate && start && String(out.endDate) < start)
      throw new RangeError("The occasion can't end before it starts.");
  }
  if (has(input, 'startTime')) out.startTime = clockOf(input.startTime, 'start time');
  if (has(input, 'endTime')) out.endTime = clockOf(input.endTime, 'end time');
  if (has(input, 'location')) out.location = boundedText(input.location, LOCATION_MAX, 'location');
  if (has(input, 'coverImage')) out.coverImage = pictureOf(input.coverImage, 'cover photo');
  if (has(input, 'voteSessions')) out.voteSessionIds = voteSessionIdsOf(storage, schoolId, input.voteSessions);
  return out;
}

/** A photo update's picture and caption. */
export function updateOf(input: Record<string, unknown>): { media: string; caption: string | null } {
  const media = pictureOf(input.media, 'photo');
  if (!media) throw new RangeError('Choose a photo for the update.');
  return { media, caption: boundedText(input.caption, CAPTION_MAX, 'caption') };
}
