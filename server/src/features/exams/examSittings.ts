/**
 * Students' sittings of one paper (exam type): reading them as monitor rows and statistics, and
 * the one way they change on the server, which keeps the grade records in step and tells the
 * paper's socket room. The monitor's operations and the test-mode student driver both write
 * through here; no push writes a sitting.
 */
import { EXAM_ROOM_EVENT, type SittingStatus } from '@qen/contract';
import type { Services } from '../../graphql/context.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { iso, markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { markScript, questionsOfSet } from '../grades/index.js';
import { liveRecords, refOf } from './examRules.js';

/** A paper without a time allowed still runs for an hour in the exam client. */
export const DEFAULT_TIME_ALLOWED_SECS = 3600;

export type SittingServices = Pick<Services, 'storage' | 'bus' | 'emitToSchool' | 'emitToExamRoom'>;

export interface SessionStats {
  registered: number;
  active: number;
  paused: number;
  submitted: number;
  notStarted: number;
  flagged: number;
  avgProgress: number | null;
  avgTimeRemaining: number | null;
  totalStudents: number;
}

const num = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** A school's own live record, or null. */
export function ownLive(storage: Storage, collection: string, schoolId: string, id: unknown): StoredRecord | null {
  if (typeof id !== 'string' || id === '') return null;
  const record = storage.getRecord(collection, id);
  return record && !record.deleted && record.schoolId === schoolId ? record : null;
}

/** The paper's live sittings. */
export function sittingsOf(storage: Storage, schoolId: string, examTypeId: string): StoredRecord[] {
  return liveRecords(storage, 'student_exam_sessions', schoolId, 'examType', examTypeId);
}

/** The student's latest live sitting of the paper, or null. */
export function sittingOf(storage: Storage, schoolId: string, examTypeId: string, studentId: string) {
  const mine = sittingsOf(storage, schoolId, examTypeId).filter((s) => refOf(s.data, 'student') === studentId);
  return mine.sort((a, b) => num(b.data.attemptNumber) - num(a.data.attemptNumber))[0] ?? null;
}

/**
 * Seconds used so far: what was stored when the clock last stopped, plus, while the sitting runs,
 * the time since it started again; never more than the time the student has.
 */
export function timeUsedOf(data: Record<string, unknown>, now = Date.now()): number {
  const stored = num(data.timeUsedSecs);
  const since = typeof data.clockedFrom === 'string' ? Date.parse(data.clockedFrom) : NaN;
  const running =
    data.status === 'ACTIVE' && Number.isFinite(since) ? Math.max(0, Math.floor((now - since) / 1000)) : 0;
  const limit = num(data.timeAllowedSecs) + num(data.extraTimeSecs);
  return limit > 0 ? Math.min(limit, stored + running) : stored + running;
}

/** The sitting with its clock stopped at `now`: used time folded into timeUsedSecs. */
export function withClockStopped(data: Record<string, unknown>, now = Date.now()): Record<string, unknown> {
  return { ...data, timeUsedSecs: timeUsedOf(data, now), clockedFrom: null };
}

/** The class level (index into the school's levels) of the student's section, or null. */
export function classLevelOf(storage: Storage, schoolId: string, student: StoredRecord | null): number | null {
  if (!student) return null;
  const section = ownLive(storage, 'class_sections', schoolId, refOf(student.data, 'class'));
  const level = ownLive(storage, 'classes', schoolId, section ? refOf(section.data, 'class') : null);
  const classNum = level?.data.classNum;
  return typeof classNum === 'number' ? classNum : null;
}

