/**
 * The operations of one exam's page: its timetable and publishing, the release of its results, its
 * edit, its papers (exam types) and the checks of its question papers.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { accessCodeResolvers, accessCodeTypeDefs } from './accessCodes.js';
import { examMonitorResolvers, examMonitorTypeDefs } from './examMonitor.js';
import { examProblem, liveRecords, refOf } from './examRules.js';
import { expanded, ownExam } from './examsModule.js';
import { paperQualityOf } from './paperQuality.js';
import { text, readable, saveExam } from './examSaving.js';
import { timetableOf, publishExam, unpublishExam, resultsStatus, releaseResults, holdResults } from './examRelease.js';
import { createExamType, updateExamType, deleteExamType } from './examPapers.js';

const typeDefs = `
type ExamTimetableSubject { id: ID!, name: String }
type ExamTimetablePaper {
  id: ID!
  name: String
  start: String
  end: String
  startLabel: String
  endLabel: String
  "Minutes."
  timeAllowed: Int
  subjects: [ExamTimetableSubject!]!
  classes: [String!]!
}
type ExamTimetableDay { date: String!, label: String!, subjects: [ExamTimetableSubject!]!, papers: [ExamTimetablePaper!]! }
type ExamTimetable {
  examId: ID!
  examName: String
  isPublished: Boolean!
  publishedOn: String
  announcedOn: String
  problems: [String!]!
  days: [ExamTimetableDay!]!
}
type ExamPublication { id: ID!, isPublished: Boolean!, publishedOn: String, announcedOn: String }
type ExamResultsStatus {
  examId: ID!
  released: Boolean!
  releasesOn: String
  releaseMode: String
  showScore: Boolean
  submitted: Int!
}
type ExamResultsRelease { id: ID!, resultsReleased: Boolean!, resultsReleaseOn: String }
type ExamQualityRow { paperId: ID!, label: String!, status: String, blocking: Int!, warnings: Int!, advice: Int! }
input UpdateExamEventInput { id: ID, startDate: String, endDate: String }
input UpdateExamInput {
  id: ID!
  name: String!
  instructions: String
  isFinalized: Boolean
  session: ID!
  term: ID!
  cass: ID
  examCategory: String
  targetClass: Int
  settings: JSON
  "Ignored: the school is the caller's."
  school: ID
  event: UpdateExamEventInput
}
input ExamTypeEventInput { startDate: String, endDate: String, startTime: String, endTime: String }
input UpdateExamTypeEventInput { id: ID, startDate: String, endDate: String, startTime: String, endTime: String }
input UpdateExamTypeInput {
  id: ID!
  type: String!
  "Minutes."
  timeAllowed: Float
  isActive: Boolean
  settings: JSON
  "Teacher ids."
  invigilators: [ID!]
  event: UpdateExamTypeEventInput
}
input CreateExamTypeInput {
  exam: ID!
  type: String!
  "Minutes."
  timeAllowed: Float
  settings: JSON
  isActive: Boolean
  event: ExamTypeEventInput
}
extend type Query {
  examTimetable(exam: ID!): ExamTimetable!
  examResultsStatus(exam: ID!): ExamResultsStatus!
  examQuality(exam: ID!, subject: ID): [ExamQualityRow!]!
}
extend type Mutation {
  publishExam(id: ID!): ExamPublication!
  unpublishExam(id: ID!): ExamPublication!
  releaseExamResults(exam: ID!, notify: Boolean): ExamResultsRelease!
  holdExamResults(exam: ID!, until: DateTime): ExamResultsRelease!
  updateExam(input: UpdateExamInput!): Exam!
  createExamType(input: CreateExamTypeInput!): ExamType!
  deleteExamType(id: ID!): DeleteExamResult!
  updateExamType(input: UpdateExamTypeInput!): ExamType!
}
`;

interface UpdateExamInput {
  id: string;
  name: string;
  instructions?: string | null;
  isFinalized?: boolean | null;
  session: string;
  term: string;
  cass?: string | null;
  examCategory?: string | null;
  targetClass?: number | null;
  settings?: unknown;
  event?: { id?: string | null; startDate?: string | null; endDate?: string | null } | null;
}

function updateExam(_: unknown, { input }: { input: UpdateExamInput }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const exam = ownExam(ctx, schoolId, input.id);
  const examCategory = input.examCategory ?? 'INTERNAL';
  const entrance = examCategory === 'ENTRANCE';
  const data: Record<string, unknown> = {
    ...exam.data,
    name: text(input.name),
    instructions: input.instructions ?? null,
    isFinalized: input.isFinalized === true,
    session: undefined,
    term: undefined,
    cass: undefined,
    sessionId: input.session,
    termId: input.term,
    cassId: input.cass ?? null,
    examCategory,
    targetClass: entrance ? (input.targetClass ?? null) : null,
    settings: input.settings && typeof input.settings === 'object' ? input.settings : (exam.data.settings ?? null),
  };
  const problem = examProblem(storage, schoolId, data, exam.id);
  if (problem) throw badInput(problem);

  const eventId = refOf(exam.data, 'event');
  const event = input.event;
  if (event && event.startDate !== undefined) {
    if (!readable(event.startDate)) throw badInput('Assessment date is required');
    if (event.id && event.id !== eventId) throw badInput('That event belongs to another assessment.');
  }
  const saved = storage.transaction(() => {
    if (event && readable(event.startDate) && eventId) {
      const stored = storage.getRecord('events', eventId);
      if (stored && !stored.deleted && stored.schoolId === schoolId) {
        saveDocument(ctx.services, {
          collection: 'events',
          schoolId,
          id: eventId,
          data: {
            ...stored.data,
            title: data.name,
            startDate: event.startDate,
            endDate: readable(event.endDate) ? event.endDate : event.startDate,
            termId: input.term,
          },
        });
      }
    }
    const clean = Object.fromEntries(Object.entries(data).filter(([, value]) => value !== undefined));
    return saveExam(ctx, exam, clean);
  });
  return expanded(ctx, saved);
}

function examQuality(_: unknown, { exam: id, subject }: { exam: string; subject?: string | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const exam = ownExam(ctx, schoolId, id);
  const typeIds = new Set(liveRecords(storage, 'exam_types', schoolId, 'exam', exam.id).map((type) => type.id));
  const sets = liveRecords(storage, 'questions', schoolId, 'exam', exam.id);
  for (const typeId of typeIds) {
    for (const set of liveRecords(storage, 'questions', schoolId, 'examType', typeId)) {
      if (!sets.some((s) => s.id === set.id)) sets.push(set);
    }
  }
  return sets
    .filter((set) => !subject || refOf(set.data, 'subject') === subject)
    .map((set) => paperQualityOf(storage, set))
    .map(({ paperId, label, status, blocking, warnings, advice }) => ({
      paperId,
      label,
      status,
      blocking,
      warnings,
      advice,
    }))
    .sort((a, b) => Number(b.blocking > 0) - Number(a.blocking > 0) || a.label.localeCompare(b.label));
}

/** The exam page's operations, the access codes its papers hand out, and the live monitor of a paper. */
export function examDetailModule(): FeatureModule {
  return {
    typeDefs: [typeDefs, accessCodeTypeDefs, examMonitorTypeDefs].join('\n'),
    resolvers: {
      Query: {
        examTimetable: timetableOf,
        examResultsStatus: resultsStatus,
        examQuality,
        ...accessCodeResolvers.Query,
        ...examMonitorResolvers.Query,
      },
      Mutation: {
        publishExam,
        unpublishExam,
        releaseExamResults: releaseResults,
        holdExamResults: holdResults,
        updateExam,
        createExamType,
        deleteExamType,
        updateExamType,
        ...accessCodeResolvers.Mutation,
        ...examMonitorResolvers.Mutation,
      },
    },
  };
}
