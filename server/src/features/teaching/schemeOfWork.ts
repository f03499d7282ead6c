/**
 * Schemes of work and their weeks. A scheme is the term plan of one subject at one class level;
 * the teachers of that subject and level are its co-authors, write its weeks (by these operations,
 * or offline through the synced store `scheme_of_work_weeks`), and sign it off for the
 * administrator. Two saves made from the same version of a week are both kept, as a conflict the
 * administrator resolves; the week is read-only until then.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, coded, forbidden, notFound } from '../../graphql/errors.js';
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { SCHEME_WEEKS, SCHEMES } from '../exams/index.js';
import { schemeFor, termOfSchool } from './schemeFill.js';
import { findOrCreateTopic, topicRef } from './curriculumTopics.js';
import { nationalTopics } from './nationalCurriculum.js';
import {
  coAuthor,
  CURRICULUM_TOPICS,
  levelsTaught,
  liveRecord,
  liveRecords,
  MAX_OBJECTIVE_CHARS,
  MAX_TOPIC_CHARS,
  refOf,
} from './teachingRecords.js';

type Data = Record<string, unknown>;
type Services = Context['services'];

export const MAX_ACTIVITIES_CHARS = 4000;
export const MAX_RESOURCES = 30;
export const MAX_STRANDS = 6;

const WEEK_STATUSES = ['EMPTY', 'DRAFT', 'COMPLETE'];
const CONFLICT_TEXT =
  'This week has two versions waiting for the administrator to choose; it can be saved again once they have.';
const NOT_EDITABLE_TEXT =
  'This week cannot be changed now: the scheme is awaiting approval or approved, or the week was not sent back for revision.';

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

// ---- Reading ---------------------------------------------------------------------------------

const list = <T = Data>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);
const textOrNull = (value: unknown) => (typeof value === 'string' ? value : null);

function personRef(storage: Storage, schoolId: string, id: string | null) {
  const teacher = liveRecord(storage, 'teachers', schoolId, id);
  return id
    ? { id, firstName: textOrNull(teacher?.data.firstName), lastName: textOrNull(teacher?.data.lastName) }
    : null;
}

export const weeksOfScheme = (storage: Storage, schoolId: string, schemeId: string) =>
  liveRecords(storage, SCHEME_WEEKS, schoolId, 'schemeOfWork', schemeId).sort(
    (a, b) => Number(a.data.weekNumber) - Number(b.data.weekNumber),
  );

const coAuthorIds = (scheme: StoredRecord) =>
  list<Data>(scheme.data.coAuthors).flatMap((a) => {
    const id = refOf(a, 'teacher');
    return id ? [id] : [];
  });

/** The scheme as the screens read it, its counts worked out from its weeks. */
export function schemeOut(storage: Storage, scheme: StoredRecord) {
  const d = scheme.data;
  const schoolId = scheme.schoolId ?? '';
  const weeks = weeksOfScheme(storage, schoolId, scheme.id);
  const named = (collection: string, id: string | null) => {
    const record = liveRecord(storage, collection, schoolId, id);
    return id ? { id, name: textOrNull(record?.data.name) } : null;
  };
  const coAuthors = list<Data>(d.coAuthors).map((a) => {
    const teacherId = refOf(a, 'teacher');
    return {
      id: String(a.id ?? `${scheme.id}:${teacherId}`),
      signedOff: a.signedOff === true,
      signedOffAt: textOrNull(a.signedOffAt),
      teacher: personRef(storage, schoolId, teacherId),
    };
  });
  const policy = (d.policy ?? {}) as Data;
  return {
    id: scheme.id,
    classGrade: Number(d.classGrade),
    classGradeName: textOrNull(d.classGradeName),
    displayName: String(d.displayName ?? ''),
    totalWeeks: Number(d.totalWeeks ?? weeks.length),
    status: String(d.status ?? 'DRAFT'),
    publishedToCalendar: d.publishedToCalendar === true,
    completedWeeks: weeks.filter((w) => w.data.status === 'COMPLETE').length,
    openConflictCount: weeks.filter((w) => w.data.syncStatus === 'CONFLICT').length,
    allSignedOff: coAuthors.length > 0 && coAuthors.every((a) => a.signedOff),
    approvedBy: d.approvedBy ?? null,
    approvedAt: textOrNull(d.approvedAt),
    createdAt: textOrNull(d.createdAt),
    updatedAt: textOrNull(d.updatedAt),
    school: { id: schoolId, name: textOrNull(storage.getRecord('schools', schoolId)?.data.name) },
    subject: named('subjects', refOf(d, 'subject')),
    term: named('terms', refOf(d, 'term')),
    coAuthors,
    revisionNotes: list<Data>(d.revisionNotes).map((n, i) => ({
      id: String(n.id ?? `${scheme.id}:note${i}`),
      week: Number(n.week),
      comment: textOrNull(n.comment),
      requestedBy: n.requestedBy ?? null,
      requestedAt: textOrNull(n.requestedAt),
      resolved: n.resolved === true,
    })),
    policy: {
      sharedAssignments: policy.sharedAssignments === true,
      sharedLessonNotes: policy.sharedLessonNotes === true,
    },
  };
}

