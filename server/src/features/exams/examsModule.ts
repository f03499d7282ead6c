import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import type { PushRule } from '../../sync/pushRules.js';
import { iso, markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { examProblem, isExamEvent, liveRecords, refOf } from './examRules.js';
import { aiWritingAssistResolver, writingAssistTypeDefs } from './writingAssist.js';
import { questionBankResolvers, questionBankTypeDefs } from './questionBank.js';
import { questionsPushRule } from './questionPushRule.js';
import { questionAiResolvers, questionAiTypeDefs } from './questionAi.js';
import { questionSetResolvers, questionSetTypeDefs } from './questionSets.js';
import { schemeTopicsResolvers, schemeTopicsTypeDefs } from './schemeTopics.js';

const typeDefs = `
input ExamEventInput { startDate: String, endDate: String }
input CreateExamInput {
  name: String!
  "Ignored: the school is the caller's."
  school: ID
  session: ID!
  term: ID!
  cass: ID
  examCategory: String
  targetClass: Int
  event: ExamEventInput
  settings: JSON
}
input UpdateActiveExamInput { id: ID!, status: Boolean! }
type DeleteExamResult { success: Boolean!, message: String, id: ID }
extend type Mutation {
  createExam(input: CreateExamInput!): Exam!
  deleteExam(id: ID!): DeleteExamResult!
  updateActiveExam(input: UpdateActiveExamInput!): Exam!
}
`;

interface CreateExamInput {
  name: string;
  session: string;
  term: string;
  cass?: string | null;
  examCategory?: string | null;
  targetClass?: number | null;
  event?: { startDate?: string | null; endDate?: string | null } | null;
  settings?: unknown;
}

const readableDate = (value: unknown): value is string =>
  typeof value === 'string' && value.trim() !== '' && !Number.isNaN(Date.parse(value));

export function ownExam(ctx: Context, schoolId: string, id: string): StoredRecord {
  const exam = ctx.services.storage.getRecord('exams', id);
  if (!exam || exam.deleted || exam.schoolId !== schoolId) throw notFound('Assessment not found.');
  return exam;
}

/** The exam with the references its answer expands: CASS, session, term, event and school. */
export function expanded(ctx: Context, exam: StoredRecord): Record<string, unknown> {
  const { storage } = ctx.services;
  const get = (collection: string, id: string | null) => {
    const record = id ? storage.getRecord(collection, id) : null;
    return record && !record.deleted ? ({ ...record.data, id: record.id } as Record<string, unknown>) : null;
  };
  const termOf = (record: Record<string, unknown> | null) => {
    const term = get('terms', record ? refOf(record, 'term') : null);
    return term ? { id: term.id, name: term.name } : null;
  };
  const event = get('events', refOf(exam.data, 'event'));
  const school = get('schools', exam.schoolId);
  return {
    ...exam.data,
    id: exam.id,
    updatedAt: iso(exam.updatedMs),
    cass: get('cass', refOf(exam.data, 'cass')),
    session: get('sessions', refOf(exam.data, 'session')),
    term: termOf(exam.data),
    event: event ? { ...event, term: termOf(event) } : null,
    school: school ? { id: school.id, name: school.name } : null,
  };
}

function createExam(_: unknown, { input }: { input: CreateExamInput }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const name = typeof input.name === 'string' ? input.name.trim() : '';
  const examCategory = input.examCategory ?? 'INTERNAL';
  const exam: Record<string, unknown> = {
    schoolId,
    name,
    sessionId: input.session,
    termId: input.term,
    // An entrance exam never feeds internal reports, whatever was picked before its type changed.
    cassId: examCategory === 'ENTRANCE' ? null : (input.cass ?? null),
    examCategory,
    targetClass: examCategory === 'ENTRANCE' ? (input.targetClass ?? null) : null,
    instructions: null,
    acceptResponses: true,
    isFinalized: false,
    typeIds: [],
    settings: input.settings && typeof input.settings === 'object' ? input.settings : null,
  };
  const problem = examProblem(ctx.services.storage, schoolId, exam, null);
  if (problem) throw badInput(problem);
  const startDate = input.event?.startDate;
  if (!readableDate(startDate)) throw badInput('Assessment date is required');
  const endDate = readableDate(input.event?.endDate) ? input.event!.endDate : startDate;

  const examId = newId();
  const event = saveDocument(ctx.services, {
    collection: 'events',
    schoolId,
    data: {
      schoolId,
      title: name,
      description: `Assessment window for ${name}`,
      type: 'EXAM',
      category: 'ASSESSMENT',
      startDate,
      endDate,
      termId: input.term,
      ref: { id: examId, model: 'Exam' },
      createdBy: { id: schoolId, model: 'School' },
    },
  });
  const saved = saveDocument(ctx.services, {
    collection: 'exams',
    schoolId,
    id: examId,
    data: { ...exam, eventId: event.id },
  });
  return expanded(ctx, saved);
}

function deleteExam(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage, bus } = ctx.services;
  storage.transaction(() => {
    const exam = ownExam(ctx, schoolId, id);
    const types = liveRecords(storage, 'exam_types', schoolId, 'exam', id);
    const codes = liveRecords(storage, 'exam_access_codes', schoolId, 'exam', id);
    for (const type of types) {
      for (const code of liveRecords(storage, 'exam_access_codes', schoolId, 'examType', type.id)) {
        if (!codes.some((c) => c.id === code.id)) codes.push(code);
      }
    }
    const events = liveRecords(storage, 'events', schoolId, 'ref', id).filter((e) => isExamEvent(e.data));
    const linked = refOf(exam.data, 'event');
    const own = linked ? storage.getRecord('events', linked) : null;
    if (own && !own.deleted && own.schoolId === schoolId && !events.some((e) => e.id === own.id)) events.push(own);
    for (const record of [...types, ...codes, ...events, exam]) markDeleted(storage, record);
  });
  bus.publish({ schoolId, collections: ['exams', 'exam_types', 'exam_access_codes', 'events'] });
  return { success: true, message: 'Assessment deleted', id };
}

