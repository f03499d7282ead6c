/**
 * Schemes of work and their weeks. A scheme is the term plan of one subject at one class level;
 * the teachers of that subject and level are its co-authors, write its weeks (by these operations,
 * or offline through the synced store `scheme_of_work_weeks`), and sign it off for the
 * administrator. Two saves made from the same version of a week are both kept, as a conflict the
 * administrator resolves; the week is read-only until then.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { SCHEME_WEEKS, SCHEMES } from '../exams/index.js';
import { schemeFor, termOfSchool } from './schemeFill.js';
import { findOrCreateTopic, topicRef } from './curriculumTopics.js';
import { nationalTopics } from './nationalCurriculum.js';
import { coAuthor, levelsTaught, liveRecord, refOf } from './teachingRecords.js';
import {
  type Data,
  list,
  coAuthorIds,
  requireCoAuthor,
  mayRead,
  schemeOfSchool,
  schemeOut,
  weekOut,
  weeksOfScheme,
  isEmptyWeek,
} from './schemeRecords.js';
import { setLock, updateWeek, type WeekInput } from './schemeWeeks.js';
import { schemeFeed, weekFeed } from './schemeFeeds.js';

export const schemeOfWorkTypeDefs = `
type SchemeNamedRef { id: ID!, name: String }
type SchemePersonRef { id: ID!, firstName: String, lastName: String }
type SchemeCoAuthor { id: ID!, signedOff: Boolean!, signedOffAt: String, teacher: SchemePersonRef }
type SchemeRevisionNote { id: ID!, week: Int!, comment: String, requestedBy: JSON, requestedAt: String, resolved: Boolean! }
type SchemePolicy { sharedAssignments: Boolean!, sharedLessonNotes: Boolean! }
type SchemeOfWork {
  id: ID!
  classGrade: Int!
  classGradeName: String
  displayName: String!
  totalWeeks: Int!
  status: String!
  publishedToCalendar: Boolean!
  completedWeeks: Int!
  openConflictCount: Int!
  allSignedOff: Boolean!
  approvedBy: JSON
  approvedAt: String
  createdAt: String
  updatedAt: String
  school: SchemeNamedRef
  subject: SchemeNamedRef
  term: SchemeNamedRef
  coAuthors: [SchemeCoAuthor!]!
  revisionNotes: [SchemeRevisionNote!]!
  policy: SchemePolicy!
}
type SchemeWeekTopicRef { id: ID!, title: String, objective: String, status: String }
type SchemeWeekTopic { strand: String, topic: SchemeWeekTopicRef }
type SchemeConflictVersion {
  objective: String
  activities: String
  resources: [String!]
  status: String
  editedAt: String
  baseVersion: Int
  topic: SchemeWeekTopicRef
  topics: [SchemeWeekTopic!]
  editedBy: SchemePersonRef
}
extend type SchemeOfWorkWeek {
  schemeOfWorkId: ID
  weekNumber: Int
  topics: [SchemeWeekTopic!]
  topic: SchemeWeekTopicRef
  objective: String
  activities: String
  resources: [String!]
  status: String
  syncStatus: String
  lockedBy: SchemePersonRef
  lockedAt: String
  lastEditedBy: SchemePersonRef
  lastEditedAt: String
  version: Int
  conflictVersions: [SchemeConflictVersion!]
}
input GetOrCreateSchemeOfWorkInput { subject: ID!, classGrade: Int!, term: ID! }
input SchemeWeekTopicInput { strand: String, topic: ID! }
input UpdateSchemeOfWorkWeekInput {
  id: ID!
  topic: ID
  topics: [SchemeWeekTopicInput!]
  objective: String
  activities: String
  resources: [String!]
  status: String
  baseVersion: Int
}
extend type Query {
  schemeOfWork(id: ID!): SchemeOfWork
}
extend type Mutation {
  getOrCreateSchemeOfWork(input: GetOrCreateSchemeOfWorkInput!): SchemeOfWork
  signOffSchemeOfWork(id: ID!, teacherId: ID!): SchemeOfWork
  updateSchemeOfWorkWeek(input: UpdateSchemeOfWorkWeekInput!): SchemeOfWorkWeek
  acquireWeekLock(id: ID!): SchemeOfWorkWeek
  releaseWeekLock(id: ID!): SchemeOfWorkWeek
  applyNationalCurriculumTemplate(schemeOfWorkId: ID!): [SchemeOfWorkWeek!]!
}
extend type Subscription {
  "The scheme after each change to it or its weeks."
  schemeOfWorkUpdated(schemeOfWorkId: ID!): SchemeOfWork
  "A week of the scheme after each change."
  schemeOfWorkWeekUpdated(schemeOfWorkId: ID!): SchemeOfWorkWeek
}
`;

// ---- Schemes ---------------------------------------------------------------------------------

/**
 * The scheme of a subject, level and term, made on first ask: for a teacher of them, who joins its
 * co-authors, or for the administrator, who fills an empty one from a document and joins nothing.
 */
