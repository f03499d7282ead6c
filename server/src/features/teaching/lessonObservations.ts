/**
 * Lesson observations and the rubric they are written against. A lead (the administrator or a
 * holder of ACADEMIC_QUALITY) writes an observation as a draft only they see, then shares it with
 * the observed teacher: from then on it cannot change, and that teacher may give one reply (which
 * they may reword). Each observation keeps the rubric it was written with.
 */
import { utcDayKey } from '@qen/contract';
import type { Context } from '../../graphql/context.js';
import { badInput, forbidden } from '../../graphql/errors.js';
import { newId } from '../../storage/ids.js';
import { iso, markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { callerName } from '../exams/index.js';
import { live } from '../../shared/schoolDay.js';
import { tellTeacher } from './lessonNoteReview.js';
import {
  MAX_NOTE,
  MAX_REPLY,
  MAX_RICH_TEXT,
  OBSERVATIONS,
  observationFor,
  observationOut,
  ownDraft,
  visible,
  type Data,
} from './observationRecords.js';
import { observationRubric, resetObservationRubric, rubricOf, saveObservationRubric } from './observationRubric.js';
import { list, nowOf, requireLead, requireOpen } from './qualityRecords.js';
import { liveRecord } from './teachingRecords.js';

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
  const day = input.date ? utcDayKey(input.date) : utcDayKey(now);
  if (!day) throw badInput('The date of the lesson is not a date.');
  if (day > utcDayKey(now)) throw badInput('The lesson cannot be after today.');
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
    message: `${String(o.data.observerName ?? 'An observer')} shared what they saw in your lesson of ${utcDayKey(o.data.date)}.`,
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
