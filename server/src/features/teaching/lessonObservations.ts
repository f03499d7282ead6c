/**
 * Lesson observations and the rubric they are written against. A lead (the administrator or a
 * holder of ACADEMIC_QUALITY) writes an observation as a draft only they see, then shares it with
 * the observed teacher: from then on it cannot change, and that teacher may give one reply (which
 * they may reword). Each observation keeps the rubric it was written with.
 */
import type { Context, Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { iso, markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { callerName } from '../exams/index.js';
import { live } from '../../shared/schoolDay.js';
import { tellTeacher } from './lessonNoteReview.js';
import { accessOf, classLabelOf, dayKey, list, nowOf, requireLead, requireOpen, text } from './qualityRecords.js';
import { liveRecord, personName } from './teachingRecords.js';

type Data = Record<string, unknown>;

export const OBSERVATIONS = 'lesson_observations';
export const RUBRICS = 'observation_rubrics';
export const MAX_RICH_TEXT = 20_000;
export const MAX_NOTE = 1000;
export const MAX_REPLY = 4000;

export const observationTypeDefs = `
type ObservationCriterion { key: String!, label: String!, description: String }
type ObservationRubric { name: String!, levels: [String!]!, criteria: [ObservationCriterion!]!, custom: Boolean! }
input ObservationCriterionInput { key: String, label: String!, description: String }
input ObservationRubricInput { name: String!, levels: [String!]!, criteria: [ObservationCriterionInput!]! }
type ObservationRating {
  key: String!
  label: String!
  description: String
  level: Int
  levelLabel: String
  note: String
}
enum LessonObservationStatus { DRAFT SHARED }
type LessonObservation {
  id: ID!
  teacherId: ID!
  teacherName: String!
  observerName: String!
  classSectionId: ID
  classLabel: String
  subjectId: ID
  subjectName: String
  date: String
  topicText: String
  rubricName: String!
  levels: [String!]!
  ratings: [ObservationRating!]!
  strengths: String
  toDevelop: String
  summary: String
  status: LessonObservationStatus!
  sharedAt: String
  teacherReply: String
  teacherRepliedAt: String
  aboutMe: Boolean!
  canEdit: Boolean!
  canShare: Boolean!
  canDelete: Boolean!
  canReply: Boolean!
  notes: [String!]!
}
input ObservationRatingInput { key: String!, level: Int, note: String }
input LessonObservationInput {
  id: ID
  teacherId: ID!
  classSectionId: ID
  subjectId: ID
  date: String
  topicText: String
  strengths: String
  toDevelop: String
  summary: String
  ratings: [ObservationRatingInput!]
}
extend type Query {
  observationRubric: ObservationRubric!
  lessonObservations(teacherId: ID, status: LessonObservationStatus): [LessonObservation!]!
}
extend type Mutation {
  saveObservationRubric(input: ObservationRubricInput!): ObservationRubric!
  resetObservationRubric: ObservationRubric!
  saveLessonObservation(input: LessonObservationInput!): LessonObservation!
  shareLessonObservation(id: ID!): LessonObservation!
  deleteLessonObservation(id: ID!): Boolean!
  replyToLessonObservation(id: ID!, text: String!): LessonObservation!
}
`;

// ---- The rubric ------------------------------------------------------------------------------

interface Criterion {
  key: string;
  label: string;
  description: string | null;
}
interface Rubric {
  name: string;
  levels: string[];
  criteria: Criterion[];
  custom: boolean;
}

/** The rubric a school has until it saves its own. Levels lowest first; the first means "not seen". */
export const DEFAULT_RUBRIC: Rubric = {
  name: "QEN's lesson observation rubric",
  levels: ['Not seen in this lesson', 'Beginning', 'Developing', 'Secure', 'Strong'],
  criteria: [
    {
      key: 'purpose',
      label: 'Students knew what they were learning',
      description: 'The aim was said or written, and students could say it back in their own words.',
    },
    {
      key: 'explanation',
      label: 'Explanations were clear',
      description: 'New ideas came with worked examples, and the steps were shown before students worked alone.',
    },
    {
      key: 'participation',
      label: 'Students took part',
      description: 'Most students answered, discussed or worked, not only the few who always volunteer.',
    },
    {
      key: 'checking',
      label: 'Understanding was checked',
      description: 'The teacher asked, looked at work or used quick checks, and changed course when needed.',
    },
    {
      key: 'climate',
      label: 'The room was ready to learn',
      description: 'Time was used well, routines were clear and students were respectful to each other.',
    },
    {
      key: 'practice',
      label: 'Students practised the skill',
      description: 'Students spent time doing the work themselves, with tasks that stretched them.',
    },
  ],
  custom: false,
};

const MAX_LEVELS = 7;
const MAX_CRITERIA = 20;
const MAX_LABEL = 200;

/** The school's rubric: its own when saved, else the default. */
export function rubricOf(storage: Storage, schoolId: string): Rubric {
  const stored = liveRecord(storage, RUBRICS, schoolId, schoolId);
  if (!stored) return structuredClone(DEFAULT_RUBRIC);
  return {
    name: text(stored.data.name) ?? DEFAULT_RUBRIC.name,
    levels: (Array.isArray(stored.data.levels) ? stored.data.levels : []).map(String),
    criteria: list(stored.data.criteria).map((c) => ({
      key: String(c.key),
      label: String(c.label ?? ''),
      description: text(c.description),
    })),
    custom: true,
  };
}

const slug = (label: string) =>
  label
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-|-$/g, '')
    .slice(0, 40) || 'item';

/** The rubric as sent, checked: a name, two to seven distinct levels, one to twenty items with labels and unique keys. */
export function checkedRubric(input: {
  name: string;
  levels: string[];
  criteria: Array<{ key?: string | null; label: string; description?: string | null }>;
}): Omit<Rubric, 'custom'> {
  const name = (input.name ?? '').trim();
  if (!name) throw badInput('Give the rubric a name.');
  if (name.length > MAX_LABEL) throw badInput(`Keep the name to ${MAX_LABEL} characters.`);
  const levels = (input.levels ?? []).map((l) => String(l).trim());
  if (levels.length < 2 || levels.length > MAX_LEVELS) throw badInput(`A rubric has from 2 to ${MAX_LEVELS} levels.`);
  if (levels.some((l) => !l || l.length > MAX_LABEL)) throw badInput('Every level needs a name.');
  if (new Set(levels.map((l) => l.toLowerCase())).size !== levels.length)
    throw badInput('Each level needs its own name.');
  const items = input.criteria ?? [];
  if (items.length < 1 || items.length > MAX_CRITERIA) throw badInput(`A rubric has from 1 to ${MAX_CRITERIA} items.`);
  const keys = new Set<string>();
  const criteria = items.map((c) => {
    const label = (c.label ?? '').trim();
    if (!label || label.length > MAX_LABEL) throw badInput('Every item needs a label.');
    const description = (c.description ?? '').trim();
    if (description.length > MAX_NOTE) throw badInput(`Keep each description to ${MAX_NOTE} characters.`);
    let key = (c.key ?? '').trim() || slug(label);
    for (let n = 2; keys.has(key); n += 1) key = `${slug(label)}-${n}`;
    keys.add(key);
    return { key, label, description: description || null };
  });
  return { name, levels, criteria };
}

function observationRubric(_: unknown, __: unknown, ctx: Context): Rubric {
  const { identity } = requireOpen(ctx);
  return rubricOf(ctx.services.storage, identity.schoolId);
}

function saveObservationRubric(_: unknown, { input }: { input: Parameters<typeof checkedRubric>[0] }, ctx: Context) {
  const identity = requireLead(ctx);
  const rubric = checkedRubric(input);
  saveDocument(ctx.services, { collection: RUBRICS, schoolId: identity.schoolId, id: identity.schoolId, data: rubric });
  return rubricOf(ctx.services.storage, identity.schoolId);
}

function resetObservationRubric(_: unknown, __: unknown, ctx: Context) {
  const identity = requireLead(ctx);
  const stored = liveRecord(ctx.services.storage, RUBRICS, identity.schoolId, identity.schoolId);
  if (stored) markDeleted(ctx.services.storage, stored);
  return rubricOf(ctx.services.storage, identity.schoolId);
}

// ---- Observations ----------------------------------------------------------------------------

/** Whether the caller may see the observation: its author always; once shared, its teacher and every lead. */
function visible(o: StoredRecord, identity: Identity, lead: boolean): boolean {
  if (o.data.observerId === identity.userId) return true;
  if (o.data.status !== 'SHARED') return false;
  return lead || o.data.teacherId === identity.userId;
}

/** The observation as the screens read it, with what the caller may do with it. */
export function observationOut(storage: Storage, identity: Identity, o: StoredRecord) {
  const d = o.data;
  const { schoolId } = identity;
  const levels = (Array.isArray(d.levels) ? d.levels : []).map(String);
  const criteria = list(d.criteria);
  const given = new Map(list(d.ratings).map((r) => [String(r.key), r]));
  const draft = d.status !== 'SHARED';
  const mine = d.observerId === identity.userId;
  const aboutMe = d.teacherId === identity.userId;
  const section = liveRecord(storage, 'class_sections', schoolId, text(d.classSectionId));
  const subject = liveRecord(storage, 'subjects', schoolId, text(d.subjectId));
  return {
    id: o.id,
    teacherId: String(d.teacherId),
    teacherName: personName(liveRecord(storage, 'teachers', schoolId, text(d.teacherId))) || 'A former teacher',
    observerName: text(d.observerName) ?? '',
    classSectionId: text(d.classSectionId),
    classLabel: section ? classLabelOf(storage, schoolId, section) : null,
    subjectId: text(d.subjectId),
    subjectName: text(subject?.data.name),
    date: text(d.date),
    topicText: text(d.topicText),
    rubricName: text(d.rubricName) ?? '',
    levels,
    ratings: criteria.map((c) => {
      const r = given.get(String(c.key));
      const level = typeof r?.level === 'number' ? r.level : null;
      return {
        key: String(c.key),
        label: String(c.label ?? ''),
        description: text(c.description),
        level,
        levelLabel: level === null ? null : (levels[level] ?? null),
        note: text(r?.note) ?? '',
      };
    }),
    strengths: text(d.strengths),
    toDevelop: text(d.toDevelop),
    summary: text(d.summary),
    status: draft ? 'DRAFT' : 'SHARED',
    sharedAt: text(d.sharedAt),
    teacherReply: text(d.teacherReply),
    teacherRepliedAt: text(d.teacherRepliedAt),
    aboutMe,
    canEdit: draft && mine,
    canShare: draft && mine,
    canDelete: draft && mine,
    canReply: !draft && aboutMe,
    notes: [
      `Written against the rubric "${text(d.rubricName) ?? ''}".`,
      ...(draft ? ['A draft: only its author sees it until it is shared.'] : []),
    ],
  };
}

function lessonObservations(_: unknown, args: { teacherId?: string | null; status?: string | null }, ctx: Context) {
  const { identity, access } = requireOpen(ctx);
  const { storage } = ctx.services;
  return live(storage, OBSERVATIONS, identity.schoolId)
    .filter((o) => visible(o, identity, access.isLead))
    .filter((o) => !args.teacherId || o.data.teacherId === args.teacherId)
    .filter((o) => !args.status || (o.data.status ?? 'DRAFT') === args.status)
    .sort((a, b) => String(b.data.date ?? '').localeCompare(String(a.data.date ?? '')) || b.updatedMs - a.updatedMs)
    .map((o) => observationOut(storage, identity, o));
}

/** One observation the caller sees; NOT_FOUND otherwise, so a draft's existence stays its author's. */
function observationFor(ctx: Context, identity: Identity, id: string): StoredRecord {
  const o = liveRecord(ctx.services.storage, OBSERVATIONS, identity.schoolId, id);
  if (!o || !visible(o, identity, accessOf(ctx, identity).isLead))
    throw notFound('No observation you can see has that id.');
  return o;
}

/** One of the caller's own drafts; shared observations are refused, they no longer change. */
function ownDraft(ctx: Context, identity: Identity, id: string): StoredRecord {
  const o = observationFor(ctx, identity, id);
  if (o.data.observerId !== identity.userId) throw forbidden('Only the observer changes an observation.');
  if (o.data.status === 'SHARED') throw badInput('This observation has been shared, so it can no longer be changed.');
  return o;
}

interface ObservationInput {
  id?: string | null;
  teacherId: string;
  classSectionId?: string | null;
  subjectId?: string | null;
  date?: string | null;
  topicText?: string | null;
  strengths?: string | null;
  toDevelop?: string | null;
  summary?: string | null;
  ratings?: Array<{ key: string; level?: number | null; note?: string | null }> | null;
}

const boundedText = (value: unknown, max: number, what: string): string | null => {
  const t = typeof value === 'string' ? value.trim() : '';
  if (t.length > max) throw badInput(`Keep ${what} to ${max} characters.`);
  return t || null;
};

/** The ratings as sent, against the observation's criteria and levels: known keys, a level in range or none. */
function checkedRatings(input: ObservationInput['ratings'], criteria: Data[], levels: string[]) {
  const keys = new Set(criteria.map((c) => String(c.key)));
  return (input ?? []).map((r) => {
    if (!keys.has(r.key)) throw badInput(`"${r.key}" is not an item of this observation's rubric.`);
    const level = r.level ?? null;
    if (level !== null && (!Number.isInteger(level) || level < 0 || level >= levels.length)) {
      throw badInput('A rating is one of the rubric levels, or none.');
    }
    return { key: r.key, level, note: boundedText(r.note, MAX_NOTE, 'each note') ?? '' };
  });
}

/** Writes a new draft, or changes one of the caller's drafts; only a lead observes. */
function saveLessonObservation(_: unknown, { input }: { input: ObservationInput }, ctx: Context) {
  const identity = requireLead(ctx);
  const { storage } = ctx.services;
  const { schoolId } = identity;
  const stored = input.id ? ownDraft(ctx, identity, input.id) : null;
  if (!liveRecord(storage, 'teachers', schoolId, input.teacherId)) throw badInput('Choose a teacher of your school.');
  if (input.classSectionId && !liveRecord(storage, 'class_sections', schoolId, input.classSectionId)) {
    throw badInput('No class of your school has that id.');
  }
  if (input.subjectId && !liveRecord(storage, 'subjects', schoolId, input.subjectId)) {
    throw badInput('No subject of your school has that id.');
  }
  const now = nowOf(ctx);
  const day = input.date ? dayKey(input.date) : dayKey(now);
  if (!day) throw badInput('The date of the lesson is not a date.');
  if (day > dayKey(now)) throw badInput('The lesson cannot be after today.');
  const rubric = stored
    ? {
        name: String(stored.data.rubricName ?? ''),
        levels: (stored.data.levels as string[]) ?? [],
        criteria: list(stored.data.criteria),
      }
    : rubricOf(storage, schoolId);
  const data = {
    ...(stored?.data ?? {}),
    teacherId: input.teacherId,
    observerId: identity.userId,
    observerName: callerName(storage, identity),
    classSectionId: input.classSectionId || null,
    subjectId: input.subjectId || null,
    date: `${day}T12:00:00.000Z`,
    topicText: boundedText(input.topicText, MAX_NOTE, 'what the lesson was about'),
    rubricName: rubric.name,
    levels: rubric.levels,
    criteria: rubric.criteria,
    ratings: checkedRatings(input.ratings, rubric.criteria as Data[], rubric.levels),
    strengths: boundedText(input.strengths, MAX_RICH_TEXT, 'what went well'),
    toDevelop: boundedText(input.toDevelop, MAX_RICH_TEXT, 'what to try next'),
    summary: boundedText(input.summary, MAX_RICH_TEXT, 'the summary'),
    status: 'DRAFT',
  };
  const saved = saveDocument(ctx.services, { collection: OBSERVATIONS, schoolId, id: stored?.id ?? newId(), data });
  return observationOut(storage, identity, saved);
}

function shareLessonObservation(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireLead(ctx);
  const o = ownDraft(ctx, identity, id);
  const saved = saveDocument(ctx.services, {
    collection: OBSERVATIONS,
    schoolId: identity.schoolId,
    id: o.id,
    data: { ...o.data, status: 'SHARED', sharedAt: iso(nowOf(ctx)) },
  });
  tellTeacher(ctx, identity, String(o.data.teacherId), {
    title: 'A lesson observation was shared with you',
    message: `${String(o.data.observerName ?? 'An observer')} shared what they saw in your lesson of ${dayKey(o.data.date)}.`,
    entity: { model: 'LessonObservation', id: o.id },
  });
  return observationOut(ctx.services.storage, identity, saved);
}

function deleteLessonObservation(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireLead(ctx);
  markDeleted(ctx.services.storage, ownDraft(ctx, identity, id));
  return true;
}

/** The observed teacher's reply to a shared observation; one reply, which they may reword. */
function replyToLessonObservation(_: unknown, args: { id: string; text: string }, ctx: Context) {
  const { identity } = requireOpen(ctx);
  const o = observationFor(ctx, identity, args.id);
  if (o.data.teacherId !== identity.userId || o.data.status !== 'SHARED') {
    throw forbidden('Only the observed teacher replies, once the observation is shared.');
  }
  const reply = boundedText(args.text, MAX_REPLY, 'the reply');
  if (!reply) throw badInput('Write a reply first.');
  const saved = saveDocument(ctx.services, {
    collection: OBSERVATIONS,
    schoolId: identity.schoolId,
    id: o.id,
    data: { ...o.data, teacherReply: reply, teacherRepliedAt: iso(nowOf(ctx)) },
  });
  return observationOut(ctx.services.storage, identity, saved);
}

export const observationResolvers = {
  Query: { observationRubric, lessonObservations },
  Mutation: {
    saveObservationRubric,
    resetObservationRubric,
    saveLessonObservation,
    shareLessonObservation,
    deleteLessonObservation,
    replyToLessonObservation,
  },
};
