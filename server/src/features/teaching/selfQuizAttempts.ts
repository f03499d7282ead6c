/**
 * The self-quizzes students take on a week's aids in their own client: recorded as the client
 * sends them, and read back by the section's teacher or the administrator.
 */
import { requireIdentity, type Context, type Services } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { teachingPlaceProblem } from './teachingPlace.js';
import { liveRecord, liveRecords, refOf } from './teachingRecords.js';

/** Students' finished self-quizzes: written by the student client, read here only. */
export const SELF_QUIZ_ATTEMPTS = 'self_quiz_attempts';

type Data = Record<string, unknown>;

interface AttemptQuery {
  classSection: string;
  subject: string;
  term: string;
  weekNumber?: number | null;
}

/** A section's self-quiz attempts in a subject and term (one week when given), newest first. */
export function classSelfQuizAttempts(_: unknown, args: AttemptQuery, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const { storage } = ctx.services;
  const place = { sectionId: args.classSection, subjectId: args.subject, termId: args.term, weekNumber: null };
  const problem =
    identity.role === 'teacher'
      ? teachingPlaceProblem(storage, identity, place)
      : liveRecord(storage, 'class_sections', identity.schoolId, args.classSection)
        ? null
        : 'No class of your school has that id.';
  if (problem) throw badInput(problem);
  const week = args.weekNumber ?? null;
  return liveRecords(storage, SELF_QUIZ_ATTEMPTS, identity.schoolId, 'classSection', args.classSection)
    .filter(
      (a) =>
        refOf(a.data, 'subject') === args.subject &&
        refOf(a.data, 'term') === args.term &&
        (week === null || a.data.weekNumber === week),
    )
    .sort((a, b) => String(b.data.completedAt ?? '').localeCompare(String(a.data.completedAt ?? '')))
    .map((a) => {
      const studentId = refOf(a.data, 'student');
      const student = liveRecord(storage, 'students', identity.schoolId, studentId);
      return {
        ...a.data,
        id: a.id,
        questions: Array.isArray(a.data.questions) ? a.data.questions : [],
        student: studentId
          ? {
              id: studentId,
              firstName: student?.data.firstName ?? null,
              lastName: student?.data.lastName ?? null,
              studentId: student?.data.studentId ?? null,
            }
          : null,
      };
    });
}

interface AttemptQuestion {
  question: string;
  questionType: string;
  options: string[];
  correctAnswer: string;
  studentAnswer: string | null;
  isCorrect: boolean;
}

/**
 * A finished self-quiz as the student client records it: the student must be in the section; the
 * score is the number of questions answered right.
 */
export function recordSelfQuizAttempt(
  services: Pick<Services, 'storage' | 'bus' | 'emitToSchool'>,
  body: unknown,
  now: number,
): { id: string } | { error: string } {
  const input = (body && typeof body === 'object' ? body : {}) as Data;
  const { storage } = services;
  const student = typeof input.studentId === 'string' ? storage.getRecord('students', input.studentId) : null;
  if (!student || student.deleted || !student.schoolId) return { error: 'No student has that id.' };
  const schoolId = student.schoolId;
  const sectionId = refOf(student.data, 'class');
  const subject = liveRecord(storage, 'subjects', schoolId, String(input.subjectId ?? ''));
  const term = liveRecord(storage, 'terms', schoolId, String(input.termId ?? ''));
  const week = Number(input.weekNumber);
  if (!sectionId || !subject || !term || !Number.isInteger(week) || week < 1) {
    return { error: 'Give the student, a subject and term of their school, and a week from 1.' };
  }
  const questions: AttemptQuestion[] = (Array.isArray(input.questions) ? input.questions : []).map((raw) => {
    const q = (raw && typeof raw === 'object' ? raw : {}) as Data;
    const text = (v: unknown) => (typeof v === 'string' ? v.slice(0, 2000) : '');
    return {
      question: text(q.question),
      questionType: text(q.questionType) || 'MCQ',
      options: Array.isArray(q.options) ? q.options.map(text) : [],
      correctAnswer: text(q.correctAnswer),
      studentAnswer: typeof q.studentAnswer === 'string' ? q.studentAnswer.slice(0, 2000) : null,
      isCorrect: q.isCorrect === true,
    };
  });
  const at = iso(now);
  const saved = saveDocument(services, {
    collection: SELF_QUIZ_ATTEMPTS,
    schoolId,
    data: selfQuizAttempt(
      { sectionId, subjectId: subject.id, termId: term.id, studentId: student.id },
      {
        weekNumber: week,
        source: input.source === 'KEY_POINTS' ? 'KEY_POINTS' : 'LESSON_NOTE',
        questions,
        completedAt: at,
      },
    ),
  });
  return { id: saved.id };
}

/** The stored form of an attempt; the seed and the test control make them alike. */
export function selfQuizAttempt(
  place: { sectionId: string; subjectId: string; termId: string; studentId: string },
  attempt: { weekNumber: number; source: string; questions: AttemptQuestion[]; completedAt: string },
): Data {
  return {
    classSectionId: place.sectionId,
    subjectId: place.subjectId,
    termId: place.termId,
    studentId: place.studentId,
    weekNumber: attempt.weekNumber,
    source: attempt.source,
    status: 'COMPLETED',
    score: attempt.questions.filter((q) => q.isCorrect).length,
    totalQuestions: attempt.questions.length,
    questions: attempt.questions,
    completedAt: attempt.completedAt,
    createdAt: attempt.completedAt,
  };
}