/** One sitting as the paper's room hears of it. */
export function sittingPayload(storage: Storage, sitting: StoredRecord, deleted = false) {
  const schoolId = sitting.schoolId!;
  const studentId = refOf(sitting.data, 'student');
  const student = ownLive(storage, 'students', schoolId, studentId);
  const d = sitting.data;
  return {
    studentId,
    firstName: (student?.data.firstName as string | undefined) ?? null,
    lastName: (student?.data.lastName as string | undefined) ?? null,
    class: classLevelOf(storage, schoolId, student),
    status: d.status ?? null,
    questionsAnswered: num(d.questionsAnswered),
    totalQuestions: num(d.totalQuestions),
    violations: num(d.violations),
    timeUsedSecs: timeUsedOf(d),
    timeAllowedSecs: typeof d.timeAllowedSecs === 'number' ? d.timeAllowedSecs : null,
    extraTimeSecs: num(d.extraTimeSecs),
    pausedAt: d.pausedAt ?? null,
    ...(deleted ? { deleted: true } : {}),
  };
}

const round1 = (value: number) => Math.round(value * 10) / 10;

/** Counts by status, average progress (percent) and average time left (seconds) of the running sittings. */
export function statsOf(storage: Storage, schoolId: string, examTypeId: string, now = Date.now()): SessionStats {
  const sittings = sittingsOf(storage, schoolId, examTypeId);
  const count = (status: SittingStatus) => sittings.filter((s) => s.data.status === status).length;
  const progress = sittings
    .filter((s) => num(s.data.totalQuestions) > 0)
    .map((s) => (num(s.data.questionsAnswered) / num(s.data.totalQuestions)) * 100);
  const remaining = sittings
    .filter(
      (s) => (s.data.status === 'ACTIVE' || s.data.status === 'PAUSED') && typeof s.data.timeAllowedSecs === 'number',
    )
    .map((s) => Math.max(0, num(s.data.timeAllowedSecs) + num(s.data.extraTimeSecs) - timeUsedOf(s.data, now)));
  const mean = (values: number[]) => (values.length ? values.reduce((a, b) => a + b, 0) / values.length : null);
  const avgProgress = mean(progress);
  const avgRemaining = mean(remaining);
  return {
    registered: sittings.length,
    active: count('ACTIVE'),
    paused: count('PAUSED'),
    submitted: count('SUBMITTED'),
    notStarted: count('NOT_STARTED'),
    flagged: count('FLAGGED'),
    avgProgress: avgProgress === null ? null : round1(avgProgress),
    avgTimeRemaining: avgRemaining === null ? null : Math.round(avgRemaining),
    totalStudents: new Set(sittings.map((s) => refOf(s.data, 'student'))).size,
  };
}

/** Tells the paper's room of one sitting, with the paper's statistics as they now stand. */
export function announceSitting(services: SittingServices, sitting: StoredRecord, deleted = false): void {
  const examTypeId = refOf(sitting.data, 'examType');
  if (!examTypeId) return;
  services.emitToExamRoom(examTypeId, EXAM_ROOM_EVENT, {
    session: sittingPayload(services.storage, sitting, deleted),
    stats: statsOf(services.storage, sitting.schoolId!, examTypeId),
  });
}

/** Saves a sitting as the server's own write and announces it. */
export function saveSitting(services: SittingServices, schoolId: string, data: Record<string, unknown>, id?: string) {
  const saved = saveDocument(services, { collection: 'student_exam_sessions', schoolId, id, data });
  announceSitting(services, saved);
  return saved;
}

/** The question sets of the paper that the student's class sits: approved ones of their level. */
function setsFor(storage: Storage, schoolId: string, examTypeId: string, level: number | null) {
  return liveRecords(storage, 'questions', schoolId, 'examType', examTypeId).filter(
    (set) => set.data.status === 'APPROVED' && (level === null || set.data.classNum === level),
  );
}

/** How many questions the student's papers hold; a paper without sets yet counts as twenty. */
export function questionCountFor(storage: Storage, schoolId: string, examTypeId: string, student: StoredRecord) {
  const sets = setsFor(storage, schoolId, examTypeId, classLevelOf(storage, schoolId, student));
  const total = sets.reduce((sum, set) => sum + num(set.data.totalQuestions), 0);
  return total > 0 ? total : 20;
}

