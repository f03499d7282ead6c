/** The checks of the learning-content form: the only fields a caller sets. */
import type { Context, Identity } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import {
  CONTENT_TYPES,
  LEARNING_CONTENT,
  MAX_MODULE_ITEMS,
  READING_LEVELS,
  visibleTo,
  type Data,
} from './learningContentRecords.js';
import { liveRecord } from './teachingRecords.js';

const MAX_TITLE = 200;
const MAX_TEXT = 200;
const MAX_BODY = 200_000;
const MAX_LINK = 2000;
const MAX_TAGS = 30;
const MAX_TAG = 60;
const TOP_GRADE = 12;

export interface ContentInput {
  type: string;
  title: string;
  author?: string | null;
  category?: string | null;
  body?: string | null;
  mediaUrl?: string | null;
  bookAssetUrl?: string | null;
  duration?: string | null;
  pages?: number | null;
  readingLevel?: string | null;
  gradeFrom?: number | null;
  gradeTo?: number | null;
  tags?: string[] | null;
  items?: string[] | null;
}

/** Optional text trimmed, null when empty; refused over `max` characters. */
function optionalText(value: unknown, label: string, max = MAX_TEXT): string | null {
  if (value == null) return null;
  const trimmed = String(value).trim();
  if (trimmed.length > max) throw badInput(`${label} may hold at most ${max} characters.`);
  return trimmed || null;
}

/** A link to show or play: only a web address (http or https), so no script or local file rides in. */
function linkOrNull(value: unknown, label: string): string | null {
  const link = optionalText(value, label, MAX_LINK);
  if (!link) return null;
  let url: URL;
  try {
    url = new URL(link);
  } catch {
    throw badInput(`${label} must be a web address.`);
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') throw badInput(`${label} must be a web address.`);
  return link;
}

function gradeOrNull(value: unknown, label: string): number | null {
  if (value == null) return null;
  if (!Number.isInteger(value) || (value as number) < 0 || (value as number) > TOP_GRADE) {
    throw badInput(`${label} must be a grade from 0 to ${TOP_GRADE}.`);
  }
  return value as number;
}

/**
 * A module's items checked: at most `MAX_MODULE_ITEMS`, no repeats, never the module itself nor
 * another module, and only items the caller may see.
 */
function moduleItems(ctx: Context, identity: Identity, ids: unknown, selfId: string | null): string[] {
  const list = Array.isArray(ids) ? ids.map(String) : [];
  if (list.length === 0) throw badInput('Add at least one item to the module.');
  if (list.length > MAX_MODULE_ITEMS) throw badInput(`A module holds at most ${MAX_MODULE_ITEMS} items.`);
  if (new Set(list).size !== list.length) throw badInput('An item is in the module twice.');
  if (selfId && list.includes(selfId)) throw badInput('A module cannot contain itself.');
  for (const id of list) {
    const item = liveRecord(ctx.services.storage, LEARNING_CONTENT, identity.schoolId, id);
    if (!item || !visibleTo(identity, item.data)) throw badInput('An item of the module is not in your library.');
    if (item.data.type === 'MODULE') throw badInput('A module holds books, videos, pictures and facts, not modules.');
  }
  return list;
}

/** The form's fields, checked; the only fields a caller sets. */
export function contentFields(ctx: Context, identity: Identity, input: ContentInput, selfId: string | null): Data {
  const type = String(input.type ?? '');
  if (!(CONTENT_TYPES as readonly string[]).includes(type)) throw badInput('Pick a type of content.');
  const title = String(input.title ?? '').trim();
  if (!title) throw badInput('Give the content a title.');
  if (title.length > MAX_TITLE) throw badInput(`A title may hold at most ${MAX_TITLE} characters.`);
  const gradeFrom = gradeOrNull(input.gradeFrom, 'From grade');
  const gradeTo = gradeOrNull(input.gradeTo, 'To grade');
  if (gradeFrom !== null && gradeTo !== null && gradeFrom > gradeTo) {
    throw badInput("'From grade' must not be above 'To grade'.");
  }
  const readingLevel = optionalText(input.readingLevel, 'The reading level');
  if (readingLevel && !READING_LEVELS.includes(readingLevel)) throw badInput('Pick a reading level from the list.');
  const pages = input.pages == null ? null : Number(input.pages);
  if (pages !== null && (!Number.isInteger(pages) || pages < 0)) throw badInput('Pages must be a whole number.');
  const tags = (input.tags ?? []).map((tag) => String(tag).trim()).filter(Boolean);
  if (tags.length > MAX_TAGS) throw badInput(`Use at most ${MAX_TAGS} tags.`);
  if (tags.some((tag) => tag.length > MAX_TAG)) throw badInput(`A tag may hold at most ${MAX_TAG} characters.`);
  return {
    type,
    title,
    author: optionalText(input.author, 'The author'),
    category: optionalText(input.category, 'The subject'),
    body: optionalText(input.body, 'The text', MAX_BODY),
    mediaUrl: linkOrNull(input.mediaUrl, 'The picture or media link'),
    bookAssetUrl: linkOrNull(input.bookAssetUrl, "The book's file link"),
    duration: optionalText(input.duration, 'The duration'),
    pages,
    readingLevel,
    gradeFrom,
    gradeTo,
    tags,
    items: type === 'MODULE' ? moduleItems(ctx, identity, input.items, selfId) : [],
  };
}