/** The week as the screens read it: its first topic beside the list, its version from the store. */
export function weekOut(week: StoredRecord) {
  const d = week.data;
  const topics = list<Data>(d.topics).filter((t) => t && t.topic);
  return {
    ...d,
    id: week.id,
    schemeOfWorkId: refOf(d, 'schemeOfWork'),
    topics,
    topic: (topics[0]?.topic as Data | undefined) ?? null,
    resources: list(d.resources),
    status: String(d.status ?? 'EMPTY'),
    syncStatus: String(d.syncStatus ?? 'SYNCED'),
    version: week.version ?? Number(d.version ?? 1),
    conflictVersions: list(d.conflictVersions),
  };
}

// ---- Rules -----------------------------------------------------------------------------------

/** Whether a week may be written now, as the screens decide it too. */
export function weekEditable(scheme: Data, week: Data): boolean {
  if (week.syncStatus === 'CONFLICT') return false;
  if (scheme.status === 'DRAFT' || scheme.status === undefined) return true;
  if (scheme.status !== 'REVISION_REQUESTED') return false;
  return list<Data>(scheme.revisionNotes).some(
    (n) => n.resolved !== true && Number(n.week) === Number(week.weekNumber),
  );
}

export const isEmptyWeek = (week: Data) =>
  list(week.topics).length === 0 && !week.topic && (week.status ?? 'EMPTY') === 'EMPTY';

export function schemeOfSchool(storage: Storage, identity: Identity, id: string): StoredRecord {
  const scheme = liveRecord(storage, SCHEMES, identity.schoolId, id);
  if (!scheme) throw notFound('No scheme of work of your school has that id.');
  return scheme;
}

/** Refuses a teacher who is not one of the scheme's co-authors. */
function requireCoAuthor(scheme: StoredRecord, identity: Identity): void {
  if (!coAuthorIds(scheme).includes(identity.userId)) {
    throw forbidden('Only the co-authors of this scheme of work may change it.');
  }
}

/** The administrator, a co-author, or a teacher of the subject at the scheme's level may read a scheme. */
function mayRead(storage: Storage, identity: Identity, scheme: StoredRecord): boolean {
  if (identity.role === 'admin') return true;
  if (identity.role !== 'teacher') return false;
  if (coAuthorIds(scheme).includes(identity.userId)) return true;
  const subjectId = refOf(scheme.data, 'subject');
  return (
    Boolean(subjectId) &&
    levelsTaught(storage, identity.schoolId, identity.userId, subjectId!).has(Number(scheme.data.classGrade))
  );
}

function weekOfSchool(storage: Storage, identity: Identity, id: string) {
  const week = liveRecord(storage, SCHEME_WEEKS, identity.schoolId, id);
  if (!week) throw notFound('No scheme-of-work week of your school has that id.');
  const scheme = liveRecord(storage, SCHEMES, identity.schoolId, refOf(week.data, 'schemeOfWork'));
  if (!scheme) throw notFound('This week belongs to no scheme of work.');
  return { week, scheme };
}

// ---- Writing weeks ---------------------------------------------------------------------------

const trimmedText = (value: unknown, max: number, what: string): string | null => {
  if (value == null) return null;
  if (typeof value !== 'string') throw badInput(`The ${what} must be text.`);
  const text = value.trim();
  if (text.length > max) throw badInput(`The ${what} may hold at most ${max} characters.`);
  return text || null;
};

/** The topics a stored week names, by id. */
export const topicsById = (week: Data): Map<string, Data> =>
  new Map(
    list<Data>(week.topics)
      .map((t) => t?.topic as Data | undefined)
      .filter((t): t is Data => Boolean(t?.id))
      .map((t) => [String(t.id), t]),
  );

/**
 * A week's topics as the store keeps them, from the ids (or topic objects) a save names: each topic
 * read back from the school's curriculum, or kept as the week already had it. Throws on a topic the
 * school does not have.
 */
