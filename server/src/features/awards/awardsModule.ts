import type { Context, Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import type { PushRule } from '../../sync/pushRules.js';
import { listRecords, type ListPage } from '../../sync/lists.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { requirePermission } from '../permissions/index.js';

const typeDefs = `
input AwardCriteriaInput { basedOn: String, subject: ID, score: Float }
input CreateAwardInput {
  title: String!, description: String!, category: String!, applicableTo: [String!], criteria: AwardCriteriaInput,
  isActive: Boolean, isCustom: Boolean, school: ID
}
input UpdateAwardInput {
  id: ID!, title: String!, description: String!, category: String!, applicableTo: [String!],
  criteria: AwardCriteriaInput, isActive: Boolean, isCustom: Boolean
}
input PersonRefInput { id: ID!, model: String! }
input CreateAwardAssignmentInput { award: ID!, awardee: PersonRefInput!, school: ID, session: ID, term: ID, reason: String }
input VoteDurationInput { start: String!, end: String }
input VoteNomineeInput { nominee: PersonRefInput!, isSelected: Boolean, isDisqualified: Boolean, voteCount: Int }
input CreateVoteSessionInput {
  title: String!, description: String, applicableTo: [String!], decidedBy: String, initiatedBy: String, status: String,
  school: ID, session: ID, term: ID, voteSessionModel: PersonRefInput, duration: VoteDurationInput!,
  nominees: [VoteNomineeInput!]!
}
type AwardDeleteResult { success: Boolean!, message: String, id: ID }
extend type Mutation {
  createAward(input: CreateAwardInput!): Award!
  updateAward(input: UpdateAwardInput!): Award!
  "Removes the award and its assignments."
  deleteAward(id: ID!): AwardDeleteResult!
  createAwardAssignment(input: CreateAwardAssignmentInput!): AwardAssignment!
  deleteAwardAssignment(id: ID!): AwardDeleteResult!
  "Opens a ballot, PENDING until voting starts."
  createVoteSession(input: CreateVoteSessionInput!): VoteSession!
}
`;

/** The collections a person reference may name, by its model. */
const PERSON_COLLECTIONS: Record<string, string> = {
  Student: 'students',
  Teacher: 'teachers',
  NonTeachingStaff: 'non_teaching_staff',
  Parent: 'parents',
};

/** What an administrator may set of an award; the school, its author and the ids are the server's. */
export const AWARD_WRITABLE = ['title', 'description', 'category', 'applicableTo', 'criteria', 'isActive', 'isCustom'];
/** What an administrator may set of an assignment: which award went to whom, when and why. */
export const ASSIGNMENT_WRITABLE = ['award', 'awardId', 'awardee', 'session', 'sessionId', 'term', 'termId', 'reason'];
interface AwardInput {
  id?: string;
  title: string;
  description: string;
  category: string;
  applicableTo?: string[] | null;
  criteria?: { basedOn?: string | null; subject?: string | null; score?: number | null } | null;
  isActive?: boolean | null;
  isCustom?: boolean | null;
  school?: string | null;
}

interface PersonRef {
  id: string;
  model: string;
}

// No staff permission opens the awards: the administrator alone passes.
const administrator = (ctx: Context) => requirePermission(ctx, []);

/** Refuses a `school` naming another school than the caller's. */
function ownSchool(identity: Identity, school: unknown): void {
  const named = refId(school);
  if (named && named !== identity.schoolId) throw forbidden('This record belongs to another school.');
}

/** A live record of the caller's school, or NOT_FOUND (another school's record is not told apart). */
function ownLive(storage: Storage, collection: string, schoolId: string, id: unknown, what: string): StoredRecord {
  const record = typeof id === 'string' ? storage.getRecord(collection, id) : null;
  if (!record || record.deleted || record.schoolId !== schoolId) throw notFound(`${what} not found.`);
  return record;
}

/** Why a person reference may not be used, or null: it must name a live person of the school. */
function personProblem(storage: Storage, schoolId: string, ref: unknown): string | null {
  const { id, model } = (ref ?? {}) as Partial<PersonRef>;
  const collection = typeof model === 'string' ? PERSON_COLLECTIONS[model] : undefined;
  if (!collection || typeof id !== 'string') return 'Choose a student, teacher, staff member or parent.';
  const person = storage.getRecord(collection, id);
  if (!person || person.deleted || person.schoolId !== schoolId) return 'That person is not in your school.';
  return null;
}

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

/** The stored fields of an award from its input, checked. */
function awardValues(storage: Storage, schoolId: string, input: AwardInput): Record<string, unknown> {
  const [title, description, category] = [text(input.title), text(input.description), text(input.category)];
  if (!title || !description || !category) throw badInput('An award needs a title, a description and a category.');
  const subjectId = input.criteria?.subject ?? null;
  let subject: { id: string; name: string } | null = null;
  if (subjectId) {
    const stored = ownLive(storage, 'subjects', schoolId, subjectId, 'Subject');
    subject = { id: stored.id, name: String(stored.data.name ?? '') };
  }
  const criteria = input.criteria
    ? {
        basedOn: text(input.criteria.basedOn) || null,
        subject,
        score: typeof input.criteria.score === 'number' ? input.criteria.score : null,
      }
    : null;
  return {
    title,
    description,
    category,
    applicableTo: (input.applicableTo ?? []).map(text).filter(Boolean),
    criteria,
    isActive: input.isActive !== false,
    isCustom: input.isCustom !== false,
  };
}

const answer = (record: StoredRecord) => ({ ...record.data, id: record.id });

/** A title another award of the school already has: the local table holds titles unique per school. */
function titleTaken(storage: Storage, schoolId: string, title: string, exceptId?: string): boolean {
  return storage
    .listLive({ collection: 'awards', schoolId, where: [{ paths: ['$.title'], value: title }], offset: 0, limit: 2 })
    .items.some((award) => award.id !== exceptId);
}

function createAward(_: unknown, { input }: { input: AwardInput }, ctx: Context) {
  const identity = administrator(ctx);
  ownSchool(identity, input.school);
  const { storage } = ctx.services;
  const values = awardValues(storage, identity.schoolId, input);
  if (titleTaken(storage, identity.schoolId, values.title as string))
    throw badInput('The school already has an award with this title.');
  const saved = saveDocument(ctx.services, {
    collection: 'awards',
    schoolId: identity.schoolId,
    data: {
      ...values,
      auto: false,
      school: identity.schoolId,
      createdBy: { id: identity.userId, model: 'School' },
    },
  });
  return answer(saved);
}

function updateAward(_: unknown, { input }: { input: AwardInput & { id: string } }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { storage } = ctx.services;
  const stored = ownLive(storage, 'awards', schoolId, input.id, 'Award');
  const values = awardValues(storage, schoolId, input);
  if (titleTaken(storage, schoolId, values.title as string, stored.id))
    throw badInput('The school already has an award with this title.');
  const saved = saveDocument(ctx.services, {
    collection: 'awards',
    schoolId,
    id: stored.id,
    data: { ...stored.data, ...values },
  });
  return answer(saved);
}

/** The live assignments of an award. */
function assignmentsOf(storage: Storage, schoolId: string, awardId: string): StoredRecord[] {
  return storage
    .listLive({ collection: 'award_assignments', schoolId, where: [], offset: 0, limit: Number.MAX_SAFE_INTEGER })
    .items.filter((item) => (refId(item.data.award) ?? refId(item.data.awardId)) === awardId);
}

function deleteAward(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { storage, bus } = ctx.services;
  storage.transaction(() => {
    const award = ownLive(storage, 'awards', schoolId, id, 'Award');
    // The assignments go with it, so other computers drop them on their next pull.
    for (const assignment of assignmentsOf(storage, schoolId, award.id)) markDeleted(storage, assignment);
    markDeleted(storage, award);
  });
  bus.publish({ schoolId, collections: ['awards', 'award_assignments'] });
  return { success: true, message: 'Award removed', id };
}

interface AssignmentInput {
  award: string;
  awardee: PersonRef;
  school?: string | null;
  session?: string | null;
  term?: string | null;
  reason?: string | null;
}

function createAwardAssignment(_: unknown, { input }: { input: AssignmentInput }, ctx: Context) {
  const identity = administrator(ctx);
  ownSchool(identity, input.school);
  const { storage } = ctx.services;
  const { schoolId } = identity;
  const award = ownLive(storage, 'awards', schoolId, input.award, 'Award');
  const problem = personProblem(storage, schoolId, input.awardee);
  if (problem) throw badInput(problem);
  const session = input.session ? ownLive(storage, 'sessions', schoolId, input.session, 'Session').id : null;
  const term = input.term ? ownLive(storage, 'terms', schoolId, input.term, 'Term').id : null;
  const saved = saveDocument(ctx.services, {
    collection: 'award_assignments',
    schoolId,
    data: {
      award: award.id,
      awardee: { id: input.awardee.id, model: input.awardee.model },
      school: schoolId,
      session,
      term,
      reason: text(input.reason) || null,
    },
  });
  return answer(saved);
}

function deleteAwardAssignment(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { storage, bus } = ctx.services;
  storage.transaction(() => markDeleted(storage, ownLive(storage, 'award_assignments', schoolId, id, 'Assignment')));
  bus.publish({ schoolId, collections: ['award_assignments'] });
  return { success: true, message: 'Assignment removed', id };
}

interface VoteSessionInput {
  title: string;
  decidedBy?: string | null;
  description?: string | null;
  applicableTo?: string[] | null;
  school?: string | null;
  session?: string | null;
  term?: string | null;
  voteSessionModel?: PersonRef | null;
  duration: { start: string; end?: string | null };
  nominees: Array<{ nominee: PersonRef }>;
}

/** Who may decide a vote: its counts, or a named decider. */
const DECIDERS = ['VOTES', 'ADMIN', 'TEACHER', 'SYSTEM'];

const isTime = (value: unknown) => typeof value === 'string' && !Number.isNaN(Date.parse(value));

function createVoteSession(_: unknown, { input }: { input: VoteSessionInput }, ctx: Context) {
  const identity = administrator(ctx);
  ownSchool(identity, input.school);
  const { storage } = ctx.services;
  const { schoolId } = identity;
  const title = text(input.title);
  if (!title) throw badInput('A vote needs a title.');
  if (!isTime(input.duration?.start)) throw badInput('A vote needs the time voting opens.');
  if (input.duration.end && !isTime(input.duration.end)) throw badInput('The closing time is not a valid time.');
  if (input.duration.end && Date.parse(input.duration.end) <= Date.parse(input.duration.start))
    throw badInput('Voting must close after it opens.');
  const seen = new Set<string>();
  const nominees = input.nominees.filter(({ nominee }) => !seen.has(nominee.id) && seen.add(nominee.id));
  if (nominees.length < 2) throw badInput('A vote needs at least two nominees.');
  for (const { nominee } of nominees) {
    const problem = personProblem(storage, schoolId, nominee);
    if (problem) throw badInput(problem);
  }
  const link = input.voteSessionModel ?? null;
  if (link) {
    if (link.model !== 'Award') throw badInput('A vote decides an award.');
    ownLive(storage, 'awards', schoolId, link.id, 'Award');
  }
  const saved = saveDocument(ctx.services, {
    collection: 'vote_sessions',
    schoolId,
    data: {
      title,
      description: text(input.description) || null,
      applicableTo: (input.applicableTo ?? []).map(text).filter(Boolean),
      decidedBy: DECIDERS.includes(input.decidedBy ?? '') ? input.decidedBy : 'VOTES',
      initiatedBy: 'ADMIN',
      status: 'PENDING',
      school: schoolId,
      session: input.session ? ownLive(storage, 'sessions', schoolId, input.session, 'Session').id : null,
      term: input.term ? ownLive(storage, 'terms', schoolId, input.term, 'Term').id : null,
      voteSessionModel: link ? { id: link.id, model: 'Award' } : null,
      duration: { start: input.duration.start, end: input.duration.end ?? null },
      nominees: nominees.map(({ nominee }) => ({
        id: newId(),
        nominee: { id: nominee.id, model: nominee.model },
        isSelected: false,
        isDisqualified: false,
        voteCount: 0,
      })),
      result: null,
      voteRecords: [],
      createdBy: { id: identity.userId, model: 'School' },
    },
  });
  return answer(saved);
}

/** The most awards one page of the list answers; a picker offers up to this many at once. */
const AWARD_PAGE_MAX = 200;

/**
 * The awards list: the generic list's equality filters, plus `applicableTo` (awards for that
 * person kind, or any of several), `isActive` (an award never switched off counts as active) and
 * `limit` up to 200.
 */
function awardsList(_: unknown, args: { input?: Record<string, unknown> | null }, ctx: Context): ListPage {
  const { applicableTo, isActive, ...rest } = args.input ?? {};
  const limit = rest.limit == null ? 50 : Number(rest.limit);
  const page = rest.page == null ? 1 : Number(rest.page);
  if (applicableTo == null && isActive == null && !(limit > 100)) return listRecords(ctx, 'awards', args.input);
  if (!Number.isInteger(limit) || limit < 1) throw badInput('limit must be a positive whole number.');
  if (!Number.isInteger(page) || page < 1) throw badInput('page must be a positive whole number.');
  const kinds = applicableTo == null ? null : (Array.isArray(applicableTo) ? applicableTo : [applicableTo]).map(String);
  if (isActive != null && typeof isActive !== 'boolean') throw badInput('isActive must be true or false.');
  const all: Array<Record<string, unknown>> = [];
  for (let at = 1; ; at += 1) {
    const part = listRecords(ctx, 'awards', { ...rest, limit: 100, page: at });
    all.push(...part.items);
    if (!part.hasMore) break;
  }
  const matching = all.filter((award) => {
    const forKinds = Array.isArray(award.applicableTo) ? award.applicableTo.map(String) : [];
    if (kinds && !kinds.some((kind) => forKinds.includes(kind))) return false;
    return isActive == null || (award.isActive !== false) === isActive;
  });
  const size = Math.min(limit, AWARD_PAGE_MAX);
  const items = matching.slice((page - 1) * size, page * size);
  return { items, total: matching.length, page, limit: size, hasMore: page * size < matching.length };
}

const adminOnly = (writable: readonly string[]): PushRule['fields'] => ({
  admin: { writable: [...writable] },
  teacher: { writable: [] },
  'non-teaching-staff': { writable: [] },
});

const onlyAdmin = (role: string) => (role === 'admin' ? null : 'Only the administrator gives awards.');

const awardPushRule: PushRule = {
  // An award made offline carries its automatic flag, off; only the server turns it on.
  fields: adminOnly([...AWARD_WRITABLE, 'auto']),
  validate: ({ identity, data, stored }) =>
    onlyAdmin(identity.role) ?? (data.auto && !stored?.data.auto ? 'Only the server sets auto of this record.' : null),
};

const assignmentPushRule: PushRule = {
  fields: adminOnly(ASSIGNMENT_WRITABLE),
  validate: ({ identity, operation, record, storage }) => {
    const refused = onlyAdmin(identity.role);
    if (refused || operation === 'delete') return refused;
    const awardId = refId(record.award) ?? refId(record.awardId);
    const award = awardId ? storage.getRecord('awards', awardId) : null;
    if (!award || award.deleted || award.schoolId !== identity.schoolId) return 'That award is not in your school.';
    return personProblem(storage, identity.schoolId, record.awardee);
  },
};

/** The school's awards, who received them, and the ballots that decide them. */
export function awardsModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { awards: awardsList },
      Mutation: {
        createAward,
        updateAward,
        deleteAward,
        createAwardAssignment,
        deleteAwardAssignment,
        createVoteSession,
      },
    },
    pushRules: {
      awards: awardPushRule,
      award_assignments: assignmentPushRule,
    },
  };
}
