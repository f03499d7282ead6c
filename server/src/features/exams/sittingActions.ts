/**
 * The administrator's actions on a student's sitting of a paper (pause, resume, force submit,
 * more time, regrade, delete) and the student's overrides. What the exam's monitoring settings
 * forbid, or the sitting's state does not allow, is refused with a message and changes nothing.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import type { StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { refOf } from './examRules.js';
import {
  deleteSitting,
  gradesOf,
  ownLive,
  saveSitting,
  sittingOf,
  submitSitting,
  withClockStopped,
} from './examSittings.js';
import {
  MAX_EXTEND_MINUTES,
  MAX_ATTEMPT_LIMIT,
  type Outcome,
  refused,
  done,
  num,
  isWhole,
  ownPaper,
} from './monitorRules.js';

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

export function pause(_: unknown, { input }: { input: ActionInput }, ctx: Context): Outcome {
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

export function resume(_: unknown, { input }: { input: ActionInput }, ctx: Context): Outcome {
  const found = sittingFor(ctx, input);
  if ('success' in found) return found;
  const { sitting, exam } = found;
  if (!monitoringOf(exam).allowResume) return refused('Resuming is not allowed for this exam.');
  if (sitting.data.status !== 'PAUSED') return refused('Only a paused session can be resumed.');
  const data = { ...sitting.data, status: 'ACTIVE', pausedAt: null, clockedFrom: new Date().toISOString() };
  saveSitting(ctx.services, sitting.schoolId!, data, sitting.id);
  return done('Session resumed');
}

export function forceSubmit(_: unknown, { input }: { input: ActionInput }, ctx: Context): Outcome {
  const found = sittingFor(ctx, input);
  if ('success' in found) return found;
  const { sitting, exam } = found;
  if (!monitoringOf(exam).allowForceSubmit) return refused('Force submitting is not allowed for this exam.');
  if (!RUNNING.has(String(sitting.data.status))) return refused('Only a session in progress can be submitted.');
  submitSitting(ctx.services, sitting);
  return done('Session submitted');
}

export function extend(_: unknown, { input }: { input: ActionInput & { minutes: number } }, ctx: Context): Outcome {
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

export function regrade(_: unknown, { input }: { input: ActionInput }, ctx: Context): Outcome {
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

export function remove(_: unknown, { input }: { input: ActionInput }, ctx: Context): Outcome {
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

export function overrideUpdate(_: unknown, { input }: { input: OverrideInput }, ctx: Context): Outcome {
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
