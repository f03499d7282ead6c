/**
 * The school's curriculum library as the scheme-of-work screens and the library screen use it: a
 * teacher searches the topics of a subject and class level, and adds one when the library lacks
 * it. A teacher's topic waits for the administrator's review (PENDING_REVIEW) and is usable by the
 * co-teachers at once; the administrator's own topics join the library approved.
 */
import { requireIdentity, type Context, type Identity, type Services } from '../../graphql/context.js';
import { badInput, forbidden } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { SCHEME_WEEKS } from '../exams/index.js';
import {
  CURRICULUM_TOPICS,
  levelsTaught,
  liveRecord,
  MAX_OBJECTIVE_CHARS,
  MAX_TOPIC_CHARS,
  refOf,
} from './teachingRecords.js';

export const MAX_TOPIC_PAGE = 100;

export const curriculumTopicTypeDefs = `
type CurriculumTopic {
  id: ID!
  title: String!
  objective: String
  status: String!
  source: String
  classGrade: Int
  classGradeName: String
  usageCount: Int!
  approvedBy: JSON
  approvedAt: String
  createdAt: String
  updatedAt: String
  school: SchemeNamedRef
  subject: SchemeNamedRef
  contributedBy: SchemePersonRef
}
type CurriculumTopicPageResult { total: Int!, page: Int!, limit: Int!, hasMore: Boolean!, items: [CurriculumTopic!]! }
input CurriculumTopicQueryInput { status: String, subject: ID, classGrade: Int, search: String, limit: Int, page: Int }
input CreateCurriculumTopicInput { school: ID, subject: ID!, classGrade: Int!, title: String!, objective: String }
extend type Query {
  curriculumTopics(input: CurriculumTopicQueryInput!): CurriculumTopicPageResult!
}
extend type Mutation {
  createCurriculumTopic(input: CreateCurriculumTopicInput!): CurriculumTopic
}
`;

const textOrNull = (value: unknown) => (typeof value === 'string' ? value : null);
const sameTitle = (a: unknown, b: string) => typeof a === 'string' && a.trim().toLowerCase() === b.trim().toLowerCase();

/** A topic as a week keeps it. */
export const topicRef = (topic: StoredRecord) => ({
  id: topic.id,
  title: String(topic.data.title ?? ''),
  objective: textOrNull(topic.data.objective),
  status: String(topic.data.status ?? 'PENDING_REVIEW'),
});

/** How many weeks of the school's schemes name each topic, by topic id. */
export function topicUsage(storage: Storage, schoolId: string): Map<string, number> {
  const uses = new Map<string, number>();
  const weeks = storage.listLive({ collection: SCHEME_WEEKS, schoolId, where: [], offset: 0, limit: 100_000 }).items;
  for (const week of weeks) {
    const ids = new Set<string>();
    const entries = Array.isArray(week.data.topics) ? week.data.topics : [];
    for (const entry of entries) {
      const id = (entry as { topic?: { id?: unknown } } | null)?.topic?.id;
      if (typeof id === 'string') ids.add(id);
    }
    const single = (week.data.topic as { id?: unknown } | null | undefined)?.id;
    if (typeof single === 'string') ids.add(single);
    for (const id of ids) uses.set(id, (uses.get(id) ?? 0) + 1);
  }
  return uses;
}

/** A topic as the library and the search read it; `usage` counts the weeks naming it (read when absent). */
export function curriculumTopicOut(storage: Storage, topic: StoredRecord, usage?: Map<string, number>) {
  const d = topic.data;
  const schoolId = topic.schoolId ?? '';
  const subjectId = refOf(d, 'subject');
  const contributor = refOf(d, 'contributedBy');
  const teacher = liveRecord(storage, 'teachers', schoolId, contributor);
  const school = storage.getRecord('schools', schoolId);
  const classes = (school?.data.educationSystem as { classes?: unknown } | undefined)?.classes;
  return {
    ...topicRef(topic),
    source: textOrNull(d.source),
    classGrade: Number(d.classGrade),
    classGradeName: Array.isArray(classes) ? textOrNull(classes[Number(d.classGrade)]) : null,
    usageCount: (usage ?? topicUsage(storage, schoolId)).get(topic.id) ?? 0,
    approvedBy: d.approvedBy ?? null,
    approvedAt: textOrNull(d.approvedAt),
    createdAt: textOrNull(d.createdAt),
    updatedAt: textOrNull(d.updatedAt),
    school: { id: schoolId, name: textOrNull(school?.data.name) },
    subject: subjectId
      ? { id: subjectId, name: textOrNull(liveRecord(storage, 'subjects', schoolId, subjectId)?.data.name) }
      : null,
    contributedBy: contributor
      ? {
          id: contributor,
          firstName: textOrNull(teacher?.data.firstName),
          lastName: textOrNull(teacher?.data.lastName),
        }
      : null,
  };
}