function updateActiveExam(_: unknown, { input }: { input: { id: string; status: boolean } }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const exam = ownExam(ctx, schoolId, input.id);
  if (input.status && exam.data.isFinalized === true) {
    throw coded('BAD_USER_INPUT', "Finalized exams can't be activated — un-finalize first.");
  }
  const saved = saveDocument(ctx.services, {
    collection: 'exams',
    schoolId,
    id: exam.id,
    data: { ...exam.data, acceptResponses: input.status },
  });
  return expanded(ctx, saved);
}

const ADMIN_ONLY: PushRule['fields'] = { teacher: { writable: [] }, 'non-teaching-staff': { writable: [] } };

const SERVER_WRITES: PushRule = {
  validate: () => 'Exam sessions and access codes are written by the exam server only.',
};

/** The exam operations and the rules the generic sync keeps on the exam stores. */
export function examsModule(): FeatureModule {
  return {
    typeDefs: [
      writingAssistTypeDefs,
      typeDefs,
      questionBankTypeDefs,
      questionSetTypeDefs,
      questionAiTypeDefs,
      schemeTopicsTypeDefs,
    ].join('\n'),
    resolvers: {
      Query: { ...questionBankResolvers.Query, ...schemeTopicsResolvers.Query },
      Mutation: {
        createExam,
        deleteExam,
        updateActiveExam,
        aiWritingAssist: aiWritingAssistResolver,
        ...questionBankResolvers.Mutation,
        ...questionSetResolvers,
        ...questionAiResolvers,
        ...schemeTopicsResolvers.Mutation,
      },
    },
    pushRules: {
      exams: {
        fields: ADMIN_ONLY,
        // An exam made offline reaches the server here: it gets the checks `createExam` makes.
        validate: ({ identity, storage, operation, stored, record }) => {
          if (identity.role !== 'admin') return 'Only the administrator sets assessments.';
          if (operation === 'delete') return null;
          return examProblem(storage, identity.schoolId, record, stored?.id ?? null);
        },
      },
      exam_types: {
        fields: ADMIN_ONLY,
        validate: ({ identity }) => (identity.role === 'admin' ? null : 'Only the administrator sets exam papers.'),
      },
      questions: questionsPushRule,
      student_exam_sessions: SERVER_WRITES,
      exam_access_codes: SERVER_WRITES,
    },
  };
}
