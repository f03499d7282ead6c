/**
 * Study aids a teacher makes from a week's lesson note for one class section: key points (flash
 * cards) and a summary, one of each per section, subject, term and week; their generation from the
 * note's text; and the results of the self-quizzes students take on them in their own client.
 * The teacher writes the content of their own aids; owner and school are the server's.
 */
import { requireIdentity, type Context, type Identity, type Services } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { iso, markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { type Placement, MAX_NOTE_CHARS, placePushedRecord, pushedPlace, teachingPlaceProblem } from './lessonNotes.js';
import { escapeHtml } from './schemeFill.js';
import { liveRecord, liveRecords, refOf } from './teachingRecords.js';

export const KEY_POINTS = 'lesson_key_points';
export const SUMMARIES = 'lesson_summaries';
/** Students' finished self-quizzes: written by the student client, read here only. */
export const SELF_QUIZ_ATTEMPTS = 'self_quiz_attempts';

const SOURCES = ['MANUAL', 'AI'];
/** Cards a set may hold, and the longest front and back kept. */
const MAX_CARDS = 100;
const MAX_FRONT = 500;
const MAX_BACK = 20_000;
/** Cards and recap lines the stand-in's generation makes at most. */
const GENERATED_CARDS = 10;
const RECAP_LINES = 5;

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

// ---------------------------------------------------------------- generation

/** The note's text as lines: one per paragraph, heading or list item, then one per sentence. */
export function textUnits(html: string): string[] {
  const text = html
    .replace(/<\/(p|li|h[1-6]|div|tr)>|<br\s*\/?>/gi, '\n')
    .replace(/<[^>]*>/g, ' ')
    .replace(/&nbsp;/g, ' ')
    .replace(/&amp;/g, '&')
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&#39;/g, "'");
  return text
    .split('\n')
    .flatMap((line) => line.split(/(?<=[.!?])\s+(?=[A-Z0-9])/))
    .map((unit) => unit.replace(/\s+/g, ' ').trim())
    .filter((unit) => unit.split(' ').length >= 3);
}

/**
 * Cards made from the note's lines: "Term: explanation" gives the term and its explanation, "X is
 * (are) Y" asks what X is, any other line is shown after its first words. At most ten, in the
 * note's order; none for a note without text.
 */
export function generateKeyPointCards(html: string): Array<{ front: string; back: string }> {
  return textUnits(html)
    .slice(0, GENERATED_CARDS)
    .map((unit) => {
      const colon = /^([^:]{2,60}):\s*(.+)$/.exec(unit);
      if (colon) return { front: colon[1].trim(), back: `<p>${escapeHtml(colon[2].trim())}</p>` };
      const is = /^(.{2,60}?)\s+(is|are)\s+(.+)$/i.exec(unit);
      if (is) return { front: `What ${is[2].toLowerCase()} ${is[1]}?`, back: `<p>${escapeHtml(unit)}</p>` };
      const words = unit.split(' ');
      return { front: `${words.slice(0, 5).join(' ')}…`, back: `<p>${escapeHtml(unit)}</p>` };
    });
}

/** A short recap: the note's first five lines as a list; empty for a note without text. */
export function generateSummaryHtml(html: string): string {
  const units = textUnits(html).slice(0, RECAP_LINES);
  if (!units.length) return '';
  return `<p>In this lesson we learnt:</p><ul>${units.map((u) => `<li>${escapeHtml(u)}</li>`).join('')}</ul>`;
}

function noteContent(input: { content?: unknown }): string {
  const content = input.content ?? '';
  if (typeof content !== 'string') throw badInput('The note must be text.');
  if (content.length > MAX_NOTE_CHARS) throw badInput(`A note may hold at most ${MAX_NOTE_CHARS} characters.`);
  return content;
}

function generateLessonKeyPoints(_: unknown, { input }: { input: { content?: unknown } }, ctx: Context) {
  requireIdentity(ctx, ['teacher', 'admin']);
  return { keyPoints: generateKeyPointCards(noteContent(input)) };
}

function generateLessonSummary(_: unknown, { input }: { input: { content?: unknown } }, ctx: Context) {
  requireIdentity(ctx, ['teacher', 'admin']);
  return { content: generateSummaryHtml(noteContent(input)) };
}

// ---------------------------------------------------------------- saving

const textWithin = (value: unknown, limit: number, what: string): string => {
  if (value === null || value === undefined) return '';
  if (typeof value !== 'string') throw badInput(`${what} must be text.`);
  if (value.length > limit) throw badInput(`${what} may hold at most ${limit} characters.`);
  return value;
};

/** The cards as kept: front and back trimmed, each with its order; throws for a set that does not read. */
export function cardsOf(value: unknown): Array<{ front: string; back: string; order: number }> {
  let list = value;
  if (typeof value === 'string') {
    try {
      list = JSON.parse(value);
    } catch {
      throw badInput('The key points cannot be read.');
    }
  }
  if (!Array.isArray(list)) throw badInput('The key points must be a list.');
  if (list.length > MAX_CARDS) throw badInput(`A week may hold at most ${MAX_CARDS} key points.`);
  return list.map((raw, i) => {
    const card = (raw && typeof raw === 'object' ? raw : {}) as Data;
    const order = Number(card.order ?? i);
    return {
      front: textWithin(card.front, MAX_FRONT, `The front of key point ${i + 1}`).trim(),
      back: textWithin(card.back, MAX_BACK, `The back of key point ${i + 1}`).trim(),
      order: Number.isInteger(order) && order >= 0 ? order : i,
    };
  });
}

const sourceOf = (value: unknown): string => {
  if (value === null || value === undefined || value === '') return 'MANUAL';
  if (!SOURCES.includes(String(value))) throw badInput('The source is "MANUAL" or "AI".');
  return String(value);
};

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

// ---------------------------------------------------------------- self-quiz results

interface AttemptQuery {
  classSection: string;
  subject: string;
  term: string;
  weekNumber?: number | null;
}

/** A section's self-quiz attempts in a subject and term (one week when given), newest first. */
function classSelfQuizAttempts(_: unknown, args: AttemptQuery, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const { storage } = ctx.services;
  const place = { sectionId: args.classSection, subjectId: args.subject, termId: args.term, weekNumber: null };
  const problem =
    identity.role === 'teacher'
      ? teachingPlaceProblem(storage, identity, place)
      : liveRecord(storage, 'class_sections', identity.schoolId, args.classSection)
        ? null
        : 'No class of your school has that id.';
  if (problem) throw badInput(problem);
  const week = args.weekNumber ?? null;
  return liveRecords(storage, SELF_QUIZ_ATTEMPTS, identity.schoolId, 'classSection', args.classSection)
    .filter(
      (a) =>
        refOf(a.data, 'subject') === args.subject &&
        refOf(a.data, 'term') === args.term &&
        (week === null || a.data.weekNumber === week),
    )
    .sort((a, b) => String(b.data.completedAt ?? '').localeCompare(String(a.data.completedAt ?? '')))
    .map((a) => {
      const studentId = refOf(a.data, 'student');
      const student = liveRecord(storage, 'students', identity.schoolId, studentId);
      return {
        ...a.data,
        id: a.id,
        questions: Array.isArray(a.data.questions) ? a.data.questions : [],
        student: studentId
          ? {
              id: studentId,
              firstName: student?.data.firstName ?? null,
              lastName: student?.data.lastName ?? null,
              studentId: student?.data.studentId ?? null,
            }
          : null,
      };
    });
}

interface AttemptQuestion {
  question: string;
  questionType: string;
  options: string[];
  correctAnswer: string;
  studentAnswer: string | null;
  isCorrect: boolean;
}

/**
 * A finished self-quiz as the student client records it: the student must be in the section; the
 * score is the number of questions answered right.
 */
export function recordSelfQuizAttempt(
  services: Pick<Services, 'storage' | 'bus' | 'emitToSchool'>,
  body: unknown,
  now: number,
): { id: string } | { error: string } {
  const input = (body && typeof body === 'object' ? body : {}) as Data;
  const { storage } = services;
  const student = typeof input.studentId === 'string' ? storage.getRecord('students', input.studentId) : null;
  if (!student || student.deleted || !student.schoolId) return { error: 'No student has that id.' };
  const schoolId = student.schoolId;
  const sectionId = refOf(student.data, 'class');
  const subject = liveRecord(storage, 'subjects', schoolId, String(input.subjectId ?? ''));
  const term = liveRecord(storage, 'terms', schoolId, String(input.termId ?? ''));
  const week = Number(input.weekNumber);
  if (!sectionId || !subject || !term || !Number.isInteger(week) || week < 1) {
    return { error: 'Give the student, a subject and term of their school, and a week from 1.' };
  }
  const questions: AttemptQuestion[] = (Array.isArray(input.questions) ? input.questions : []).map((raw) => {
    const q = (raw && typeof raw === 'object' ? raw : {}) as Data;
    const text = (v: unknown) => (typeof v === 'string' ? v.slice(0, 2000) : '');
    return {
      question: text(q.question),
      questionType: text(q.questionType) || 'MCQ',
      options: Array.isArray(q.options) ? q.options.map(text) : [],
      correctAnswer: text(q.correctAnswer),
      studentAnswer: typeof q.studentAnswer === 'string' ? q.studentAnswer.slice(0, 2000) : null,
      isCorrect: q.isCorrect === true,
    };
  });
  const at = iso(now);
  const saved = saveDocument(services, {
    collection: SELF_QUIZ_ATTEMPTS,
    schoolId,
    data: selfQuizAttempt(
      { sectionId, subjectId: subject.id, termId: term.id, studentId: student.id },
      {
        weekNumber: week,
        source: input.source === 'KEY_POINTS' ? 'KEY_POINTS' : 'LESSON_NOTE',
        questions,
        completedAt: at,
      },
    ),
  });
  return { id: saved.id };
}

/** The stored form of an attempt; the seed and the test control make them alike. */
export function selfQuizAttempt(
  place: { sectionId: string; subjectId: string; termId: string; studentId: string },
  attempt: { weekNumber: number; source: string; questions: AttemptQuestion[]; completedAt: string },
): Data {
  return {
    classSectionId: place.sectionId,
    subjectId: place.subjectId,
    termId: place.termId,
    studentId: place.studentId,
    weekNumber: attempt.weekNumber,
    source: attempt.source,
    status: 'COMPLETED',
    score: attempt.questions.filter((q) => q.isCorrect).length,
    totalQuestions: attempt.questions.length,
    questions: attempt.questions,
    completedAt: attempt.completedAt,
    createdAt: attempt.completedAt,
  };
}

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
