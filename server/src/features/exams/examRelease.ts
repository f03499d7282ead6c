/** When an exam reaches students and parents: its timetable and its publishing, and the release or hold of its results. */
import { DAY_MS } from '@qen/contract';
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { iso } from '../../sync/records.js';
import { liveRecords } from './examRules.js';
import { examTimetable } from './examTimetable.js';
import { ownExam } from './examsModule.js';
import { readable, saveExam } from './examSaving.js';

/** Students, parents and staff hear of a published timetable this long before its first paper. */
const ANNOUNCE_AHEAD_MS = 14 * DAY_MS;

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

export function timetableOf(_: unknown, { exam: id }: { exam: string }, ctx: Context) {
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

export function publishExam(_: unknown, { id }: { id: string }, ctx: Context) {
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

export function unpublishExam(_: unknown, { id }: { id: string }, ctx: Context) {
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

export function resultsStatus(_: unknown, { exam: id }: { exam: string }, ctx: Context) {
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

export function releaseResults(_: unknown, { exam: id }: { exam: string; notify?: boolean | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const exam = ownExam(ctx, schoolId, id);
  return release(saveExam(ctx, exam, { ...exam.data, resultsReleased: true, resultsReleaseOn: null }));
}

export function holdResults(_: unknown, { exam: id, until }: { exam: string; until?: string | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const exam = ownExam(ctx, schoolId, id);
  if (until !== null && until !== undefined) {
    if (!readable(until)) throw badInput('The hold needs a date and time that can be read.');
    if (Date.parse(until) <= Date.now()) throw badInput('Hold results until a time that has not passed yet.');
  }
  const resultsReleaseOn = until ? new Date(until).toISOString() : null;
  return release(saveExam(ctx, exam, { ...exam.data, resultsReleased: false, resultsReleaseOn }));
}
