/**
 * Test mode only: what the students' exam client does to a sitting, for tests to drive the
 * monitor. "start" opens the student's sitting of the paper, "answer" records more answered
 * questions, "violate" one more rule violation, "submit" hands it in (with a score, else the share
 * of questions answered).
 */
import { iso } from '../../sync/records.js';
import { studentOf, writtenAs } from '../ledger/index.js';
import { refOf } from './examRules.js';
import {
  DEFAULT_TIME_ALLOWED_SECS,
  ownLive,
  questionCountFor,
  saveSitting,
  sittingOf,
  submitSitting,
  type SittingServices,
} from './examSittings.js';

const ACTIONS = ['start', 'answer', 'violate', 'submit'] as const;
type Action = (typeof ACTIONS)[number];

export interface SittingDrive {
  action: Action;
  schoolId: string;
  examTypeId: string;
  studentId: string;
  /** "answer": how many more questions (default 1). */
  count?: number;
  /** "submit": the score, in percent. */
  percentage?: number;
  /** "submit": the student's answers by question id, marked as the server marks a script. */
  answers?: Record<string, string>;
}

/** Reads a driver request; answers the problem as text when it cannot be. */
function readDrive(body: unknown): SittingDrive | string {
  const input = (body ?? {}) as Record<string, unknown>;
  if (!ACTIONS.includes(input.action as Action)) return `Give an action: ${ACTIONS.join(', ')}.`;
  for (const key of ['schoolId', 'examTypeId', 'studentId'] as const)
    if (typeof input[key] !== 'string' || input[key] === '') return `Give ${key}.`;
  const count = input.count ?? 1;
  if (typeof count !== 'number' || !Number.isInteger(count) || count < 1) return 'count is a whole number above 0.';
  if (input.percentage !== undefined && (typeof input.percentage !== 'number' || !Number.isFinite(input.percentage)))
    return 'percentage is a number.';
  if (input.answers !== undefined && (typeof input.answers !== 'object' || input.answers === null))
    return 'answers maps question ids to answers.';
  return input as unknown as SittingDrive;
}

/** Runs one step of a student's sitting; answers the sitting's id and status, or an error. */
export function driveSitting(
  services: SittingServices,
  body: unknown,
): { id: string; status: string } | { error: string } {
  const drive = readDrive(body);
  if (typeof drive === 'string') return { error: drive };
  const { storage } = services;
  const { schoolId, examTypeId, studentId } = drive;
  const paper = ownLive(storage, 'exam_types', schoolId, examTypeId);
  const student = ownLive(storage, 'students', schoolId, studentId);
  if (!paper || !student) return { error: 'No such exam type or student in that school.' };
  const sitting = sittingOf(storage, schoolId, examTypeId, studentId);
  const now = Date.now();
  const answer = (saved: { id: string; data: Record<string, unknown> }) => ({
    id: saved.id,
    status: String(saved.data.status),
  });

  if (drive.action === 'start') {
    if (sitting && sitting.data.status !== 'NOT_STARTED') return { error: 'The student has already started.' };
    const timeAllowed = typeof paper.data.timeAllowed === 'number' ? paper.data.timeAllowed : DEFAULT_TIME_ALLOWED_SECS;
    return answer(
      saveSitting(
        services,
        schoolId,
        {
          ...(sitting?.data ?? {}),
          studentId,
          examId: refOf(paper.data, 'exam'),
          examTypeId,
          schoolId,
          status: 'ACTIVE',
          startedAt: iso(now),
          clockedFrom: iso(now),
          submittedAt: null,
          pausedAt: null,
          timeAllowedSecs: timeAllowed,
          timeUsedSecs: 0,
          extraTimeSecs: 0,
          questionsAnswered: 0,
          totalQuestions: questionCountFor(storage, schoolId, examTypeId, student),
          violations: 0,
          attemptNumber: 1,
          responses: [],
        },
        sitting?.id,
      ),
    );
  }
  if (!sitting || sitting.data.status === 'SUBMITTED' || sitting.data.status === 'NOT_STARTED')
    return { error: 'The student has no sitting in progress.' };
  if (drive.action === 'submit') {
    // The student hands the script in from their own exam client, which no staff token stands for.
    const name = studentOf(storage, schoolId, { studentId }).name;
    return answer(
      writtenAs({ id: studentId, model: 'Student', name, role: 'Student' }, null, () =>
        submitSitting(services, sitting, drive.percentage, drive.answers),
      ),
    );
  }
  const data =
    drive.action === 'answer'
      ? {
          ...sitting.data,
          questionsAnswered: Math.min(
            Number(sitting.data.totalQuestions ?? 0),
            Number(sitting.data.questionsAnswered ?? 0) + (drive.count ?? 1),
          ),
        }
      : { ...sitting.data, violations: Number(sitting.data.violations ?? 0) + 1 };
  return answer(saveSitting(services, schoolId, data, sitting.id));
}