function weekTopics(storage: Storage, schoolId: string, stored: Data, entries: unknown): Data[] {
  const known = topicsById(stored);
  const rows = list<Data>(entries);
  if (rows.length > MAX_STRANDS) throw badInput(`A week has at most ${MAX_STRANDS} topics.`);
  return rows.map((row) => {
    const topicId = typeof row?.topic === 'string' ? row.topic : textOrNull((row?.topic as Data | null)?.id);
    if (!topicId) throw badInput('Each week topic names a curriculum topic.');
    const topic = liveRecord(storage, CURRICULUM_TOPICS, schoolId, topicId);
    const ref = topic ? topicRef(topic) : known.get(topicId);
    if (!ref) throw badInput('A week topic is not in your school’s curriculum.');
    const strand = trimmedText(row.strand, MAX_TOPIC_CHARS, 'strand');
    return { strand, topic: ref };
  });
}

/** The week's own fields as a save would leave them, checked; absent fields stay as stored. */
function weekFields(storage: Storage, schoolId: string, stored: Data, input: Data): Data {
  const out: Data = {};
  if ('topics' in input && input.topics != null) {
    out.topics = weekTopics(storage, schoolId, stored, input.topics);
  } else if (typeof input.topic === 'string' && input.topic) {
    out.topics = weekTopics(storage, schoolId, stored, [{ strand: null, topic: input.topic }]);
  }
  if ('objective' in input) out.objective = trimmedText(input.objective, MAX_OBJECTIVE_CHARS, 'objective');
  if ('activities' in input) out.activities = trimmedText(input.activities, MAX_ACTIVITIES_CHARS, 'activities');
  if ('resources' in input && input.resources != null) {
    const resources = list(input.resources).map((r) => trimmedText(r, 500, 'resource'));
    if (resources.length > MAX_RESOURCES) throw badInput(`A week lists at most ${MAX_RESOURCES} resources.`);
    out.resources = resources.filter((r): r is string => r !== null);
  }
  return out;
}

/** A week with a topic is at least being written: EMPTY with a topic becomes DRAFT. */
const settledStatus = (status: unknown, topics: unknown) =>
  status === 'EMPTY' && list(topics).length > 0 ? 'DRAFT' : String(status ?? 'EMPTY');

/** The scheme's revision note for this week marked resolved, when a save answers one. */
function resolveRevisionNote(
  services: Pick<Services, 'storage' | 'bus' | 'emitToSchool'>,
  scheme: StoredRecord,
  weekNumber: number,
) {
  const notes = list<Data>(scheme.data.revisionNotes);
  if (!notes.some((n) => n.resolved !== true && Number(n.week) === weekNumber)) return;
  saveDocument(services, {
    collection: SCHEMES,
    schoolId: scheme.schoolId ?? '',
    id: scheme.id,
    data: {
      ...scheme.data,
      revisionNotes: notes.map((n) => (Number(n.week) === weekNumber ? { ...n, resolved: true } : n)),
    },
  });
}

/**
 * The week as stored after a save made on an older version: its stored content kept as version A,
 * the save as version B, and the week marked CONFLICT until the administrator chooses.
 */
export function conflictRecord(
  storage: Storage,
  identity: Identity,
  stored: StoredRecord,
  incoming: Data,
  baseVersion: number | null,
): Data {
  const d = stored.data;
  const version = (from: Data, editedBy: unknown, editedAt: unknown, base: unknown) => {
    const topics = list<Data>(from.topics).map((t) => ({
      strand: t.strand ?? null,
      topic: t.topic ? { id: (t.topic as Data).id, title: (t.topic as Data).title ?? null } : null,
    }));
    return {
      objective: from.objective ?? null,
      activities: from.activities ?? null,
      resources: list(from.resources),
      status: from.status ?? 'EMPTY',
      editedAt: editedAt ?? null,
      baseVersion: typeof base === 'number' ? base : null,
      topic: topics[0]?.topic ?? null,
      topics,
      editedBy: editedBy ?? null,
    };
  };
  const now = iso(storage.stamp());
  return {
    ...d,
    syncStatus: 'CONFLICT',
    conflictVersions: [
      version(d, d.lastEditedBy, d.lastEditedAt ?? d.updatedAt, (stored.version ?? 1) - 1),
      version({ ...d, ...incoming }, personRef(storage, identity.schoolId, identity.userId), now, baseVersion),
    ],
  };
}

interface WeekInput extends Data {
  id: string;
  baseVersion?: number | null;
}

