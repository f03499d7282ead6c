/**
 * The operations of one exam's page: its timetable and publishing, the release of its results, its
 * edit, its papers (exam types) and the checks of its question papers.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { iso, markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { accessCodeResolvers, accessCodeTypeDefs } from './accessCodes.js';
import { examMonitorResolvers, examMonitorTypeDefs } from './examMonitor.js';
import { examProblem, liveRecords, refOf } from './examRules.js';
import { clockOf, dayOf, examTimetable } from './examTimetable.js';
import { expanded, ownExam } from './examsModule.js';
import { paperQualityOf } from './questionBank.js';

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

const DAY_MS = 86_400_000;
/** Students, parents and staff hear of a published timetable this long before its first paper. */
const ANNOUNCE_AHEAD_MS = 14 * DAY_MS;
/** No paper of a school day runs longer. */
const MAX_MINUTES = 24 * 60;

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');
const readable = (value: unknown): value is string =>
  typeof value === 'string' && value.trim() !== '' && !Number.isNaN(Date.parse(value));

function saveExam(ctx: Context, exam: StoredRecord, data: Record<string, unknown>): StoredRecord {
  return saveDocument(ctx.services, { collection: 'exams', schoolId: exam.schoolId!, id: exam.id, data });
}

/**
 * A published exam whose announcement was put off until two weeks before its first paper is
 * announced once that day has come; the stand-in has no clock of its own, so a read does it.
 */
function announcedIfDue(ctx: Context, exam: StoredRecord): StoredRecord {
  const due = exam.data.announceOn;
  if (exam.data.isPublished !== true || exam.data.announcedOn || !readable(due)) return exam;
  if (Date.parse(due) > Date.now()) return exam;
  return saveExam(ctx, exam, { ...exam.data, announcedOn: due, announceOn: null });
}

const publication = (exam: StoredRecord) => ({
  id: exam.id,
  isPublished: exam.data.isPublished === true,
  publishedOn: exam.data.publishedOn ?? null,
  announcedOn: exam.data.announcedOn ?? null,
});

