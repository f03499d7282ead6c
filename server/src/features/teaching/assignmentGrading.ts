/** A teacher's marks on an assignment: each links a grade record, and the student's submission is graded. */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import { newId } from '../../storage/ids.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { studentOf, totalPointsOf } from './assignmentFigures.js';
import { LIMITS, textOf } from './assignmentInput.js';
import { assignmentAnswer, entryAnswer, listOf, reachable, store, type Data } from './assignmentRecords.js';
import { liveRecord, refOf } from './teachingRecords.js';

export function markAssignmentGraded(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const record = reachable(ctx.services.storage, identity, id);
  if (listOf(record.data.gradeEntries).length === 0) {
    throw badInput('Grade at least one student before marking the assignment graded.');
  }
  return assignmentAnswer(
    ctx.services,
    store(ctx.services, record, { ...record.data, isGraded: true }, schoolNow(ctx.services)),
  );
}

interface EntryInput {
  studentId: string;
  score: number;
  maxScore?: number | null;
  feedback?: string | null;
}

/**
 * Writes grade entries, one per student, replacing a student's earlier entry in place: the
 * percentage is worked out, the grader is the caller, each entry links a grade record of the
 * assignment's subject and term, and the student's submission becomes graded. All or nothing.
 */
function writeEntries(ctx: Context, assignmentId: string, inputs: EntryInput[]): Data[] {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const { services } = ctx;
  const { storage } = services;
  return storage.transaction(() => {
    const record = reachable(storage, identity, assignmentId);
    const total = totalPointsOf(record.data);
    const entries = listOf(record.data.gradeEntries).map((e) => ({ ...e }));
    const submissions = listOf(record.data.submissions).map((s) => ({ ...s }));
    const now = iso(storage.stamp());
    const written: Data[] = [];
    for (const input of inputs) {
      const student = liveRecord(storage, 'students', identity.schoolId, input.studentId);
      if (!student) throw badInput('No student of your school has that id.');
      const maxScore = input.maxScore ?? total;
      if (!Number.isFinite(maxScore) || maxScore <= 0) throw badInput('The maximum score must be above 0.');
      if (!Number.isFinite(input.score) || input.score < 0 || input.score > maxScore) {
        throw badInput(`The score must be between 0 and ${maxScore}.`);
      }
      const percentage = (input.score / maxScore) * 100;
      const at = entries.findIndex((e) => studentOf(e) === student.id);
      const earlier = at >= 0 ? entries[at] : null;
      const grade = saveDocument(services, {
        collection: 'grade_records',
        schoolId: identity.schoolId,
        id: typeof earlier?.gradeId === 'string' ? earlier.gradeId : undefined,
        data: {
          schoolId: identity.schoolId,
          type: 'ASSIGNMENT',
          studentId: student.id,
          subjectId: refOf(record.data, 'subject'),
          termId: refOf(record.data, 'term'),
          assignmentId: record.id,
          percentage,
          totalPoints: maxScore,
          reviewStatus: 'APPROVED',
        },
      });
      const feedback = typeof input.feedback === 'string' && input.feedback.trim() ? input.feedback.trim() : null;
      const entry = {
        id: typeof earlier?.id === 'string' ? earlier.id : newId(),
        studentId: student.id,
        score: input.score,
        maxScore,
        percentage,
        feedback: textOf(feedback, LIMITS.comment, 'The feedback'),
        gradedAt: now,
        gradedById: identity.userId,
        gradeId: grade.id,
      };
      if (at >= 0) entries[at] = entry;
      else entries.push(entry);
      for (const s of submissions) {
        if (studentOf(s) !== student.id) continue;
        s.gradeId = grade.id;
        if (String(s.status ?? '').toLowerCase() !== 'graded') s.status = 'graded';
        s.updatedAt = now;
      }
      written.push(entry);
    }
    store(services, record, { ...record.data, gradeEntries: entries, submissions }, schoolNow(services));
    return written.map((e) => entryAnswer(storage, identity.schoolId, e));
  });
}

export const upsertGradeEntry = (_: unknown, args: { assignmentId: string; entry: EntryInput }, ctx: Context) =>
  writeEntries(ctx, args.assignmentId, [args.entry])[0];

export const bulkUpsertGradeEntries = (
  _: unknown,
  args: { assignmentId: string; entries: EntryInput[] },
  ctx: Context,
) => writeEntries(ctx, args.assignmentId, args.entries);
