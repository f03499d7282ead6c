/**
 * Learning content for the student app: facts, images, videos, books and modules (ordered sets of
 * the other kinds). Teachers write it and submit it; the administrator publishes it or sends it
 * back with a note. The stand-in keeps it on the server only: no device stores it.
 *
 * What a caller may set is the form's fields; ownership, the school, the review state, publishing
 * and the counts are the server's.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { tellTeacher } from './lessonNoteReview.js';
import { liveRecord, personName } from './teachingRecords.js';

export const LEARNING_CONTENT = 'learning_content';
export const CONTENT_TYPES = ['FACT', 'IMAGE', 'VIDEO', 'BOOK', 'MODULE'] as const;
export const READING_LEVELS = ['Beginner', 'Intermediate', 'Advanced'];
/** The most items a module holds. */
export const MAX_MODULE_ITEMS = 50;
export const MAX_CONTENT_PAGE = 50;
const MAX_TITLE = 200;
const MAX_TEXT = 200;
const MAX_BODY = 200_000;
const MAX_LINK = 2000;
const MAX_TAGS = 30;
const MAX_TAG = 60;
const MAX_NOTE = 2000;
const TOP_GRADE = 12;

/** The subjects content is filed under: the same keys in every school, since students of any school read it. */
export const LEARNING_SUBJECTS: ReadonlyArray<{ key: string; label: string }> = [
  { key: 'mathematics', label: 'Mathematics' },
  { key: 'english', label: 'English Language' },
  { key: 'science', label: 'Science' },
  { key: 'social_studies', label: 'Social Studies' },
  { key: 'history', label: 'History' },
  { key: 'geography', label: 'Geography' },
  { key: 'civic_education', label: 'Civic Education' },
  { key: 'computing', label: 'Computing' },
  { key: 'arts', label: 'Creative Arts' },
  { key: 'music', label: 'Music' },
  { key: 'health', label: 'Health and Physical Education' },
  { key: 'languages', label: 'Other Languages' },
  { key: 'general', label: 'General Knowledge' },
];

export const learningContentTypeDefs = `
type LearningContentItemRef { id: ID!, type: String!, title: String!, isPublished: Boolean! }
type LearningContent {
  id: ID!
  type: String!
  title: String!
  author: String
  category: String
  body: String
  mediaUrl: String
  bookAssetUrl: String
  duration: String
  pages: Int
  ageRangeMin: Int
  ageRangeMax: Int
  classLevels: [Int!]
  readingLevel: String
  tags: [String!]!
  isPublished: Boolean!
  viewCount: Int!
  likeCount: Int!
  averageRating: Float
  createdAt: String
  authorName: String
  isMine: Boolean!
  gradeFrom: Int
  gradeTo: Int
  itemCount: Int!
  items: [LearningContentItemRef!]!
  reviewStatus: String
  reviewNote: String
  submittedAt: String
}
type LearningContentPage { items: [LearningContent!]!, nextCursor: String, hasMore: Boolean! }
type LearningContentDeleteResult { success: Boolean!, message: String }
type LearningSubject { key: String!, label: String! }
enum LearningContentListFilter { MINE ALL PENDING_REVIEW MODULE_ITEMS }
input LearningContentInput {
  type: String!
  title: String!
  author: String
  category: String
  body: String
  mediaUrl: String
  bookAssetUrl: String
  duration: String
  pages: Int
  readingLevel: String
  gradeFrom: Int
  gradeTo: Int
  tags: [String!]
  items: [ID!]
}
extend type Query {
  myLearningContent(cursor: String, limit: Int, filter: LearningContentListFilter, search: String): LearningContentPage!
  learningSubjects: [LearningSubject!]!
}
extend type Mutation {
  createLearningContent(input: LearningContentInput!): LearningContent!
  updateLearningContent(id: ID!, input: LearningContentInput!): LearningContent!
  deleteLearningContent(id: ID!): LearningContentDeleteResult!
  setLearningContentPublished(id: ID!, isPublished: Boolean!): LearningContent!
  submitLearningContent(id: ID!): LearningContent!
  rejectLearningContent(id: ID!, note: String!): LearningContent!
}
`;

type Data = Record<string, unknown>;

const isMine = (identity: Identity, data: Data) => data.ownerId === identity.userId;
const text = (value: unknown) => (typeof value === 'string' ? value : null);
const int = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? Math.trunc(value) : null);

/** Who may see an item: the administrator every item of the school, a teacher their own and what is published. */
const visibleTo = (identity: Identity, data: Data) =>
  identity.role === 'admin' || isMine(identity, data) || data.isPublished === true;

function schoolContent(ctx: Context, identity: Identity): StoredRecord[] {
  return ctx.services.storage.listLive({
    collection: LEARNING_CONTENT,
    schoolId: identity.schoolId,
    where: [],
    offset: 0,
    limit: 100_000,
  }).items;
}

