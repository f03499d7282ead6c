/**
 * Writing a question set from the editor: `createQuestion` and `modifyQuestion`. The school and the
 * author come from the token; a teacher writes only their own sets and moves them no further than
 * SUBMITTED; the totals are recomputed from the sections with the page's own computation.
 */
import { questionSetTotals } from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { refId } from '../../sync/projection.js';
import { recordQuestionSetChange } from '../homes/index.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { liveRecords, refOf } from './examRules.js';
import { QUESTION_STATUSES } from './questionSetRecords.js';

export const questionSetTypeDefs = `
input CreateQuestionInput {
  class: Int
  exam: ID
  examType: ID
  instructions: String
  paper: String
  "Ignored: the school is the caller's."
  school: ID
  sections: JSON!
  status: String
  subject: ID
  "Ignored: a teacher's set is the caller's own."
  teacher: ID
  "Ignored: recomputed from the sections."
  totalPoints: Float
  "Ignored: recomputed from the sections."
  totalQuestions: Int
}
input UpdateQuestionInput {
  id: ID!
  class: Int
  exam: ID
  examType: ID
  instructions: String
  paper: String
  school: ID
  sections: JSON
  status: String
  subject: ID
  teacher: ID
  totalPoints: Float
  totalQuestions: Int
}
extend type Mutation {
  createQuestion(input: CreateQuestionInput!): Question!
  modifyQuestion(input: UpdateQuestionInput!): Question!
}
`;

const TEACHER_STATUSES = ['DRAFT', 'SUBMITTED'];
const MAX_SECTIONS = 100;
const MAX_QUESTIONS = 1000;
const MAX_INSTRUCTIONS = 5000;
/** Kept by the server for each question: students' flags are never written by an author. */
const SERVER_QUESTION_FIELDS = ['flags', 'hasOpenFlag'];

interface SetInput {
  id?: string;
  class?: number | null;
  exam?: string | null;
  examType?: string | null;
  instructions?: string | null;
  paper?: string | null;
  sections?: unknown;
  status?: string | null;
  subject?: string | null;
}

const objectOf = (value: unknown): Record<string, unknown> | null =>
  value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;

/** A plain copy without the client's `__typename` keys, at every depth. */
function withoutTypenames(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(withoutTypenames);
  const object = objectOf(value);
  if (!object) return value;
  return Object.fromEntries(
    Object.entries(object)
      .filter(([key]) => key !== '__typename')
      .map(([key, v]) => [key, withoutTypenames(v)]),
  );
}

/**
 * The sections as they will be stored: a list of sections, each with an id and a list of
 * questions with ids; students' flags are taken from the stored copy, never from the author.
 */
function cleanSections(raw: unknown, stored: unknown): Record<string, unknown>[] {
  if (!Array.isArray(raw)) throw badInput('A question set needs its sections as a list.');
  if (raw.length === 0) throw badInput('A question set needs at least one section.');
  if (raw.length > MAX_SECTIONS) throw badInput(`A question set has at most ${MAX_SECTIONS} sections.`);
  const flags = new Map<string, Record<string, unknown>>();
  for (const section of Array.isArray(stored) ? stored : []) {
    for (const q of (objectOf(section)?.questions as unknown[]) ?? []) {
      const question = objectOf(q);
      if (typeof question?.id === 'string') flags.set(question.id, question);
    }
  }
  let count = 0;
  return raw.map((given, i) => {
    const section = objectOf(withoutTypenames(given));
    if (!section || typeof section.id !== 'string' || !section.id) {
      throw badInput(`Section ${i + 1} has no id.`);
    }
    const questions = section.questions ?? [];
    if (!Array.isArray(questions)) throw badInput(`Section ${i + 1}: its questions must be a list.`);
    count += questions.length;
    if (count > MAX_QUESTIONS) throw badInput(`A question set has at most ${MAX_QUESTIONS} questions.`);
    return {
      ...section,
      questions: questions.map((q, n) => {
        const question = objectOf(q);
        if (!question || typeof question.id !== 'string' || !question.id) {
          throw badInput(`Section ${i + 1}, question ${n + 1} has no id.`);
        }
        const kept = flags.get(question.id);
        const out: Record<string, unknown> = { ...question, section: section.id };
        for (const field of SERVER_QUESTION_FIELDS) {
          if (kept && field in kept) out[field] = kept[field];
          else delete out[field];
        }
        return out;
      }),
    };
  });
}

function ownRef(storage: Storage, collection: string, schoolId: string, id: unknown, what: string): string | null {
  if (id === null || id === undefined || id === '') return null;
  const record = typeof id === 'string' ? storage.getRecord(collection, id) : null;
  if (!record || record.deleted || record.schoolId !== schoolId)
    throw badInput(`That ${what} does not exist in your school.`);
  return record.id;
}