function getOrCreate(ctx: Context, input: { subject: string; classGrade: number; term: string }) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const { storage } = ctx.services;
  const classGrade = Math.trunc(Number(input.classGrade));
  if (identity.role === 'admin') {
    if (!liveRecord(storage, 'subjects', identity.schoolId, input.subject)) {
      throw notFound('No subject of your school has that id.');
    }
    const system = (storage.getRecord('schools', identity.schoolId)?.data.educationSystem ?? {}) as Data;
    if (!Number.isInteger(classGrade) || classGrade < 0 || classGrade >= list(system.classes).length) {
      throw badInput('No class of your school’s education system has that level.');
    }
    const term = termOfSchool(storage, identity.schoolId, input.term);
    const scheme = schemeFor(ctx, identity, input.subject, classGrade, term);
    if (!scheme) throw badInput('This term has no start and end dates yet, so its scheme of work has no weeks.');
    return schemeOut(storage, scheme);
  }
  if (!levelsTaught(storage, identity.schoolId, identity.userId, input.subject).has(classGrade)) {
    throw forbidden('Only a teacher of this subject and class opens its scheme of work.');
  }
  const term = termOfSchool(storage, identity.schoolId, input.term);
  const scheme = schemeFor(ctx, identity, input.subject, classGrade, term);
  if (!scheme) throw badInput('This term has no start and end dates yet, so its scheme of work has no weeks.');
  if (coAuthorIds(scheme).includes(identity.userId)) return schemeOut(storage, scheme);
  const joined = saveDocument(ctx.services, {
    collection: SCHEMES,
    schoolId: identity.schoolId,
    id: scheme.id,
    data: {
      ...scheme.data,
      coAuthors: [...list(scheme.data.coAuthors), coAuthor(scheme.id, identity.userId)],
    },
  });
  // A pull asks for what changed since the last one: the weeks are stamped anew so the new
  // co-author's next pull brings them, their versions unchanged.
  const now = storage.stamp();
  for (const week of weeksOfScheme(storage, identity.schoolId, scheme.id)) {
    storage.putRecord({ ...week, updatedMs: now, data: { ...week.data, updatedAt: iso(now) } });
  }
  ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [SCHEME_WEEKS] });
  return schemeOut(storage, joined);
}

/**
 * A co-author's sign-off. When every co-author has signed off, the scheme waits for the
 * administrator. Refused while a week is in conflict, and outside the statuses being written.
 */
function signOff(ctx: Context, id: string, teacherId: string) {
  const identity = requireIdentity(ctx, ['teacher']);
  if (teacherId !== identity.userId) throw forbidden('A teacher signs off only for themselves.');
  const { storage } = ctx.services;
  const scheme = schemeOfSchool(storage, identity, id);
  requireCoAuthor(scheme, identity);
  const status = String(scheme.data.status ?? 'DRAFT');
  if (status !== 'DRAFT' && status !== 'REVISION_REQUESTED') {
    throw badInput('This scheme of work is not being written, so there is nothing to sign off.');
  }
  const conflicts = schemeOut(storage, scheme).openConflictCount;
  if (conflicts > 0) {
    throw badInput(
      `Resolve ${conflicts} ${conflicts === 1 ? 'conflict' : 'conflicts'} first: a week has two versions waiting for the administrator.`,
    );
  }
  const now = iso(storage.stamp());
  const coAuthors = list<Data>(scheme.data.coAuthors).map((a) =>
    refOf(a, 'teacher') === identity.userId ? { ...a, signedOff: true, signedOffAt: now } : a,
  );
  const all = coAuthors.length > 0 && coAuthors.every((a) => a.signedOff === true);
  const saved = saveDocument(ctx.services, {
    collection: SCHEMES,
    schoolId: identity.schoolId,
    id: scheme.id,
    data: { ...scheme.data, coAuthors, status: all ? 'PENDING_ADMIN_APPROVAL' : status },
  });
  return schemeOut(storage, saved);
}