/** The item of this id the caller may see, else NOT_FOUND. */
function visibleItem(ctx: Context, identity: Identity, id: string): StoredRecord {
  const item = liveRecord(ctx.services.storage, LEARNING_CONTENT, identity.schoolId, id);
  if (!item || !visibleTo(identity, item.data)) throw notFound('This content is not in your library.');
  return item;
}

/** The item for a change: any of the school's for the administrator, a teacher's own only. */
function itemToChange(ctx: Context, identity: Identity, id: string): StoredRecord {
  const item = visibleItem(ctx, identity, id);
  if (identity.role !== 'admin' && !isMine(identity, item.data)) {
    throw forbidden('You can change only the content you wrote.');
  }
  return item;
}

/** The name a card shows for an item's writer. */
function ownerName(ctx: Context, identity: Identity, data: Data): string | null {
  if (data.ownerModel === 'School') return 'School admin';
  const teacher = liveRecord(ctx.services.storage, 'teachers', identity.schoolId, String(data.ownerId ?? ''));
  return teacher ? personName(teacher) || null : null;
}

/** An item as the screens read it, its module items in order (those gone or hidden left out). */
function contentOut(ctx: Context, identity: Identity, item: StoredRecord) {
  const d = item.data;
  const ids = Array.isArray(d.items) ? (d.items as unknown[]).filter((id): id is string => typeof id === 'string') : [];
  const items = ids
    .map((id) => liveRecord(ctx.services.storage, LEARNING_CONTENT, identity.schoolId, id))
    .filter((it): it is StoredRecord => it !== null && visibleTo(identity, it.data))
    .map((it) => ({
      id: it.id,
      type: String(it.data.type),
      title: String(it.data.title ?? ''),
      isPublished: it.data.isPublished === true,
    }));
  return {
    id: item.id,
    type: String(d.type),
    title: String(d.title ?? ''),
    author: text(d.author),
    category: text(d.category),
    body: text(d.body),
    mediaUrl: text(d.mediaUrl),
    bookAssetUrl: text(d.bookAssetUrl),
    duration: text(d.duration),
    pages: int(d.pages),
    ageRangeMin: int(d.ageRangeMin),
    ageRangeMax: int(d.ageRangeMax),
    classLevels: Array.isArray(d.classLevels) ? d.classLevels : null,
    readingLevel: text(d.readingLevel),
    tags: Array.isArray(d.tags) ? d.tags.filter((t) => typeof t === 'string') : [],
    isPublished: d.isPublished === true,
    viewCount: int(d.viewCount) ?? 0,
    likeCount: int(d.likeCount) ?? 0,
    averageRating: typeof d.averageRating === 'number' ? d.averageRating : null,
    createdAt: text(d.createdAt),
    authorName: ownerName(ctx, identity, d),
    isMine: isMine(identity, d),
    gradeFrom: int(d.gradeFrom),
    gradeTo: int(d.gradeTo),
    itemCount: items.length,
    items,
    reviewStatus: text(d.reviewStatus),
    reviewNote: text(d.reviewNote),
    submittedAt: text(d.submittedAt),
  };
}