/** Saves a week from `updateSchemeOfWorkWeek`; an older base version keeps both versions as a conflict. */
function updateWeek(services: Services, identity: Identity, input: WeekInput) {
  const { storage } = services;
  const { week, scheme } = weekOfSchool(storage, identity, input.id);
  requireCoAuthor(scheme, identity);
  if (week.data.syncStatus === 'CONFLICT') throw coded('CONFLICT', CONFLICT_TEXT);
  if (!weekEditable(scheme.data, week.data)) throw forbidden(NOT_EDITABLE_TEXT);
  if ('status' in input && input.status != null && !WEEK_STATUSES.includes(String(input.status))) {
    throw badInput(`A week's status is one of ${WEEK_STATUSES.join(', ')}.`);
  }
  const fields = weekFields(storage, identity.schoolId, week.data, input);
  const stale = typeof input.baseVersion === 'number' && input.baseVersion !== (week.version ?? 0);
  const edited = {
    ...fields,
    ...(input.status != null ? { status: input.status } : {}),
  };
  const merged: Data = { ...week.data, ...edited };
  merged.status = settledStatus(merged.status, merged.topics);
  const data = stale
    ? conflictRecord(storage, identity, week, { ...edited, status: merged.status }, input.baseVersion ?? null)
    : {
        ...merged,
        lastEditedBy: personRef(storage, identity.schoolId, identity.userId),
        lastEditedAt: iso(storage.stamp()),
      };
  const saved = saveDocument(services, { collection: SCHEME_WEEKS, schoolId: identity.schoolId, id: week.id, data });
  if (!stale) resolveRevisionNote(services, scheme, Number(week.data.weekNumber));
  return weekOut(saved);
}

/**
 * Sets or clears a week's lock. A lock is a note to the other co-authors, not an edit: the week's
 * version stays, so an editor opened before its own lock saves on the version it read.
 */
function setLock(services: Services, identity: Identity, id: string, take: boolean) {
  const { storage } = services;
  const { week, scheme } = weekOfSchool(storage, identity, id);
  requireCoAuthor(scheme, identity);
  const holder = refOf(week.data, 'lockedBy');
  if (!take && holder && holder !== identity.userId) return weekOut(week);
  const data = {
    ...week.data,
    lockedBy: take ? personRef(storage, identity.schoolId, identity.userId) : null,
    lockedAt: take ? iso(storage.stamp()) : null,
  };
  const now = storage.stamp();
  const record: StoredRecord = { ...week, updatedMs: now, data: { ...data, updatedAt: iso(now) } };
  storage.putRecord(record);
  services.bus.publish({ schoolId: identity.schoolId, collections: [SCHEME_WEEKS] });
  return weekOut(record);
}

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

// ---- Live feeds ------------------------------------------------------------------------------

/**
 * A feed of values made from the school's change announcements: after each announcement that
 * names one of `collections`, `next` answers what to send (nothing, or several values).
 */
function feedOf<T>(
  source: AsyncIterableIterator<{ collections: string[] }>,
  collections: string[],
  next: () => T[],
): AsyncIterableIterator<T> {
  const queued: T[] = [];
  const iterator: AsyncIterableIterator<T> = {
    async next(): Promise<IteratorResult<T>> {
      while (queued.length === 0) {
        const event = await source.next();
        if (event.done) return { value: undefined, done: true };
        if (event.value.collections.some((c) => collections.includes(c))) queued.push(...next());
      }
      return { value: queued.shift()!, done: false };
    },
    return: async () => {
      await source.return?.();
      return { value: undefined, done: true };
    },
    [Symbol.asyncIterator]() {
      return iterator;
    },
  };
  return iterator;
}

/** Refuses a subscriber who may not read the scheme; answers the scheme. */
function followed(ctx: Context, schemeId: string): { identity: Identity; scheme: StoredRecord } {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const scheme = schemeOfSchool(ctx.services.storage, identity, schemeId);
  if (!mayRead(ctx.services.storage, identity, scheme)) throw forbidden('You may not follow this scheme of work.');
  return { identity, scheme };
}

function schemeFeed(ctx: Context, schemeId: string) {
  const { identity } = followed(ctx, schemeId);
  const { storage, bus } = ctx.services;
  let last = JSON.stringify(schemeOut(storage, schemeOfSchool(storage, identity, schemeId)));
  return feedOf(bus.subscribe(identity.schoolId), [SCHEMES, SCHEME_WEEKS], () => {
    const scheme = liveRecord(storage, SCHEMES, identity.schoolId, schemeId);
    if (!scheme) return [];
    const out = schemeOut(storage, scheme);
    const text = JSON.stringify(out);
    if (text === last) return [];
    last = text;
    return [out];
  });
}