interface TopicWanted {
  subjectId: string;
  classGrade: number;
  title: string;
  objective?: string | null;
  status: 'APPROVED' | 'PENDING_REVIEW';
  source: string;
}

/** The library's topic of this title for the subject and level (a rejected one aside), made when it has none. */
export function findOrCreateTopic(
  services: Pick<Services, 'storage' | 'bus' | 'emitToSchool'>,
  identity: Identity,
  wanted: TopicWanted,
): StoredRecord {
  const { storage } = services;
  const known = storage
    .listLive({
      collection: CURRICULUM_TOPICS,
      schoolId: identity.schoolId,
      where: [{ paths: ['$.subjectId', '$.subject', '$.subject.id'], value: wanted.subjectId }],
      offset: 0,
      limit: 10_000,
    })
    .items.find(
      (t) =>
        Number(t.data.classGrade) === wanted.classGrade &&
        sameTitle(t.data.title, wanted.title) &&
        t.data.status !== 'REJECTED',
    );
  if (known) return known;
  return saveDocument(services, {
    collection: CURRICULUM_TOPICS,
    schoolId: identity.schoolId,
    data: {
      schoolId: identity.schoolId,
      subjectId: wanted.subjectId,
      classGrade: wanted.classGrade,
      title: wanted.title,
      objective: wanted.objective ?? null,
      status: wanted.status,
      source: wanted.source,
      usageCount: 0,
      contributedById: identity.role === 'teacher' ? identity.userId : null,
      ...(wanted.status === 'APPROVED' && identity.role === 'admin'
        ? { approvedBy: { id: identity.userId, model: 'School' }, approvedAt: iso(storage.stamp()) }
        : {}),
    },
  });
}

interface TopicQuery {
  status?: string | null;
  subject?: string | null;
  classGrade?: number | null;
  search?: string | null;
  limit?: number | null;
  page?: number | null;
}

/**
 * A page of the school's topics, by title. A teacher reads only the subjects they take and never
 * rejected topics; the administrator reads the whole library.
 */
function curriculumTopics(_: unknown, { input }: { input: TopicQuery }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  if (identity.role === 'teacher') {
    if (!input.subject) throw badInput('Name the subject whose topics you want.');
    if (levelsTaught(storage, identity.schoolId, identity.userId, input.subject).size === 0) {
      throw forbidden('Only a teacher of this subject reads its topics.');
    }
  }
  const limit = Math.min(Math.max(Math.trunc(Number(input.limit ?? 25)) || 25, 1), MAX_TOPIC_PAGE);
  const page = Math.max(Math.trunc(Number(input.page ?? 1)) || 1, 1);
  const search = (input.search ?? '').trim().toLowerCase();
  const has = (value: unknown) => typeof value === 'string' && value.toLowerCase().includes(search);
  const where = input.subject ? [{ paths: ['$.subjectId', '$.subject', '$.subject.id'], value: input.subject }] : [];
  const matching = storage
    .listLive({ collection: CURRICULUM_TOPICS, schoolId: identity.schoolId, where, offset: 0, limit: 10_000 })
    .items.filter(
      (t) =>
        (input.classGrade == null || Number(t.data.classGrade) === Number(input.classGrade)) &&
        (!input.status || t.data.status === input.status) &&
        (identity.role === 'admin' || t.data.status !== 'REJECTED') &&
        (!search || has(t.data.title) || has(t.data.objective)),
    )
    .sort((a, b) => String(a.data.title).localeCompare(String(b.data.title)));
  const usage = topicUsage(storage, identity.schoolId);
  const items = matching.slice((page - 1) * limit, page * limit).map((t) => curriculumTopicOut(storage, t, usage));
  return { total: matching.length, page, limit, hasMore: page * limit < matching.length, items };
}