/** The stored fields an input gives, each checked against the caller's school. */
function setFields(ctx: Context, identity: Identity, input: SetInput, stored: StoredRecord | null) {
  const { storage } = ctx.services;
  const out: Record<string, unknown> = {};
  const given = (field: keyof SetInput) => Object.prototype.hasOwnProperty.call(input, field);
  if (given('status') || !stored) {
    const status = input.status ?? 'DRAFT';
    if (!(QUESTION_STATUSES as readonly string[]).includes(status)) {
      throw badInput(`"${String(status).slice(0, 40)}" is not a question status.`);
    }
    if (identity.role === 'teacher' && !TEACHER_STATUSES.includes(status) && status !== stored?.data.status) {
      throw forbidden('A teacher saves a question set as a draft or submits it; only the administrator approves.');
    }
    out.status = status;
  }
  if (given('exam')) out.examId = ownRef(storage, 'exams', identity.schoolId, input.exam, 'assessment');
  if (given('examType')) {
    const typeId = ownRef(storage, 'exam_types', identity.schoolId, input.examType, 'exam type');
    const examId = (given('exam') ? out.examId : refOf(stored?.data ?? {}, 'exam')) as string | null;
    const type = typeId ? storage.getRecord('exam_types', typeId) : null;
    if (type && examId && refOf(type.data, 'exam') !== examId)
      throw badInput('That exam type belongs to another assessment.');
    out.examTypeId = typeId;
  }
  if (given('subject')) out.subjectId = ownRef(storage, 'subjects', identity.schoolId, input.subject, 'subject');
  if (given('class')) {
    if (input.class !== null && input.class !== undefined && !(Number.isInteger(input.class) && input.class >= 0)) {
      throw badInput('The class level must be a whole number from 0.');
    }
    out.classNum = input.class ?? null;
  }
  if (given('paper'))
    out.paper = typeof input.paper === 'string' && input.paper.trim() ? input.paper.trim() : 'GENERAL_PAPER';
  if (given('instructions')) {
    const text = typeof input.instructions === 'string' ? input.instructions : '';
    if (text.length > MAX_INSTRUCTIONS) throw badInput(`Instructions have at most ${MAX_INSTRUCTIONS} characters.`);
    out.instructions = text;
  }
  if (given('sections') || !stored) {
    out.sections = cleanSections(input.sections, stored?.data.sections);
    Object.assign(out, questionSetTotals(out.sections as never));
  }
  return out;
}

function named(storage: Storage, collection: string, id: string | null, fields: string[]) {
  const record = id ? storage.getRecord(collection, id) : null;
  if (!record || record.deleted) return id ? { id } : null;
  return { id: record.id, ...Object.fromEntries(fields.map((f) => [f, record.data[f] ?? null])) };
}

/** The set with what the editor's answer expands: exam, exam type, subject, author and grade records. */
export function expandedSet(storage: Storage, set: StoredRecord): Record<string, unknown> {
  const d = set.data;
  const examId = refOf(d, 'exam');
  const exam = named(storage, 'exams', examId, ['name']) as Record<string, unknown> | null;
  if (exam && examId) {
    const record = storage.getRecord('exams', examId)!;
    exam.cass = named(storage, 'cass', record ? refOf(record.data, 'cass') : null, ['name']);
    const session = named(storage, 'sessions', record ? refOf(record.data, 'session') : null, ['year']);
    exam.session = session;
  }
  const grades = liveRecords(storage, 'grade_records', set.schoolId!, 'question', set.id).map((g) => ({
    ...g.data,
    id: g.id,
    student: named(storage, 'students', refOf(g.data, 'student'), ['firstName', 'lastName', 'studentId']),
  }));
  return {
    ...d,
    id: set.id,
    updatedAt: new Date(set.updatedMs).toISOString(),
    exam,
    examType: named(storage, 'exam_types', refOf(d, 'examType'), ['type']),
    subject: named(storage, 'subjects', refOf(d, 'subject'), ['name']),
    teacher: named(storage, 'teachers', refOf(d, 'teacher'), ['firstName', 'lastName']),
    grades,
    noOfGrades: grades.length,
  };
}

function createQuestion(_: unknown, { input }: { input: SetInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const fields = setFields(ctx, identity, input, null);
  const { storage } = ctx.services;
  const saved = storage.transaction(() => {
    const created = saveDocument(ctx.services, {
      collection: 'questions',
      schoolId: identity.schoolId,
      data: {
        schoolId: identity.schoolId,
        teacherId: identity.role === 'teacher' ? identity.userId : null,
        examId: null,
        examTypeId: null,
        subjectId: null,
        classNum: null,
        paper: 'GENERAL_PAPER',
        instructions: '',
        ...fields,
        comments: [],
        stats: null,
        noOfGrades: 0,
        hasOpenFlags: 0,
        createdBy: { id: identity.userId, model: identity.role === 'admin' ? 'School' : 'Teacher' },
      },
    });
    recordQuestionSetChange(storage, identity.schoolId, {
      id: created.id,
      savedBy: identity.userId,
      before: null,
      after: created.data,
      at: nowText(ctx),
    });
    return created;
  });
  return expandedSet(storage, saved);
}

const nowText = (ctx: Context) => new Date(schoolNow(ctx.services)).toISOString();

function modifyQuestion(_: unknown, { input }: { input: SetInput & { id: string } }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  const saved = storage.transaction(() => {
    const stored = typeof input.id === 'string' ? storage.getRecord('questions', input.id) : null;
    if (!stored || stored.deleted || stored.schoolId !== identity.schoolId) throw notFound('Question not found.');
    if (identity.role === 'teacher' && refId(stored.data.teacherId ?? stored.data.teacher) !== identity.userId) {
      throw forbidden('This question set belongs to someone else.');
    }
    const fields = setFields(ctx, identity, input, stored);
    const changed = saveDocument(ctx.services, {
      collection: 'questions',
      schoolId: identity.schoolId,
      id: stored.id,
      data: { ...stored.data, ...fields },
    });
    recordQuestionSetChange(storage, identity.schoolId, {
      id: stored.id,
      savedBy: identity.userId,
      before: stored.data,
      after: changed.data,
      at: nowText(ctx),
    });
    return changed;
  });
  return expandedSet(storage, saved);
}

export const questionSetResolvers = { createQuestion, modifyQuestion };
