/**
 * Learning content for the student app: facts, images, videos, books and modules (ordered sets of
 * the other kinds). Teachers write it and submit it; the administrator publishes it or sends it
 * back with a note. The stand-in keeps it on the server only: no device stores it.
 *
 * What a caller may set is the form's fields; ownership, the school, the review state, publishing
 * and the counts are the server's.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden } from '../../graphql/errors.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { tellTeacher } from './lessonNoteReview.js';
import { contentFields, type ContentInput } from './learningContentInput.js';
import {
  LEARNING_CONTENT,
  LEARNING_SUBJECTS,
  MAX_CONTENT_PAGE,
  contentOut,
  isMine,
  itemToChange,
  schoolContent,
  visibleTo,
  type Data,
} from './learningContentRecords.js';

const MAX_NOTE = 2000;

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