interface TopicInput {
  school?: string | null;
  subject: string;
  classGrade: number;
  title: string;
  objective?: string | null;
}

/** A topic's title and objective trimmed and checked: refused when the title is blank or either is too long. */
export function topicText(input: { title?: unknown; objective?: unknown }): {
  title: string;
  objective: string | null;
} {
  const title = String(input.title ?? '').trim();
  if (!title) throw badInput('A topic needs a title.');
  if (title.length > MAX_TOPIC_CHARS) throw badInput(`A topic title may hold at most ${MAX_TOPIC_CHARS} characters.`);
  const objective = typeof input.objective === 'string' ? input.objective.trim() : '';
  if (objective.length > MAX_OBJECTIVE_CHARS) {
    throw badInput(`An objective may hold at most ${MAX_OBJECTIVE_CHARS} characters.`);
  }
  return { title, objective: objective || null };
}

/**
 * A new topic: a teacher's waits for review, the administrator's joins the library approved
 * (approving a waiting topic of that title). The library's own when one of that title exists.
 */
function createCurriculumTopic(_: unknown, { input }: { input: TopicInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  if (input.school && input.school !== identity.schoolId) throw forbidden('A topic is added to your own school only.');
  const classGrade = Math.trunc(Number(input.classGrade));
  if (identity.role === 'admin') {
    const topic = adminTopic(ctx.services, identity, { subjectId: input.subject, classGrade, ...topicText(input) });
    return curriculumTopicOut(storage, topic);
  }
  if (!levelsTaught(storage, identity.schoolId, identity.userId, input.subject).has(classGrade)) {
    throw forbidden('Only a teacher of this subject and class adds its topics.');
  }
  const topic = findOrCreateTopic(ctx.services, identity, {
    subjectId: input.subject,
    classGrade,
    ...topicText(input),
    status: 'PENDING_REVIEW',
    source: 'TEACHER',
  });
  return curriculumTopicOut(storage, topic);
}

/** The school's class names in order: a topic's class level is a position among them. */
export function schoolClassNames(storage: Storage, schoolId: string): string[] {
  const classes = (storage.getRecord('schools', schoolId)?.data.educationSystem as { classes?: unknown } | undefined)
    ?.classes;
  return Array.isArray(classes) ? classes.map((name) => String(name ?? '')) : [];
}

/**
 * The administrator's topic of a subject and class level, approved: refused for a subject of
 * another school or a level the school does not have. One of that title already waiting for
 * review is approved; `source` says where a new one came from (the administrator by default).
 */
export function adminTopic(
  services: Pick<Services, 'storage' | 'bus' | 'emitToSchool'>,
  identity: Identity,
  wanted: { subjectId: string; classGrade: number; title: string; objective: string | null; source?: string },
): StoredRecord {
  const { storage } = services;
  if (!liveRecord(storage, 'subjects', identity.schoolId, wanted.subjectId)) {
    throw badInput('Pick a subject of this school.');
  }
  const levels = schoolClassNames(storage, identity.schoolId).length;
  if (!Number.isInteger(wanted.classGrade) || wanted.classGrade < 0 || (levels > 0 && wanted.classGrade >= levels)) {
    throw badInput('Pick a class of this school.');
  }
  const topic = findOrCreateTopic(services, identity, {
    ...wanted,
    status: 'APPROVED',
    source: wanted.source ?? 'SCHOOL',
  });
  if (topic.data.status !== 'PENDING_REVIEW') return topic;
  return saveDocument(services, {
    collection: CURRICULUM_TOPICS,
    schoolId: identity.schoolId,
    id: topic.id,
    data: {
      ...topic.data,
      status: 'APPROVED',
      approvedBy: { id: identity.userId, model: 'School' },
      approvedAt: iso(storage.stamp()),
    },
  });
}

export const curriculumTopicResolvers = {
  Query: { curriculumTopics },
  Mutation: { createCurriculumTopic },
};
