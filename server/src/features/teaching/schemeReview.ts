/**
 * The administrator's side of schemes of work: the lists (schemes by status, weeks by scheme or in
 * conflict), approval of one or many signed-off schemes, sending one week back for revision, and
 * settling a week that two teachers changed from the same version. Every operation is the
 * administrator's; the teachers are told of approvals and revision requests.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { SCHEME_WEEKS, SCHEMES } from '../exams/index.js';
import { topicRef } from './curriculumTopics.js';
import { requireSelf, SCHOOL_MODEL, tellTeacher } from './lessonNoteReview.js';
import { schemeOut, weekOut, weeksOfScheme } from './schemeRecords.js';
import { topicsById } from './schemeWeeks.js';
import { CURRICULUM_TOPICS, liveRecord, MAX_OBJECTIVE_CHARS, refOf } from './teachingRecords.js';

type Data = Record<string, unknown>;

/** The most schemes or weeks one list answers. */
export const MAX_SCHEME_PAGE = 100;
/** The most schemes one bulk approval takes. */
export const MAX_BULK_APPROVALS = 100;

const VERSION_KEYS = ['FIRST', 'SECOND'] as const;
type VersionKey = (typeof VERSION_KEYS)[number];
const MERGE_FIELDS = ['topic', 'topics', 'objective', 'activities', 'resources', 'status'] as const;
const WEEK_STATUSES = ['EMPTY', 'DRAFT', 'COMPLETE'];

export const schemeReviewTypeDefs = `
type SchemeOfWorkPageResult { total: Int!, page: Int!, limit: Int!, hasMore: Boolean!, items: [SchemeOfWork!]! }
type SchemeOfWorkWeekPageResult {
  total: Int!
  page: Int!
  limit: Int!
  hasMore: Boolean!
  items: [SchemeOfWorkWeek!]!
}
input SchemeOfWorkQueryInput { status: String, limit: Int, page: Int }
input SchemeOfWorkWeekQueryInput { schemeOfWork: ID, syncStatus: String, limit: Int, page: Int }
type ApprovedSchemeOfWork { id: ID!, status: String!, displayName: String }
type FailedSchemeOfWork { id: ID!, reason: String! }
type ApproveSchemesOfWorkResult { approved: [ApprovedSchemeOfWork!]!, failed: [FailedSchemeOfWork!]! }
input RequestSchemeOfWorkRevisionInput { id: ID!, week: Int!, comment: String! }
input ResolveSchemeOfWorkWeekConflictInput {
  id: ID!
  "FIRST (version A) or SECOND (version B)."
  choice: String!
  "Fields taken from the other version: keys among topic, topics, objective, activities, resources, status."
  fieldChoices: JSON
  resolvedById: ID!
  resolvedByModel: String!
}
extend type Query {
  schemeOfWorks(input: SchemeOfWorkQueryInput!): SchemeOfWorkPageResult!
  schemeOfWorkWeeks(input: SchemeOfWorkWeekQueryInput!): SchemeOfWorkWeekPageResult!
}
extend type Mutation {
  approveSchemeOfWork(id: ID!): SchemeOfWork
  approveSchemesOfWork(ids: [ID!]!): ApproveSchemesOfWorkResult!
  requestSchemeOfWorkRevision(input: RequestSchemeOfWorkRevisionInput!): SchemeOfWork
  resolveSchemeOfWorkWeekConflict(input: ResolveSchemeOfWorkWeekConflictInput!): SchemeOfWorkWeek
}
`;

const list = <T = Data>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

interface Paging {
  limit?: number | null;
  page?: number | null;
}

/** The limit and page of a list input, within bounds. */
function paging(input: Paging) {
  const limit = Math.min(Math.max(Math.trunc(Number(input.limit ?? 50)) || 50, 1), MAX_SCHEME_PAGE);
  const page = Math.max(Math.trunc(Number(input.page ?? 1)) || 1, 1);
  return { limit, page };
}

function pageOf<T>(all: T[], input: Paging) {
  const { limit, page } = paging(input);
  return {
    total: all.length,
    page,
    limit,
    hasMore: page * limit < all.length,
    items: all.slice((page - 1) * limit, page * limit),
  };
}

const allOf = (storage: Storage, collection: string, schoolId: string) =>
  storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 100_000 }).items;