/**
 * Fills an empty scheme's weeks from the national curriculum of its subject and class; answers the
 * weeks filled, none when the curriculum has nothing for them. Refused on a scheme with content.
 */
function applyTemplate(ctx: Context, schemeId: string) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const { storage } = ctx.services;
  const scheme = schemeOfSchool(storage, identity, schemeId);
  if (identity.role === 'teacher') requireCoAuthor(scheme, identity);
  if (scheme.data.status !== 'DRAFT')
    throw badInput('Only a scheme of work being written can take the national curriculum.');
  const weeks = weeksOfScheme(storage, identity.schoolId, scheme.id);
  if (weeks.length === 0 || !weeks.every((w) => isEmptyWeek(w.data))) {
    throw badInput('This scheme of work already has content; the national curriculum fills only an empty one.');
  }
  const subjectId = refOf(scheme.data, 'subject')!;
  const subjectName = String(liveRecord(storage, 'subjects', identity.schoolId, subjectId)?.data.name ?? '');
  const topics = nationalTopics(subjectName, String(scheme.data.classGradeName ?? ''));
  const classGrade = Number(scheme.data.classGrade);
  return weeks.slice(0, topics.length).map((week, i) => {
    const topic = findOrCreateTopic(ctx.services, identity, {
      subjectId,
      classGrade,
      title: topics[i].title,
      objective: topics[i].objective,
      status: 'APPROVED',
      source: 'NATIONAL_CURRICULUM',
    });
    const saved = saveDocument(ctx.services, {
      collection: SCHEME_WEEKS,
      schoolId: identity.schoolId,
      id: week.id,
      data: { ...week.data, topics: [{ strand: null, topic: topicRef(topic) }], status: 'DRAFT' },
    });
    return weekOut(saved);
  });
}

// ---- Resolvers -------------------------------------------------------------------------------

export const schemeOfWorkResolvers = {
  Query: {
    schemeOfWork: (_: unknown, { id }: { id: string }, ctx: Context) => {
      const identity = requireIdentity(ctx, ['admin', 'teacher']);
      const scheme = schemeOfSchool(ctx.services.storage, identity, id);
      if (!mayRead(ctx.services.storage, identity, scheme)) throw forbidden('You may not read this scheme of work.');
      return schemeOut(ctx.services.storage, scheme);
    },
  },
  Mutation: {
    getOrCreateSchemeOfWork: (
      _: unknown,
      { input }: { input: { subject: string; classGrade: number; term: string } },
      ctx: Context,
    ) => getOrCreate(ctx, input),
    signOffSchemeOfWork: (_: unknown, a: { id: string; teacherId: string }, ctx: Context) =>
      signOff(ctx, a.id, a.teacherId),
    updateSchemeOfWorkWeek: (_: unknown, { input }: { input: WeekInput }, ctx: Context) =>
      updateWeek(ctx.services, requireIdentity(ctx, ['teacher']), input),
    acquireWeekLock: (_: unknown, { id }: { id: string }, ctx: Context) =>
      setLock(ctx.services, requireIdentity(ctx, ['teacher']), id, true),
    releaseWeekLock: (_: unknown, { id }: { id: string }, ctx: Context) =>
      setLock(ctx.services, requireIdentity(ctx, ['teacher']), id, false),
    applyNationalCurriculumTemplate: (_: unknown, { schemeOfWorkId }: { schemeOfWorkId: string }, ctx: Context) =>
      applyTemplate(ctx, schemeOfWorkId),
  },
  Subscription: {
    schemeOfWorkUpdated: {
      subscribe: (_: unknown, a: { schemeOfWorkId: string }, ctx: Context) => schemeFeed(ctx, a.schemeOfWorkId),
      resolve: (scheme: unknown) => scheme,
    },
    schemeOfWorkWeekUpdated: {
      subscribe: (_: unknown, a: { schemeOfWorkId: string }, ctx: Context) => weekFeed(ctx, a.schemeOfWorkId),
      resolve: (week: unknown) => week,
    },
  },
};