/** The student's grade records on the paper's question sets. */
export function gradesOf(storage: Storage, schoolId: string, examTypeId: string, studentId: string) {
  const setIds = new Set(liveRecords(storage, 'questions', schoolId, 'examType', examTypeId).map((set) => set.id));
  return liveRecords(storage, 'grade_records', schoolId, 'student', studentId).filter((grade) =>
    setIds.has(refOf(grade.data, 'question') ?? ''),
  );
}

/**
 * Hands the sitting in: its clock stops and each of the student's question sets gets its grade
 * record (a new attempt of one already there), at `percentage`, else the share of questions answered;
 * with `answers`, each set's script is marked instead.
 */
export function submitSitting(
  services: SittingServices,
  sitting: StoredRecord,
  percentage?: number | null,
  answers?: Readonly<Record<string, unknown>>,
) {
  const { storage } = services;
  const schoolId = sitting.schoolId!;
  const examTypeId = refOf(sitting.data, 'examType')!;
  const studentId = refOf(sitting.data, 'student')!;
  const now = Date.now();
  const data: Record<string, unknown> = {
    ...withClockStopped(sitting.data, now),
    status: 'SUBMITTED',
    submittedAt: iso(now),
    pausedAt: null,
  };
  const answered = num(data.questionsAnswered);
  const total = num(data.totalQuestions);
  const score =
    typeof percentage === 'number' && Number.isFinite(percentage)
      ? Math.min(100, Math.max(0, percentage))
      : total > 0
        ? Math.round((answered / total) * 10_000) / 100
        : 0;
  const exam = ownLive(storage, 'exams', schoolId, refOf(sitting.data, 'exam'));
  const student = ownLive(storage, 'students', schoolId, studentId);
  const existing = gradesOf(storage, schoolId, examTypeId, studentId);
  const saved = storage.transaction(() => {
    for (const set of setsFor(storage, schoolId, examTypeId, classLevelOf(storage, schoolId, student))) {
      const before = existing.find((grade) => refOf(grade.data, 'question') === set.id);
      saveDocument(services, {
        collection: 'grade_records',
        schoolId,
        id: before?.id,
        data: {
          ...(before?.data ?? {}),
          studentId,
          subjectId: refOf(set.data, 'subject'),
          questionId: set.id,
          termId: exam ? refOf(exam.data, 'term') : null,
          type: 'EXAM',
          attempts: num(before?.data.attempts) + 1,
          percentage: score,
          totalPoints: num(set.data.totalPoints),
          totalQuestions: num(set.data.totalQuestions),
          aiUsed: false,
          reviewStatus: 'APPROVED',
          submittedAnswers: before?.data.submittedAnswers ?? [],
          aiAnswers: before?.data.aiAnswers ?? [],
          // Answers handed in are marked, and the grade waits for its teacher's review.
          ...(answers ? markScript(questionsOfSet(set.data), answers, refOf(set.data, 'subject')) : {}),
        },
      });
    }
    return saveDocument(services, { collection: 'student_exam_sessions', schoolId, id: sitting.id, data });
  });
  announceSitting(services, saved);
  return saved;
}

/** Deletes the sitting and the grade records it produced; the room hears of it as deleted. */
export function deleteSitting(services: SittingServices, sitting: StoredRecord): void {
  const { storage, bus } = services;
  const schoolId = sitting.schoolId!;
  const examTypeId = refOf(sitting.data, 'examType')!;
  const studentId = refOf(sitting.data, 'student')!;
  storage.transaction(() => {
    for (const grade of gradesOf(storage, schoolId, examTypeId, studentId)) markDeleted(storage, grade);
    markDeleted(storage, sitting);
  });
  bus.publish({ schoolId, collections: ['student_exam_sessions', 'grade_records'] });
  announceSitting(services, sitting, true);
}