function weekFeed(ctx: Context, schemeId: string) {
  const { identity } = followed(ctx, schemeId);
  const { storage, bus } = ctx.services;
  const seen = new Map(weeksOfScheme(storage, identity.schoolId, schemeId).map((w) => [w.id, w.updatedMs]));
  return feedOf(bus.subscribe(identity.schoolId), [SCHEME_WEEKS], () =>
    weeksOfScheme(storage, identity.schoolId, schemeId).flatMap((w) => {
      if (seen.get(w.id) === w.updatedMs) return [];
      seen.set(w.id, w.updatedMs);
      return [weekOut(w)];
    }),
  );
}

// ---- The synced store ------------------------------------------------------------------------

/** The weeks a teacher pulls: those of the schemes they co-author. */
function coAuthoredWeekIds(identity: Identity, storage: Storage): string[] {
  const schemes = storage
    .listLive({ collection: SCHEMES, schoolId: identity.schoolId, where: [], offset: 0, limit: 10_000 })
    .items.filter((s) => coAuthorIds(s).includes(identity.userId));
  return schemes.flatMap((s) => weeksOfScheme(storage, identity.schoolId, s.id).map((w) => w.id));
}

/**
 * Why a co-author's pushed week may not be stored, or null; the week's topics, status and last
 * editor are put into the stored shape on the way.
 */
function weekPushProblem(change: RuleChange): string | null {
  const { identity, storage, stored, record, data } = change;
  if (change.operation !== 'update' || !stored) return 'Weeks are made with their scheme of work on the server.';
  const scheme = liveRecord(storage, SCHEMES, identity.schoolId, refOf(stored.data, 'schemeOfWork'));
  if (!scheme || !coAuthorIds(scheme).includes(identity.userId)) {
    return 'Only the co-authors of this scheme of work may change it.';
  }
  if (stored.data.syncStatus === 'CONFLICT') return CONFLICT_TEXT;
  if (!weekEditable(scheme.data, stored.data)) return NOT_EDITABLE_TEXT;
  if ('status' in data && data.status != null && !WEEK_STATUSES.includes(String(data.status))) {
    return `A week's status is one of ${WEEK_STATUSES.join(', ')}.`;
  }
  const lockHolder = refOf(data, 'lockedBy');
  if (
    'lockedBy' in data &&
    lockHolder &&
    lockHolder !== identity.userId &&
    lockHolder !== refOf(stored.data, 'lockedBy')
  ) {
    return 'A teacher may take a week’s lock only for themselves.';
  }
  try {
    Object.assign(record, weekFields(storage, identity.schoolId, stored.data, { ...data, status: undefined }));
  } catch (error) {
    return error instanceof Error ? error.message : 'The week could not be read.';
  }
  delete record.topic;
  if ('lockedBy' in data) record.lockedBy = lockHolder ? personRef(storage, identity.schoolId, lockHolder) : null;
  record.status = settledStatus(record.status, record.topics);
  record.lastEditedBy = personRef(storage, identity.schoolId, identity.userId);
  record.lastEditedAt = iso(storage.stamp());
  // A current save answers the administrator's revision note of its week; a stale one is kept as a
  // conflict instead and answers nothing yet.
  const current = change.baseVersion == null || change.baseVersion === (stored.version ?? 0);
  const notes = list<Data>(scheme.data.revisionNotes);
  const weekNumber = Number(stored.data.weekNumber);
  if (current && notes.some((n) => n.resolved !== true && Number(n.week) === weekNumber)) {
    const now = storage.stamp();
    const revisionNotes = notes.map((n) => (Number(n.week) === weekNumber ? { ...n, resolved: true } : n));
    storage.putRecord({ ...scheme, updatedMs: now, data: { ...scheme.data, revisionNotes, updatedAt: iso(now) } });
  }
  return null;
}

export const SCHEME_WEEK_PUSH_RULE: PushRule = {
  fields: {
    // The status a co-author may give a week online (the editor's Draft and Complete), offline too.
    teacher: {
      writable: ['topic', 'topics', 'objective', 'activities', 'resources', 'status', 'lockedBy', 'lockedAt'],
    },
    admin: { writable: [] },
  },
  validate: weekPushProblem,
  // Two offline edits of one version: both are kept for the administrator, and the teacher's queue
  // is told the change went through, since nothing the teacher can do would settle it.
  keepStale: (change) =>
    conflictRecord(change.storage, change.identity, change.stored!, change.record, change.baseVersion ?? null),
  pullScope: (identity, storage) =>
    identity.role === 'teacher' ? { ids: coAuthoredWeekIds(identity, storage), where: [] } : null,
};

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
