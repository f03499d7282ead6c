/**
 * Study aids a teacher makes from a week's lesson note for one class section: key points (flash
 * cards) and a summary, one of each per section, subject, term and week; their generation from the
 * note's text; and the results of the self-quizzes students take on them in their own client.
 * The teacher writes the content of their own aids; owner and school are the server's.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { iso, markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { type Placement, placePushedRecord, pushedPlace, teachingPlaceProblem } from './teachingPlace.js';
import { liveRecord, liveRecords, refOf } from './teachingRecords.js';
import { cardsOf, noteContent, sourceOf } from './lessonAidInput.js';
import { generateLessonKeyPoints, generateLessonSummary } from './lessonAidGeneration.js';
import { classSelfQuizAttempts } from './selfQuizAttempts.js';

export const KEY_POINTS = 'lesson_key_points';
export const SUMMARIES = 'lesson_summaries';

export const lessonAidTypeDefs = `
extend type LessonKeyPoints_classSection { section: String, class: LessonNoteSectionClass }
extend type LessonSummary_classSection { section: String, class: LessonNoteSectionClass }
type GeneratedKeyPoint { front: String!, back: String! }
type GeneratedKeyPoints { keyPoints: [GeneratedKeyPoint!]! }
type GeneratedSummary { content: String! }
input GenerateLessonKeyPointsInput { content: String, subject: ID, classLevel: Int }
input GenerateLessonSummaryInput { content: String, subject: ID, classLevel: Int }
input KeyPointInput { front: String, back: String, order: Int }
input SaveLessonKeyPointsInput {
  classSection: ID!
  subject: ID!
  term: ID!
  weekNumber: Int!
  keyPoints: [KeyPointInput!]!
  source: String
}
input SaveLessonSummaryInput {
  classSection: ID!
  subject: ID!
  term: ID!
  weekNumber: Int!
  content: String
  source: String
}
type DeleteLessonAidResult { success: Boolean!, message: String, id: ID }
type SelfQuizStudent { id: ID, firstName: String, lastName: String, studentId: String }
type SelfQuizQuestion {
  question: String
  questionType: String
  options: [String]
  correctAnswer: String
  studentAnswer: String
  isCorrect: Boolean
}
type SelfQuizAttempt {
  id: ID!
  weekNumber: Int
  source: String
  status: String
  score: Float
  totalQuestions: Int
  completedAt: String
  createdAt: String
  student: SelfQuizStudent
  questions: [SelfQuizQuestion!]!
}
extend type Query {
  classSelfQuizAttempts(classSection: ID!, subject: ID!, term: ID!, weekNumber: Int): [SelfQuizAttempt!]!
}
extend type Mutation {
  generateLessonKeyPoints(input: GenerateLessonKeyPointsInput!): GeneratedKeyPoints!
  generateLessonSummary(input: GenerateLessonSummaryInput!): GeneratedSummary!
  saveLessonKeyPoints(input: SaveLessonKeyPointsInput!): LessonKeyPoints!
  saveLessonSummary(input: SaveLessonSummaryInput!): LessonSummary!
  deleteLessonKeyPoints(id: ID!): DeleteLessonAidResult!
  deleteLessonSummary(id: ID!): DeleteLessonAidResult!
}
`;

type Data = Record<string, unknown>;

// ---------------------------------------------------------------- saving

type AidPlace = Placement;

/** The aid of a store kept at one section, subject, term and week, other than `exceptId`. */
function aidAt(storage: Storage, collection: string, schoolId: string, place: AidPlace, exceptId: string | null) {
  return (
    liveRecords(storage, collection, schoolId, 'classSection', place.sectionId ?? '').find(
      (aid) =>
        aid.id !== exceptId &&
        refOf(aid.data, 'subject') === place.subjectId &&
        refOf(aid.data, 'term') === place.termId &&
        aid.data.weekNumber === place.weekNumber,
    ) ?? null
  );
}

/** Why a teacher may not keep an aid at this place, or null: a week is required. */
function aidPlaceProblem(storage: Storage, identity: Identity, place: AidPlace): string | null {
  if (place.weekNumber === null || place.weekNumber === undefined) return 'Choose the week.';
  return teachingPlaceProblem(storage, identity, place);
}

/** A stored aid with its section and class spelled out. */
export function aidAnswer(storage: Storage, aid: StoredRecord): Data {
  const schoolId = aid.schoolId ?? '';
  const d = aid.data;
  const sectionId = refOf(d, 'classSection');
  const section = liveRecord(storage, 'class_sections', schoolId, sectionId);
  const classId = section ? refOf(section.data, 'class') : null;
  const klass = liveRecord(storage, 'classes', schoolId, classId);
  return {
    ...d,
    id: aid.id,
    createdAt: d.createdAt ?? iso(aid.updatedMs),
    updatedAt: iso(aid.updatedMs),
    source: d.source ?? 'MANUAL',
    school: { id: schoolId },
    teacher: { id: refOf(d, 'teacher') },
    subject: { id: refOf(d, 'subject') },
    term: { id: refOf(d, 'term') },
    schemeOfWorkWeek: refOf(d, 'schemeOfWorkWeek') ? { id: refOf(d, 'schemeOfWorkWeek') } : null,
    classSection: sectionId
      ? {
          id: sectionId,
          section: section?.data.section ?? null,
          class: classId ? { id: classId, name: klass?.data.name ?? null } : null,
        }
      : null,
  };
}

