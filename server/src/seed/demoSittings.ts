/** The demo school's sittings: JSS 1 A handed in the Mathematics paper, so its monitor has a history. */
import { liveRecords } from '../features/exams/examRules.js';
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoSittingsPlace {
  examId: string;
  examTypeId: string;
  /** The students who sat it, in order; their scripts are the paper's grade records. */
  studentIds: readonly string[];
}

const MINUTE = 60;

/**
 * One submitted sitting per student on the paper's day and start time: every question answered by
 * most, a few left blank by the slower ones, and two students whose tab switches were recorded.
 */
export function seedDemoSittings(storage: Storage, put: Put, place: DemoSittingsPlace): void {
  const paper = storage.getRecord('exam_types', place.examTypeId)!;
  const event = storage.getRecord('events', String(paper.data.eventId ?? ''));
  const day = String(event?.data.startDate ?? new Date().toISOString().slice(0, 10)).slice(0, 10);
  const [hour, minute] = String(event?.data.startTime ?? '09:00')
    .split(':')
    .map(Number);
  const start = Date.parse(`${day}T00:00:00.000Z`) + (hour * 60 + minute) * MINUTE * 1000;
  const allowed = Number(paper.data.timeAllowed ?? 90 * MINUTE);
  const set = liveRecords(storage, 'questions', paper.schoolId!, 'examType', place.examTypeId).find(
    (q) => q.data.status === 'APPROVED' && q.data.classNum === 0,
  );
  const total = Number(set?.data.totalQuestions ?? 20);
  const violationsOf = new Map([
    [4, 2],
    [11, 1],
  ]);
  place.studentIds.forEach((studentId, s) => {
    const startedAt = start + (s % 5) * MINUTE * 1000;
    const used = Math.min(allowed, allowed - (20 - s) * 2 * MINUTE + (s % 3) * MINUTE);
    put('student_exam_sessions', {
      studentId,
      examId: place.examId,
      examTypeId: place.examTypeId,
      status: 'SUBMITTED',
      startedAt: new Date(startedAt).toISOString(),
      submittedAt: new Date(startedAt + used * 1000).toISOString(),
      pausedAt: null,
      clockedFrom: null,
      timeAllowedSecs: allowed,
      timeUsedSecs: used,
      timeTaken: used,
      extraTimeSecs: 0,
      questionsAnswered: s % 6 === 5 ? total - 1 : total,
      totalQuestions: total,
      violations: violationsOf.get(s) ?? 0,
      attemptNumber: 1,
      responses: [],
      lastTarget: null,
    });
  });
}
