/**
 * The live monitor of one paper: its sittings and statistics, the administrator's actions on a
 * student's sitting, the student's overrides, and one student's results on the paper. Every
 * action answers {success, message}; what the exam's monitoring settings forbid, or the sitting's
 * state does not allow, is refused with a message and changes nothing.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import type { StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { liveRecords, refOf } from './examRules.js';
import {
  classLevelOf,
  deleteSitting,
  gradesOf,
  ownLive,
  saveSitting,
  sittingOf,
  sittingsOf,
  statsOf,
  submitSitting,
  timeUsedOf,
  withClockStopped,
} from './examSittings.js';

const typeDefs = `
type ExamSessionStats {
  registered: Int!
  active: Int!
  paused: Int!
  submitted: Int!
  notStarted: Int!
  flagged: Int!
  "Percent."
  avgProgress: Float
  "Seconds."
  avgTimeRemaining: Float
  totalStudents: Int!
}
type MonitorStudentOverride { extraTime: Int, attemptLimit: Int, allowAccess: Boolean }
type MonitorStudentSession {
  id: ID!
  firstName: String
  lastName: String
  class: Int
  isExternalCandidate: Boolean!
  examAccessCode: String
  status: String
  questionsAnswered: Int
  totalQuestions: Int
  violations: Int
  startedAt: String
  submittedAt: String
  pausedAt: String
  timeAllowedSecs: Int
  timeUsedSecs: Int
  extraTimeSecs: Int
  "Seconds."
  timeRemaining: Int
  createdAt: String
  updatedAt: String
  override: MonitorStudentOverride
}
type MonitorStudentSessionList { items: [MonitorStudentSession!]!, total: Int!, page: Int!, limit: Int! }
input StudentExamSessionQueryInput { examTypeId: ID! }
input ExamStudentActionInput { exam: ID, student: ID!, examType: ID! }
input ExtendStudentExamTimeInput { exam: ID, student: ID!, examType: ID!, minutes: Int! }
input StudentOverrideInput {
  examId: ID
  examTypeId: ID!
  studentId: ID!
  "Minutes."
  extraTime: Int
  attemptLimit: Int
  allowAccess: Boolean
}
type ExamActionResult { success: Boolean!, message: String }
type ExamPerformanceSubject { name: String }
type ExamPerformancePaper { paper: String }
type StudentExamPerformanceRow {
  id: ID!
  subject: ExamPerformanceSubject
  question: ExamPerformancePaper
  percentage: Float
  totalPoints: Float
  totalQuestions: Int
  attempts: Int
  reviewStatus: String
}
input StudentExamPerformanceQueryInput { examTypeId: ID!, studentId: ID! }
extend type Query {
  examSessionStats(examTypeId: ID!): ExamSessionStats!
  examStudentSession(input: StudentExamSessionQueryInput!): MonitorStudentSessionList!
  studentExamPerformance(input: StudentExamPerformanceQueryInput!): [StudentExamPerformanceRow!]!
}
extend type Mutation {
  pauseStudentExam(input: ExamStudentActionInput!): ExamActionResult!
  resumeStudentExam(input: ExamStudentActionInput!): ExamActionResult!
  forceSubmitStudentExam(input: ExamStudentActionInput!): ExamActionResult!
  regradeStudentExamSession(input: ExamStudentActionInput!): ExamActionResult!
  deleteStudentExamSession(input: ExamStudentActionInput!): ExamActionResult!
  extendStudentExamTime(input: ExtendStudentExamTimeInput!): ExamActionResult!
  studentOverrideUpdate(input: StudentOverrideInput!): ExamActionResult!
}
`;

/** The most an invigilator adds to a sitting at once, and the most extra time an override grants. */
export const MAX_EXTEND_MINUTES = 300;
export const MAX_ATTEMPT_LIMIT = 20;

type Outcome = { success: boolean; message: string };
const refused = (message: string): Outcome => ({ success: false, message });
const done = (message: string): Outcome => ({ success: true, message });

const num = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
const isWhole = (value: unknown, min: number, max: number): value is number =>
  typeof value === 'number' && Number.isInteger(value) && value >= min && value <= max;

/** The caller's own paper, or null. */
function ownPaper(ctx: Context, schoolId: string, examTypeId: unknown) {
  return ownLive(ctx.services.storage, 'exam_types', schoolId, examTypeId);
}