interface SaveInput {
  classSection: string;
  subject: string;
  term: string;
  weekNumber: number;
  source?: string | null;
}

/**
 * Keeps the caller's aid of a section, subject, term and week: the one stored there is changed,
 * otherwise a new one is made. Another teacher's aid at the same place is theirs to change.
 */
function saveAid(ctx: Context, collection: string, input: SaveInput, fields: Data) {
  const identity = requireIdentity(ctx, ['teacher']);
  const { storage } = ctx.services;
  const place = {
    sectionId: input.classSection,
    subjectId: input.subject,
    termId: input.term,
    weekNumber: input.weekNumber,
  };
  const problem = aidPlaceProblem(storage, identity, place);
  if (problem) throw badInput(problem);
  const stored = aidAt(storage, collection, identity.schoolId, place, null);
  if (stored && refOf(stored.data, 'teacher') !== identity.userId) {
    throw forbidden('Another teacher keeps this week for the class.');
  }
  const saved = saveDocument(ctx.services, {
    collection,
    schoolId: identity.schoolId,
    id: stored?.id,
    data: {
      ...(stored?.data ?? { schemeOfWorkWeekId: null, createdAt: iso(storage.stamp()) }),
      schoolId: identity.schoolId,
      teacherId: identity.userId,
      classSectionId: place.sectionId,
      subjectId: place.subjectId,
      termId: place.termId,
      weekNumber: place.weekNumber,
      ...fields,
      source: sourceOf(input.source),
    },
  });
  return aidAnswer(storage, saved);
}

function saveLessonKeyPoints(_: unknown, { input }: { input: SaveInput & { keyPoints: unknown } }, ctx: Context) {
  return saveAid(ctx, KEY_POINTS, input, { keyPoints: cardsOf(input.keyPoints) });
}

function saveLessonSummary(_: unknown, { input }: { input: SaveInput & { content?: unknown } }, ctx: Context) {
  return saveAid(ctx, SUMMARIES, input, { content: noteContent(input) });
}

function deleteAid(ctx: Context, collection: string, id: string, message: string) {
  const identity = requireIdentity(ctx, ['teacher']);
  const { storage } = ctx.services;
  const aid = liveRecord(storage, collection, identity.schoolId, id);
  if (!aid) throw notFound('Nothing is kept under that id.');
  if (refOf(aid.data, 'teacher') !== identity.userId) throw forbidden('This belongs to another teacher.');
  markDeleted(storage, aid);
  return { success: true, message, id };
}

// ---------------------------------------------------------------- push rules

/**
 * A teacher's offline aid, checked as the save operation checks it: a place the teacher teaches,
 * one aid a place, content within its limits; owner and school are the caller's.
 */
function aidPushRule(collection: string, content: (record: Data) => void): PushRule {
  const validate = (change: RuleChange): string | null => {
    const { identity, storage, stored, record, operation } = change;
    if (operation === 'delete') return null;
    const place = pushedPlace(change);
    const problem = aidPlaceProblem(storage, identity, place);
    if (problem) return problem;
    if (aidAt(storage, collection, identity.schoolId, place, stored?.id ?? null)) {
      return `Week ${String(place.weekNumber)} of this class, subject and term is already kept.`;
    }
    try {
      content(record);
      record.source = sourceOf(record.source);
    } catch (error) {
      return (error as Error).message;
    }
    placePushedRecord(record, place, identity);
    if (!stored) record.schemeOfWorkWeekId = null;
    return null;
  };
  const placeFields = ['weekNumber', 'classSection', 'classSectionId', 'subject', 'subjectId', 'term', 'termId'];
  const contentField = collection === KEY_POINTS ? 'keyPoints' : 'content';
  return {
    owner: 'teacher',
    fields: { teacher: { writable: [contentField, 'source', ...placeFields] } },
    validate,
  };
}

export const KEY_POINTS_PUSH_RULE = aidPushRule(KEY_POINTS, (record) => {
  record.keyPoints = cardsOf(record.keyPoints ?? []);
});
export const SUMMARY_PUSH_RULE = aidPushRule(SUMMARIES, (record) => {
  record.content = noteContent(record);
});

export const lessonAidResolvers = {
  Query: { classSelfQuizAttempts },
  Mutation: {
    generateLessonKeyPoints,
    generateLessonSummary,
    saveLessonKeyPoints,
    saveLessonSummary,
    deleteLessonKeyPoints: (_: unknown, { id }: { id: string }, ctx: Context) =>
      deleteAid(ctx, KEY_POINTS, id, 'Key points deleted'),
    deleteLessonSummary: (_: unknown, { id }: { id: string }, ctx: Context) =>
      deleteAid(ctx, SUMMARIES, id, 'Summary deleted'),
  },
};
