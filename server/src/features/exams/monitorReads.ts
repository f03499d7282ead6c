/**
 * What the live monitor reads of one paper: its statistics, each candidate's sitting with the code
 * they redeemed, their time left and their override, and one student's results on the paper.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { liveRecords, refOf } from './examRules.js';
import { classLevelOf, gradesOf, ownLive, sittingsOf, statsOf, timeUsedOf } from './examSittings.js';
import { num, ownPaper } from './monitorRules.js';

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

export function sessionStats(_: unknown, { examTypeId }: { examTypeId: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const paper = ownPaper(ctx, schoolId, examTypeId);
  if (!paper) return statsOf(ctx.services.storage, schoolId, '');
  return statsOf(ctx.services.storage, schoolId, paper.id);
}

export function studentSessions(_: unknown, { input }: { input: { examTypeId: string } }, ctx: Context) {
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

export function performance(_: unknown, { input }: { input: { examTypeId: string; studentId: string } }, ctx: Context) {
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