interface Monitoring {
  allowPause: boolean;
  allowResume: boolean;
  allowForceSubmit: boolean;
  allowTimeExtension: boolean;
}

/** The exam's monitoring settings; pausing is off unless switched on, the rest on unless switched off. */
function monitoringOf(exam: StoredRecord | null): Monitoring {
  const settings = (exam?.data.settings ?? null) as { monitoring?: Record<string, unknown> } | null;
  const m = settings?.monitoring ?? {};
  return {
    allowPause: m.allowPause === true,
    allowResume: m.allowResume !== false,
    allowForceSubmit: m.allowForceSubmit !== false,
    allowTimeExtension: m.allowTimeExtension !== false,
  };
}

interface ActionInput {
  exam?: string | null;
  student: string;
  examType: string;
}

/** The sitting an action names, with its exam; or the refusal to answer. */
function sittingFor(ctx: Context, input: ActionInput): { sitting: StoredRecord; exam: StoredRecord | null } | Outcome {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const paper = ownPaper(ctx, schoolId, input.examType);
  if (!paper) return refused('Exam type not found.');
  const examId = refOf(paper.data, 'exam');
  if (input.exam && input.exam !== examId) return refused('That exam type belongs to another exam.');
  if (!ownLive(storage, 'students', schoolId, input.student)) return refused('That student is not in your school.');
  const sitting = sittingOf(storage, schoolId, paper.id, input.student);
  if (!sitting) return refused('This student has no session on this exam type.');
  return { sitting, exam: ownLive(storage, 'exams', schoolId, examId) };
}

const RUNNING = new Set(['ACTIVE', 'PAUSED', 'FLAGGED']);

function pause(_: unknown, { input }: { input: ActionInput }, ctx: Context): Outcome {
  const found = sittingFor(ctx, input);
  if ('success' in found) return found;
  const { sitting, exam } = found;
  if (!monitoringOf(exam).allowPause) return refused('Pausing is not allowed for this exam.');
  if (sitting.data.status !== 'ACTIVE') return refused('Only an active session can be paused.');
  const now = new Date().toISOString();
  saveSitting(
    ctx.services,
    sitting.schoolId!,
    { ...withClockStopped(sitting.data), status: 'PAUSED', pausedAt: now },
    sitting.id,
  );
  return done('Session paused');
}

function resume(_: unknown, { input }: { input: ActionInput }, ctx: Context): Outcome {
  const found = sittingFor(ctx, input);
  if ('success' in found) return found;
  const { sitting, exam } = found;
  if (!monitoringOf(exam).allowResume) return refused('Resuming is not allowed for this exam.');
  if (sitting.data.status !== 'PAUSED') return refused('Only a paused session can be resumed.');
  const data = { ...sitting.data, status: 'ACTIVE', pausedAt: null, clockedFrom: new Date().toISOString() };
  saveSitting(ctx.services, sitting.schoolId!, data, sitting.id);
  return done('Session resumed');
}

function forceSubmit(_: unknown, { input }: { input: ActionInput }, ctx: Context): Outcome {
  const found = sittingFor(ctx, input);
  if ('success' in found) return found;
  const { sitting, exam } = found;
  if (!monitoringOf(exam).allowForceSubmit) return refused('Force submitting is not allowed for this exam.');
  if (!RUNNING.has(String(sitting.data.status))) return refused('Only a session in progress can be submitted.');
  submitSitting(ctx.services, sitting);
  return done('Session submitted');
}

function extend(_: unknown, { input }: { input: ActionInput & { minutes: number } }, ctx: Context): Outcome {
  const found = sittingFor(ctx, input);
  if ('success' in found) return found;
  const { sitting, exam } = found;
  if (!isWhole(input.minutes, 1, MAX_EXTEND_MINUTES))
    return refused(`Extend by a whole number of minutes from 1 to ${MAX_EXTEND_MINUTES}.`);
  if (!monitoringOf(exam).allowTimeExtension) return refused('Extending time is not allowed for this exam.');
  if (!RUNNING.has(String(sitting.data.status))) return refused('Only a session in progress can be given more time.');
  const data = { ...sitting.data, extraTimeSecs: num(sitting.data.extraTimeSecs) + input.minutes * 60 };
  saveSitting(ctx.services, sitting.schoolId!, data, sitting.id);
  return done(`Added ${input.minutes} min`);
}