/** The school's schemes, of one status when asked, most recently changed first. */
function schemeOfWorks(_: unknown, { input }: { input: Paging & { status?: string | null } }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const schemes = allOf(storage, SCHEMES, identity.schoolId)
    .filter((s) => !input.status || String(s.data.status ?? 'DRAFT') === input.status)
    .sort((a, b) => b.updatedMs - a.updatedMs);
  const page = pageOf(schemes, input);
  return { ...page, items: page.items.map((s) => schemeOut(storage, s)) };
}

/** The weeks of one scheme in week order, or the school's weeks of one sync status (the conflict list). */
function schemeOfWorkWeeks(
  _: unknown,
  { input }: { input: Paging & { schemeOfWork?: string | null; syncStatus?: string | null } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  if (!input.schemeOfWork && !input.syncStatus) throw badInput('Name a scheme of work or a sync status.');
  const weeks = input.schemeOfWork
    ? weeksOfScheme(storage, identity.schoolId, input.schemeOfWork)
    : allOf(storage, SCHEME_WEEKS, identity.schoolId).sort((a, b) => b.updatedMs - a.updatedMs);
  const matching = weeks.filter((w) => !input.syncStatus || String(w.data.syncStatus ?? 'SYNCED') === input.syncStatus);
  const page = pageOf(matching, input);
  return { ...page, items: page.items.map(weekOut) };
}

function schemeOfSchool(storage: Storage, identity: Identity, id: string): StoredRecord {
  const scheme = liveRecord(storage, SCHEMES, identity.schoolId, id);
  if (!scheme) throw notFound('No scheme of work of your school has that id.');
  return scheme;
}

/**
 * Stores the scheme with the changes, then tells every co-author the title and the message made
 * from the stored scheme's name.
 */
function saveAndTell(
  ctx: Context,
  identity: Identity,
  scheme: StoredRecord,
  changes: Data,
  title: string,
  message: (name: string) => string,
): StoredRecord {
  const saved = saveDocument(ctx.services, {
    collection: SCHEMES,
    schoolId: identity.schoolId,
    id: scheme.id,
    data: { ...scheme.data, ...changes },
  });
  const name = String(saved.data.displayName ?? '') || 'your scheme of work';
  for (const author of list<Data>(saved.data.coAuthors)) {
    const teacherId = refOf(author, 'teacher');
    const entity = { model: 'SchemeOfWork', id: scheme.id };
    if (teacherId) tellTeacher(ctx, identity, teacherId, { title, message: message(name), entity });
  }
  return saved;
}

/** Why the scheme cannot be approved now, or null. */
function approvalProblem(storage: Storage, scheme: StoredRecord): string | null {
  const status = String(scheme.data.status ?? 'DRAFT');
  if (status === 'APPROVED') return 'This scheme of work is already approved.';
  if (status !== 'PENDING_ADMIN_APPROVAL') return 'This scheme of work has not been signed off by its co-authors yet.';
  const conflicts = schemeOut(storage, scheme).openConflictCount;
  if (conflicts > 0) {
    return `Resolve ${conflicts} week ${conflicts === 1 ? 'conflict' : 'conflicts'} before approving this scheme of work.`;
  }
  return null;
}

/**
 * Brings the topics the teachers added for the scheme's weeks into the library as approved, and
 * marks them so in the weeks that name them.
 */
function approveNewTopics(ctx: Context, identity: Identity, scheme: StoredRecord, at: string) {
  const { storage } = ctx.services;
  const approvedBy = { id: identity.userId, model: SCHOOL_MODEL };
  const approved = new Set<string>();
  for (const week of weeksOfScheme(storage, identity.schoolId, scheme.id)) {
    const topics = list<Data>(week.data.topics);
    let changed = false;
    const updated = topics.map((entry) => {
      const ref = (entry?.topic ?? null) as Data | null;
      if (!ref || ref.status !== 'PENDING_REVIEW') return entry;
      const id = String(ref.id);
      const topic = liveRecord(storage, CURRICULUM_TOPICS, identity.schoolId, id);
      if (topic && topic.data.status === 'PENDING_REVIEW' && !approved.has(id)) {
        approved.add(id);
        saveDocument(ctx.services, {
          collection: CURRICULUM_TOPICS,
          schoolId: identity.schoolId,
          id,
          data: { ...topic.data, status: 'APPROVED', approvedBy, approvedAt: at },
        });
      }
      if (topic && topic.data.status === 'REJECTED') return entry;
      changed = true;
      return { ...entry, topic: { ...ref, status: 'APPROVED' } };
    });
    if (changed) {
      saveDocument(ctx.services, {
        collection: SCHEME_WEEKS,
        schoolId: identity.schoolId,
        id: week.id,
        data: { ...week.data, topics: updated },
      });
    }
  }
}

/** Approves one scheme after `approvalProblem` found none; answers it as stored. */
function approve(ctx: Context, identity: Identity, scheme: StoredRecord): StoredRecord {
  const at = iso(ctx.services.storage.stamp());
  approveNewTopics(ctx, identity, scheme, at);
  return saveAndTell(
    ctx,
    identity,
    scheme,
    { status: 'APPROVED', approvedBy: { id: identity.userId, model: SCHOOL_MODEL }, approvedAt: at },
    'Scheme of work approved',
    (name) => `${name} was approved. Its new topics are in the curriculum library.`,
  );
}

/** Approves a signed-off scheme; refused while it has week conflicts or is not waiting for approval. */
function approveSchemeOfWork(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const scheme = schemeOfSchool(storage, identity, id);
  const problem = approvalProblem(storage, scheme);
  if (problem) throw badInput(problem);
  return schemeOut(storage, approve(ctx, identity, scheme));
}

/** Approves each scheme it can; the others come back among `failed` with the reason. */
function approveSchemesOfWork(_: unknown, { ids }: { ids: string[] }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const wanted = [...new Set(ids)];
  if (wanted.length > MAX_BULK_APPROVALS) throw badInput(`Approve at most ${MAX_BULK_APPROVALS} schemes at once.`);
  const approved: Array<{ id: string; status: string; displayName: string | null }> = [];
  const failed: Array<{ id: string; reason: string }> = [];
  for (const id of wanted) {
    const scheme = liveRecord(storage, SCHEMES, identity.schoolId, id);
    const problem = scheme ? approvalProblem(storage, scheme) : 'No scheme of work of your school has that id.';
    if (problem || !scheme) {
      failed.push({ id, reason: problem ?? 'Not found.' });
      continue;
    }
    const saved = approve(ctx, identity, scheme);
    approved.push({ id, status: 'APPROVED', displayName: String(saved.data.displayName ?? '') || null });
  }
  return { approved, failed };
}

/**
 * Sends one week of a scheme waiting for approval back to its co-authors: a revision note for the
 * week, every sign-off reset, and the scheme REVISION_REQUESTED, so only that week opens again.
 */
function requestSchemeOfWorkRevision(
  _: unknown,
  { input }: { input: { id: string; week: number; comment: string } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const scheme = schemeOfSchool(storage, identity, input.id);
  const total = schemeOut(storage, scheme).totalWeeks;
  const week = Number(input.week);
  if (!Number.isInteger(week) || week < 1 || week > total) {
    throw badInput(`The week must be a whole number from 1 to ${total}.`);
  }
  const comment = typeof input.comment === 'string' ? input.comment.trim() : '';
  if (!comment) throw badInput('Say what needs to change in this week.');
  if (comment.length > MAX_OBJECTIVE_CHARS) throw badInput(`Keep the comment to ${MAX_OBJECTIVE_CHARS} characters.`);
  if (scheme.data.status !== 'PENDING_ADMIN_APPROVAL') {
    throw badInput('Only a scheme of work waiting for approval can be sent back.');
  }
  const at = iso(storage.stamp());
  const note = {
    id: newId(),
    week,
    comment,
    requestedBy: { id: identity.userId, model: SCHOOL_MODEL },
    requestedAt: at,
    resolved: false,
  };
  const saved = saveAndTell(
    ctx,
    identity,
    scheme,
    {
      status: 'REVISION_REQUESTED',
      revisionNotes: [...list(scheme.data.revisionNotes), note],
      coAuthors: list<Data>(scheme.data.coAuthors).map((a) => ({ ...a, signedOff: false, signedOffAt: null })),
    },
    'Scheme of work sent back',
    (name) => `Week ${week} of ${name} needs changes: ${comment}`,
  );
  return schemeOut(storage, saved);
}

interface ResolveInput {
  id: string;
  choice: string;
  fieldChoices?: unknown;
  resolvedById: string;
  resolvedByModel: string;
}

/** The field choices as sent, checked: known keys, each FIRST or SECOND; a topics choice covers both keys. */
export function fieldChoicesOf(value: unknown): Partial<Record<(typeof MERGE_FIELDS)[number], VersionKey>> {
  if (value == null) return {};
  if (typeof value !== 'object' || Array.isArray(value)) throw badInput('The field choices must be an object.');
  const out: Partial<Record<(typeof MERGE_FIELDS)[number], VersionKey>> = {};
  for (const [key, side] of Object.entries(value as Data)) {
    if (!(MERGE_FIELDS as readonly string[]).includes(key)) throw badInput(`"${key}" is not a field of a week.`);
    if (!(VERSION_KEYS as readonly unknown[]).includes(side)) throw badInput('Each field choice is FIRST or SECOND.');
    out[key as (typeof MERGE_FIELDS)[number]] = side as VersionKey;
  }
  const topicSide = out.topics ?? out.topic;
  if (topicSide) {
    out.topic = topicSide;
    out.topics = topicSide;
  }
  return out;
}

/** A version's topics in the week's stored form: each topic read back from the library where it is there. */
function storedTopics(storage: Storage, schoolId: string, week: Data, version: Data): Data[] {
  const known = topicsById(week);
  const entries = list<Data>(version.topics).filter((t) => t?.topic);
  const fromTopic = version.topic ? [{ strand: null, topic: version.topic }] : [];
  return (entries.length ? entries : fromTopic).map((entry) => {
    const ref = entry.topic as Data;
    const id = String(ref.id);
    const topic = liveRecord(storage, CURRICULUM_TOPICS, schoolId, id);
    return {
      strand: entry.strand ?? null,
      topic: topic
        ? topicRef(topic)
        : (known.get(id) ?? { id, title: ref.title ?? null, objective: null, status: 'APPROVED' }),
    };
  });
}

/**
 * Settles a week in conflict: version A (FIRST) or B (SECOND) as the base, each field of
 * `fieldChoices` taken from the version it names. The week leaves CONFLICT at a new version.
 */
function resolveSchemeOfWorkWeekConflict(_: unknown, { input }: { input: ResolveInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  requireSelf(identity, input.resolvedById, input.resolvedByModel);
  const { storage } = ctx.services;
  if (!(VERSION_KEYS as readonly string[]).includes(input.choice)) throw badInput('Choose FIRST or SECOND.');
  const choices = fieldChoicesOf(input.fieldChoices);
  const week = liveRecord(storage, SCHEME_WEEKS, identity.schoolId, input.id);
  if (!week) throw notFound('No scheme-of-work week of your school has that id.');
  if (week.data.syncStatus !== 'CONFLICT') throw badInput('This week has no conflict to resolve.');
  const versions = list<Data>(week.data.conflictVersions);
  if (versions.length !== 2) {
    throw badInput(`This week holds ${versions.length} stored versions instead of two, so it cannot be merged.`);
  }
  const side = (field: (typeof MERGE_FIELDS)[number]) =>
    versions[VERSION_KEYS.indexOf(choices[field] ?? (input.choice as VersionKey))];
  const status = String(side('status').status ?? 'EMPTY');
  const topics = storedTopics(storage, identity.schoolId, week.data, side('topics'));
  const at = iso(storage.stamp());
  const saved = saveDocument(ctx.services, {
    collection: SCHEME_WEEKS,
    schoolId: identity.schoolId,
    id: week.id,
    data: {
      ...week.data,
      topics,
      objective: side('objective').objective ?? null,
      activities: side('activities').activities ?? null,
      resources: list(side('resources').resources),
      status: WEEK_STATUSES.includes(status) ? (status === 'EMPTY' && topics.length ? 'DRAFT' : status) : 'DRAFT',
      syncStatus: 'SYNCED',
      conflictVersions: [],
      lockedBy: null,
      lockedAt: null,
      resolvedBy: { id: identity.userId, model: SCHOOL_MODEL },
      resolvedAt: at,
    },
  });
  return weekOut(saved);
}

export const schemeReviewResolvers = {
  Query: { schemeOfWorks, schemeOfWorkWeeks },
  Mutation: {
    approveSchemeOfWork,
    approveSchemesOfWork,
    requestSchemeOfWorkRevision,
    resolveSchemeOfWorkWeekConflict,
  },
};