interface ContentInput {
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
function contentFields(ctx: Context, identity: Identity, input: ContentInput, selfId: string | null): Data {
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

function save(ctx: Context, identity: Identity, data: Data, id?: string) {
  const saved = saveDocument(ctx.services, { collection: LEARNING_CONTENT, schoolId: identity.schoolId, id, data });
  return contentOut(ctx, identity, saved);
}

const FILTERS = ['MINE', 'ALL', 'PENDING_REVIEW', 'MODULE_ITEMS'];

/** Whether an item belongs in the list of a filter, for this caller. */
function inFilter(identity: Identity, data: Data, filter: string): boolean {
  if (!visibleTo(identity, data)) return false;
  switch (filter) {
    case 'MINE':
      return isMine(identity, data);
    case 'PENDING_REVIEW':
      return data.reviewStatus === 'PENDING' && data.isPublished !== true;
    case 'MODULE_ITEMS':
      return data.type !== 'MODULE';
    default:
      return true;
  }
}

/**
 * A page of content, newest first. `cursor` is the position the previous page ended at. A teacher
 * reads their own items and what is published; the administrator every item of the school.
 */
function myLearningContent(
  _: unknown,
  args: { cursor?: string | null; limit?: number | null; filter?: string | null; search?: string | null },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const filter = args.filter ?? (identity.role === 'teacher' ? 'MINE' : 'ALL');
  if (!FILTERS.includes(filter)) throw badInput('Unknown list filter.');
  const limit = Math.min(Math.max(Math.trunc(Number(args.limit ?? 20)) || 20, 1), MAX_CONTENT_PAGE);
  const start = args.cursor ? Number(args.cursor) : 0;
  if (!Number.isInteger(start) || start < 0) throw badInput('This list position is not one the server gave.');
  const search = (args.search ?? '').trim().toLowerCase();
  const has = (value: unknown) => typeof value === 'string' && value.toLowerCase().includes(search);
  const matching = schoolContent(ctx, identity)
    .filter((item) => inFilter(identity, item.data, filter))
    .filter(
      (item) =>
        !search ||
        has(item.data.title) ||
        has(item.data.body) ||
        (Array.isArray(item.data.tags) && item.data.tags.some(has)),
    )
    .sort(
      (a, b) =>
        String(b.data.createdAt ?? '').localeCompare(String(a.data.createdAt ?? '')) || a.id.localeCompare(b.id),
    );
  const end = start + limit;
  return {
    items: matching.slice(start, end).map((item) => contentOut(ctx, identity, item)),
    nextCursor: end < matching.length ? String(end) : null,
    hasMore: end < matching.length,
  };
}

/** A new item, a draft of its writer. */
function createLearningContent(_: unknown, { input }: { input: ContentInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  return save(ctx, identity, {
    ...contentFields(ctx, identity, input, null),
    ownerId: identity.userId,
    ownerModel: identity.role === 'admin' ? 'School' : 'Teacher',
    isPublished: false,
    reviewStatus: 'DRAFT',
    reviewNote: null,
    viewCount: 0,
    likeCount: 0,
    averageRating: null,
  });
}

/**
 * Saves the form's fields of an item. A teacher's edit of a published item takes it down and puts
 * it back in the administrator's queue, since what students see must have been approved.
 */
function updateLearningContent(_: unknown, { id, input }: { id: string; input: ContentInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const item = itemToChange(ctx, identity, id);
  const fields = contentFields(ctx, identity, input, item.id);
  const resubmitted =
    identity.role === 'teacher' && item.data.isPublished === true
      ? {
          isPublished: false,
          reviewStatus: 'PENDING',
          reviewNote: null,
          submittedAt: iso(ctx.services.storage.stamp()),
        }
      : {};
  return save(ctx, identity, { ...item.data, ...fields, ...resubmitted }, item.id);
}

function deleteLearningContent(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const item = itemToChange(ctx, identity, id);
  const { storage } = ctx.services;
  storage.putRecord({ ...item, deleted: true, updatedMs: storage.stamp() });
  return { success: true, message: 'Content deleted.' };
}

/** Publishes or takes down an item: the administrator any item; a teacher may only take down their own. */
function setLearningContentPublished(
  _: unknown,
  { id, isPublished }: { id: string; isPublished: boolean },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  if (identity.role === 'teacher' && isPublished) throw forbidden('Only the admin publishes content.');
  const item = itemToChange(ctx, identity, id);
  const decided = isPublished
    ? { isPublished: true, reviewStatus: 'APPROVED', reviewNote: null, publishedAt: iso(ctx.services.storage.stamp()) }
    : { isPublished: false, reviewStatus: 'DRAFT' };
  return save(ctx, identity, { ...item.data, ...decided }, item.id);
}

/** A teacher's own unpublished item, sent for approval. */
function submitLearningContent(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher']);
  const item = itemToChange(ctx, identity, id);
  if (item.data.isPublished === true) throw badInput('This content is published already.');
  if (item.data.reviewStatus === 'PENDING') throw badInput('This content is waiting for approval already.');
  return save(
    ctx,
    identity,
    { ...item.data, reviewStatus: 'PENDING', submittedAt: iso(ctx.services.storage.stamp()) },
    item.id,
  );
}

/** Sends a waiting item back to its writer with a note, who is told of it. */
function rejectLearningContent(_: unknown, { id, note }: { id: string; note: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const reason = String(note ?? '').trim();
  if (!reason) throw badInput('Tell the author what to change.');
  if (reason.length > MAX_NOTE) throw badInput(`Keep the note to ${MAX_NOTE} characters.`);
  const item = itemToChange(ctx, identity, id);
  if (item.data.isPublished === true || item.data.reviewStatus !== 'PENDING') {
    throw badInput('Only content waiting for approval can be sent back.');
  }
  const answer = save(ctx, identity, { ...item.data, reviewStatus: 'REJECTED', reviewNote: reason }, item.id);
  if (item.data.ownerModel === 'Teacher' && typeof item.data.ownerId === 'string') {
    tellTeacher(ctx, identity, item.data.ownerId, {
      title: 'Learning content sent back',
      message: `"${answer.title}": ${reason}`,
      entity: { model: 'LearningContent', id: item.id },
    });
  }
  return answer;
}

function learningSubjects(_: unknown, __: unknown, ctx: Context) {
  requireIdentity(ctx, ['admin', 'teacher']);
  return LEARNING_SUBJECTS;
}

export const learningContentResolvers = {
  Query: { myLearningContent, learningSubjects },
  Mutation: {
    createLearningContent,
    updateLearningContent,
    deleteLearningContent,
    setLearningContentPublished,
    submitLearningContent,
    rejectLearningContent,
  },
};