/** Marks the objective answers of a script again against the question set as it now stands. */
function remark(set: StoredRecord, answers: Array<Record<string, unknown>>) {
  const questions = new Map<string, Record<string, unknown>>();
  for (const section of (set.data.sections as Array<{ questions?: Array<Record<string, unknown>> }> | undefined) ?? [])
    for (const q of section.questions ?? []) if (typeof q.id === 'string') questions.set(q.id, q);
  return answers.map((answer) => {
    const q = questions.get(String(answer.id));
    const objective = q && (q.questionType === 'MCQ' || q.questionType === 'TRUE_FALSE');
    if (!objective) return answer;
    const right = String(answer.answer ?? '').trim() === String(q.answer ?? '').trim();
    return { ...answer, score: right ? num(q.points) : 0 };
  });
}

function regrade(_: unknown, { input }: { input: ActionInput }, ctx: Context): Outcome {
  const found = sittingFor(ctx, input);
  if ('success' in found) return found;
  const { sitting } = found;
  if (sitting.data.status !== 'SUBMITTED') return refused('Only a submitted session can be regraded.');
  const { storage } = ctx.services;
  const schoolId = sitting.schoolId!;
  const grades = gradesOf(storage, schoolId, refOf(sitting.data, 'examType')!, input.student);
  if (grades.length === 0) return refused('There are no grades to regrade yet.');
  storage.transaction(() => {
    for (const grade of grades) {
      const set = ownLive(storage, 'questions', schoolId, refOf(grade.data, 'question'));
      const answers = (grade.data.submittedAnswers as Array<Record<string, unknown>> | undefined) ?? [];
      if (!set || answers.length === 0) continue;
      const marked = remark(set, answers);
      const total = num(set.data.totalPoints);
      const score = marked.reduce((sum, a) => sum + num(a.score), 0);
      saveDocument(ctx.services, {
        collection: 'grade_records',
        schoolId,
        id: grade.id,
        data: {
          ...grade.data,
          submittedAnswers: marked,
          percentage: total > 0 ? Math.round((score / total) * 10_000) / 100 : 0,
          regradedAt: new Date().toISOString(),
        },
      });
    }
  });
  return done('Session regraded');
}

function remove(_: unknown, { input }: { input: ActionInput }, ctx: Context): Outcome {
  const found = sittingFor(ctx, input);
  if ('success' in found) return found;
  deleteSitting(ctx.services, found.sitting);
  return done('Session deleted');
}

interface OverrideInput {
  examId?: string | null;
  examTypeId: string;
  studentId: string;
  extraTime?: number | null;
  attemptLimit?: number | null;
  allowAccess?: boolean | null;
}

function overrideUpdate(_: unknown, { input }: { input: OverrideInput }, ctx: Context): Outcome {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const paper = ownPaper(ctx, schoolId, input.examTypeId);
  if (!paper) return refused('Exam type not found.');
  if (input.examId && input.examId !== refOf(paper.data, 'exam'))
    return refused('That exam type belongs to another exam.');
  if (!ownLive(storage, 'students', schoolId, input.studentId)) return refused('That student is not in your school.');
  const extraTime = input.extraTime ?? 0;
  const attemptLimit = input.attemptLimit ?? 1;
  if (!isWhole(extraTime, 0, MAX_EXTEND_MINUTES))
    return refused(`Extra time must be a whole number of minutes from 0 to ${MAX_EXTEND_MINUTES}.`);
  if (!isWhole(attemptLimit, 1, MAX_ATTEMPT_LIMIT))
    return refused(`The attempt limit must be a whole number from 1 to ${MAX_ATTEMPT_LIMIT}.`);
  const overrides = Array.isArray(paper.data.studentOverrides)
    ? (paper.data.studentOverrides as Array<Record<string, unknown>>)
    : [];
  const others = overrides.filter((o) => refOf(o, 'student') !== input.studentId);
  const override = { studentId: input.studentId, extraTime, attemptLimit, allowAccess: input.allowAccess !== false };
  saveDocument(ctx.services, {
    collection: 'exam_types',
    schoolId,
    id: paper.id,
    data: { ...paper.data, studentOverrides: [...others, override] },
  });
  return done('Override saved');
}