function timetableOf(_: unknown, { exam: id }: { exam: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const exam = announcedIfDue(ctx, ownExam(ctx, schoolId, id));
  const { days, problems } = examTimetable(ctx.services.storage, schoolId, exam);
  return {
    ...publication(exam),
    examId: exam.id,
    examName: String(exam.data.name ?? ''),
    problems,
    days,
  };
}

function publishExam(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const exam = ownExam(ctx, schoolId, id);
  const { problems, firstStart } = examTimetable(ctx.services.storage, schoolId, exam);
  if (problems.length > 0) throw badInput(`Fix these before publishing: ${problems.join(' ')}`);
  const now = Date.now();
  const first = firstStart ? Date.parse(firstStart) : now;
  const announceAt = first - ANNOUNCE_AHEAD_MS;
  const saved = saveExam(ctx, exam, {
    ...exam.data,
    isPublished: true,
    publishedOn: iso(now),
    announcedOn: announceAt <= now ? iso(now) : null,
    announceOn: announceAt <= now ? null : iso(announceAt),
  });
  return publication(saved);
}

function unpublishExam(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const exam = ownExam(ctx, schoolId, id);
  const saved = saveExam(ctx, exam, {
    ...exam.data,
    isPublished: false,
    publishedOn: null,
    announcedOn: null,
    announceOn: null,
  });
  return publication(saved);
}

const gradingOf = (exam: StoredRecord) =>
  ((exam.data.settings as { grading?: Record<string, unknown> } | null | undefined)?.grading ?? {}) as Record<
    string,
    unknown
  >;

/** Released by the administrator, or held until a time that has come. */
const isReleased = (exam: StoredRecord) =>
  exam.data.resultsReleased === true ||
  (readable(exam.data.resultsReleaseOn) && Date.parse(exam.data.resultsReleaseOn) <= Date.now());

function resultsStatus(_: unknown, { exam: id }: { exam: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const exam = ownExam(ctx, schoolId, id);
  const grading = gradingOf(exam);
  const released = isReleased(exam);
  const submitted = liveRecords(ctx.services.storage, 'student_exam_sessions', schoolId, 'exam', exam.id).filter(
    (session) => session.data.status === 'SUBMITTED',
  ).length;
  return {
    examId: exam.id,
    released,
    releasesOn: released ? null : ((exam.data.resultsReleaseOn as string | null | undefined) ?? null),
    releaseMode: typeof grading.releaseMode === 'string' ? grading.releaseMode : null,
    showScore: typeof grading.showScore === 'boolean' ? grading.showScore : null,
    submitted,
  };
}

const release = (exam: StoredRecord) => ({
  id: exam.id,
  resultsReleased: isReleased(exam),
  resultsReleaseOn: (exam.data.resultsReleaseOn as string | null | undefined) ?? null,
});

function releaseResults(_: unknown, { exam: id }: { exam: string; notify?: boolean | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const exam = ownExam(ctx, schoolId, id);
  return release(saveExam(ctx, exam, { ...exam.data, resultsReleased: true, resultsReleaseOn: null }));
}

function holdResults(_: unknown, { exam: id, until }: { exam: string; until?: string | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const exam = ownExam(ctx, schoolId, id);
  if (until !== null && until !== undefined) {
    if (!readable(until)) throw badInput('The hold needs a date and time that can be read.');
    if (Date.parse(until) <= Date.now()) throw badInput('Hold results until a time that has not passed yet.');
  }
  const resultsReleaseOn = until ? new Date(until).toISOString() : null;
  return release(saveExam(ctx, exam, { ...exam.data, resultsReleased: false, resultsReleaseOn }));
}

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

interface ExamTypeSchedule {
  startDate?: string | null;
  endDate?: string | null;
  startTime?: string | null;
  endTime?: string | null;
}

interface CreateExamTypeInput {
  exam: string;
  type: string;
  timeAllowed?: number | null;
  settings?: unknown;
  isActive?: boolean | null;
  event?: ExamTypeSchedule | null;
}

/** Refuses a time allowed (minutes) that is not a positive number within a school day. */
function checkMinutes(minutes: number | null): void {
  if (minutes !== null && !(Number.isFinite(minutes) && minutes > 0 && minutes <= MAX_MINUTES)) {
    throw badInput(`Time allowed must be a positive number of minutes, at most ${MAX_MINUTES}.`);
  }
}

/**
 * How many of a paper's day, start and end are given: none or all three, else it throws; the
 * times must be readable and the end after the start.
 */
function checkSchedule(schedule: ExamTypeSchedule | null): 0 | 3 {
  const parts = schedule ? [schedule.startDate, schedule.startTime, schedule.endTime] : [];
  const given = parts.filter((part) => typeof part === 'string' && part !== '').length;
  if (given !== 0 && given !== 3) {
    throw badInput(
      'Provide an exam date, start time, and end time together — or leave all three blank to schedule later',
    );
  }
  if (given === 3) {
    // Pages send the times as ISO date-times; older ones as clock texts. Both read as "HH:MM".
    const start = clockOf(schedule!.startTime);
    const end = clockOf(schedule!.endTime);
    if (!dayOf(schedule!.startDate) || !start || !end) throw badInput('Start time and end time must be valid times');
    if (end <= start) throw badInput('The end time must come after the start time.');
  }
  return given;
}

function createExamType(_: unknown, { input }: { input: CreateExamTypeInput }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const exam = ownExam(ctx, schoolId, input.exam);
  const name = text(input.type);
  if (!name) throw badInput('Type name cannot be empty');
  const taken = liveRecords(storage, 'exam_types', schoolId, 'exam', exam.id).some(
    (type) => text(type.data.type).toLowerCase() === name.toLowerCase(),
  );
  if (taken) throw badInput(`A type named "${name}" already exists in this assessment.`);
  const minutes = input.timeAllowed ?? null;
  checkMinutes(minutes);
  const schedule = input.event ?? null;
  const given = checkSchedule(schedule);

  const typeId = newId();
  const saved = storage.transaction(() => {
    const event =
      given === 3
        ? saveDocument(ctx.services, {
            collection: 'events',
            schoolId,
            data: {
              schoolId,
              title: name,
              description: `Assessment window for ${name}`,
              type: 'EXAM',
              category: 'ACADEMIC',
              startDate: schedule!.startDate,
              endDate: readable(schedule!.endDate) ? schedule!.endDate : schedule!.startDate,
              startTime: schedule!.startTime,
              endTime: schedule!.endTime,
              termId: refOf(exam.data, 'term'),
              ref: { id: typeId, model: 'ExamType' },
              createdBy: { id: schoolId, model: 'School' },
            },
          })
        : null;
    const type = saveDocument(ctx.services, {
      collection: 'exam_types',
      schoolId,
      id: typeId,
      data: {
        examId: exam.id,
        eventId: event?.id ?? null,
        type: name,
        isActive: false,
        // Kept in seconds, as the pulls give it.
        timeAllowed: minutes === null ? null : Math.round(minutes * 60),
        questionIds: [],
        invigilatorIds: [],
        settings: input.settings && typeof input.settings === 'object' ? input.settings : null,
        studentOverrides: [],
      },
    });
    const typeIds = Array.isArray(exam.data.typeIds) ? exam.data.typeIds : [];
    saveExam(ctx, exam, { ...exam.data, typeIds: [...typeIds, typeId] });
    return { type, event };
  });
  return {
    ...saved.type.data,
    id: saved.type.id,
    updatedAt: iso(saved.type.updatedMs),
    exam: { id: exam.id },
    school: { id: schoolId },
    event: saved.event ? { ...saved.event.data, id: saved.event.id } : null,
    _deleted: false,
    deletedAt: null,
  };
}

interface UpdateExamTypeInput {
  id: string;
  type: string;
  timeAllowed?: number | null;
  isActive?: boolean | null;
  settings?: unknown;
  invigilators?: string[] | null;
  event?: (ExamTypeSchedule & { id?: string | null }) | null;
}

/** The paper's answer: the record with its exam's name, its event and its invigilators' names. */
function paperAnswer(ctx: Context, type: StoredRecord, event: StoredRecord | null) {
  const { storage } = ctx.services;
  const exam = storage.getRecord('exams', refOf(type.data, 'exam') ?? '');
  const ids = Array.isArray(type.data.invigilatorIds) ? (type.data.invigilatorIds as string[]) : [];
  return {
    ...type.data,
    id: type.id,
    updatedAt: iso(type.updatedMs),
    exam: exam ? { id: exam.id, name: exam.data.name ?? null } : null,
    school: { id: type.schoolId },
    event: event ? { ...event.data, id: event.id } : null,
    invigilators: ids.flatMap((id) => {
      const teacher = storage.getRecord('teachers', id);
      return teacher && !teacher.deleted
        ? [{ id, firstName: teacher.data.firstName ?? null, lastName: teacher.data.lastName ?? null }]
        : [];
    }),
    _deleted: false,
    deletedAt: null,
  };
}

function updateExamType(_: unknown, { input }: { input: UpdateExamTypeInput }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const type = storage.getRecord('exam_types', input.id);
  if (!type || type.deleted || type.schoolId !== schoolId) throw notFound('Exam type not found.');
  const examId = refOf(type.data, 'exam');
  const name = text(input.type);
  if (!name) throw badInput('Type name cannot be empty');
  const taken = liveRecords(storage, 'exam_types', schoolId, 'exam', examId ?? '').some(
    (other) => other.id !== type.id && text(other.data.type).toLowerCase() === name.toLowerCase(),
  );
  if (taken) throw badInput(`A type named "${name}" already exists in this assessment.`);
  const minutes = input.timeAllowed ?? null;
  checkMinutes(minutes);
  const invigilators = [...new Set(input.invigilators ?? [])];
  for (const id of invigilators) {
    const teacher = storage.getRecord('teachers', id);
    if (!teacher || teacher.deleted || teacher.schoolId !== schoolId)
      throw badInput('Invigilators must be teachers of this school.');
  }
  const schedule = input.event ?? null;
  const given = checkSchedule(schedule);
  const eventId = refOf(type.data, 'event');
  if (schedule?.id && schedule.id !== eventId) throw badInput('That event belongs to another exam type.');

  const saved = storage.transaction(() => {
    const stored = eventId ? storage.getRecord('events', eventId) : null;
    const current = stored && !stored.deleted && stored.schoolId === schoolId ? stored : null;
    const event =
      given === 3
        ? saveDocument(ctx.services, {
            collection: 'events',
            schoolId,
            id: current?.id,
            data: {
              ...(current?.data ?? {
                description: `Assessment window for ${name}`,
                type: 'EXAM',
                category: 'ACADEMIC',
                ref: { id: type.id, model: 'ExamType' },
                createdBy: { id: schoolId, model: 'School' },
              }),
              schoolId,
              title: name,
              startDate: schedule!.startDate,
              endDate: readable(schedule!.endDate) ? schedule!.endDate : schedule!.startDate,
              startTime: schedule!.startTime,
              endTime: schedule!.endTime,
            },
          })
        : current;
    const paper = saveDocument(ctx.services, {
      collection: 'exam_types',
      schoolId,
      id: type.id,
      data: {
        ...type.data,
        type: name,
        isActive: input.isActive ?? type.data.isActive ?? false,
        timeAllowed: minutes === null ? null : Math.round(minutes * 60),
        settings: input.settings && typeof input.settings === 'object' ? input.settings : (type.data.settings ?? null),
        invigilatorIds: input.invigilators ? invigilators : (type.data.invigilatorIds ?? []),
        eventId: event?.id ?? null,
      },
    });
    return { paper, event };
  });
  return paperAnswer(ctx, saved.paper, saved.event);
}

function deleteExamType(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage, bus } = ctx.services;
  const type = storage.getRecord('exam_types', id);
  if (!type || type.deleted || type.schoolId !== schoolId) throw notFound('Exam type not found.');
  storage.transaction(() => {
    // Question sets outlive the paper: they go back to the bank, unlinked.
    for (const set of liveRecords(storage, 'questions', schoolId, 'examType', id)) {
      saveDocument(ctx.services, {
        collection: 'questions',
        schoolId,
        id: set.id,
        data: { ...set.data, examType: undefined, examTypeId: null },
      });
    }
    const events = liveRecords(storage, 'events', schoolId, 'ref', id);
    const own = refOf(type.data, 'event');
    const linked = own ? storage.getRecord('events', own) : null;
    if (linked && !linked.deleted && linked.schoolId === schoolId && !events.some((e) => e.id === linked.id)) {
      events.push(linked);
    }
    const codes = liveRecords(storage, 'exam_access_codes', schoolId, 'examType', id);
    for (const record of [...events, ...codes, type]) markDeleted(storage, record);
    const examId = refOf(type.data, 'exam');
    const exam = examId ? storage.getRecord('exams', examId) : null;
    if (exam && !exam.deleted && Array.isArray(exam.data.typeIds)) {
      saveExam(ctx, exam, { ...exam.data, typeIds: exam.data.typeIds.filter((typeId) => typeId !== id) });
    }
  });
  bus.publish({ schoolId, collections: ['exam_types', 'events', 'exam_access_codes', 'questions'] });
  return { success: true, message: 'Type deleted', id };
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