/** The code each candidate redeemed for the paper, by student id. */
function redeemedCodes(ctx: Context, schoolId: string, examTypeId: string): Map<string, string> {
  const codes = new Map<string, string>();
  for (const code of liveRecords(ctx.services.storage, 'exam_access_codes', schoolId, 'examType', examTypeId)) {
    const redemptions = Array.isArray(code.data.redemptions)
      ? (code.data.redemptions as Array<Record<string, unknown>>)
      : [];
    for (const r of redemptions) {
      const student = refOf(r, 'student');
      if (student) codes.set(student, String(code.data.code ?? ''));
    }
  }
  return codes;
}

function sessionStats(_: unknown, { examTypeId }: { examTypeId: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const paper = ownPaper(ctx, schoolId, examTypeId);
  if (!paper) return statsOf(ctx.services.storage, schoolId, '');
  return statsOf(ctx.services.storage, schoolId, paper.id);
}

function studentSessions(_: unknown, { input }: { input: { examTypeId: string } }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const paper = ownPaper(ctx, schoolId, input.examTypeId);
  const sittings = paper ? sittingsOf(storage, schoolId, paper.id) : [];
  const overrides = Array.isArray(paper?.data.studentOverrides)
    ? (paper!.data.studentOverrides as Array<Record<string, unknown>>)
    : [];
  const codes = paper ? redeemedCodes(ctx, schoolId, paper.id) : new Map<string, string>();
  const now = Date.now();
  const items = sittings.map((sitting) => {
    const d = sitting.data;
    const studentId = refOf(d, 'student')!;
    const student = ownLive(storage, 'students', schoolId, studentId);
    const allowed = typeof d.timeAllowedSecs === 'number' ? d.timeAllowedSecs : null;
    const used = timeUsedOf(d, now);
    const override = overrides.find((o) => refOf(o, 'student') === studentId);
    return {
      ...d,
      id: studentId,
      firstName: student?.data.firstName ?? null,
      lastName: student?.data.lastName ?? null,
      class: classLevelOf(storage, schoolId, student),
      isExternalCandidate: student?.data.isExternalCandidate === true,
      examAccessCode: codes.get(studentId) ?? null,
      timeUsedSecs: used,
      extraTimeSecs: num(d.extraTimeSecs),
      timeRemaining: allowed === null ? null : Math.max(0, allowed + num(d.extraTimeSecs) - used),
      override: override
        ? {
            extraTime: override.extraTime ?? null,
            attemptLimit: override.attemptLimit ?? null,
            allowAccess: override.allowAccess ?? null,
          }
        : null,
    };
  });
  return { items, total: items.length, page: 1, limit: Math.max(items.length, 1) };
}

function performance(_: unknown, { input }: { input: { examTypeId: string; studentId: string } }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const paper = ownPaper(ctx, schoolId, input.examTypeId);
  if (!paper || !ownLive(storage, 'students', schoolId, input.studentId)) return [];
  return gradesOf(storage, schoolId, paper.id, input.studentId).map((grade) => {
    const set = ownLive(storage, 'questions', schoolId, refOf(grade.data, 'question'));
    const subject = ownLive(
      storage,
      'subjects',
      schoolId,
      refOf(grade.data, 'subject') ?? (set && refOf(set.data, 'subject')),
    );
    return {
      id: grade.id,
      subject: subject ? { name: subject.data.name ?? null } : null,
      question: set ? { paper: set.data.paper ?? null } : null,
      percentage: grade.data.percentage ?? null,
      totalPoints: grade.data.totalPoints ?? null,
      totalQuestions: grade.data.totalQuestions ?? null,
      attempts: grade.data.attempts ?? null,
      reviewStatus: grade.data.reviewStatus ?? null,
    };
  });
}

export const examMonitorTypeDefs = typeDefs;

export const examMonitorResolvers = {
  Query: {
    examSessionStats: sessionStats,
    examStudentSession: studentSessions,
    studentExamPerformance: performance,
  },
  Mutation: {
    pauseStudentExam: pause,
    resumeStudentExam: resume,
    forceSubmitStudentExam: forceSubmit,
    regradeStudentExamSession: regrade,
    deleteStudentExamSession: remove,
    extendStudentExamTime: extend,
    studentOverrideUpdate: overrideUpdate,
  },
};
