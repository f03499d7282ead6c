import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { iso, markDeleted } from '../../sync/records.js';
import { gradeLetterFor, gradeLetters, normalizeGradeSystem } from '@qen/contract';
import { liveRecords } from '../../sync/references.js';
import { studentAnswer } from './students.js';

export const studentProfileTypeDefs = `
extend type Student_externalExamType { type: JSON }
type DeleteStudentAnswer { success: Boolean!, message: String, id: ID }
extend type Query { student(id: ID!): Student }
extend type Mutation { deleteStudent(id: ID!): DeleteStudentAnswer }
`;

const STUDENTS = 'students';

/**
 * Where a student is named besides its own record and which a deletion takes it out of: the
 * parents' links to it are removed; the section's list (`studentIds`) loses it. Grades,
 * attendance and reports keep naming it, so what was recorded stays.
 */
const PARENT_LINKS = 'parent_student_links';

/** A live student of the caller's school, or the error that says why not. */
function ownStudent(storage: Storage, identity: Identity, id: string): StoredRecord {
  const record = storage.getRecord(STUDENTS, id);
  if (!record || record.deleted) throw notFound('This student could not be found.');
  if (record.schoolId !== identity.schoolId) throw forbidden('This student belongs to another school.');
  return record;
}

const live = (storage: Storage, collection: string, id: string | null) => {
  if (!id) return null;
  const record = storage.getRecord(collection, id);
  return record && !record.deleted ? record : null;
};

/** The school's current session and its terms in order, with the current one's index. */
function schoolTerms(storage: Storage, schoolId: string): { termIds: string[]; current: number } {
  const school = live(storage, 'schools', schoolId);
  const session = live(storage, 'sessions', refId(school?.data.session ?? school?.data.sessionId));
  const termIds = Array.isArray(session?.data.termIds) ? session.data.termIds.map(String) : [];
  const current = Number(session?.data.currentTerm);
  return { termIds, current: Number.isInteger(current) ? current : -1 };
}

const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const mean = (values: number[]) => Math.round((values.reduce((a, b) => a + b, 0) / values.length) * 100) / 100;

/** Attendance of the current term: the counts, and the share of marked days present or late. */
function attendanceOf(storage: Storage, schoolId: string, studentId: string, termId: string | null) {
  const marks = termId
    ? liveRecords(storage, 'attendance', schoolId, 'student', studentId).filter(
        (mark) => refId(mark.data.term ?? mark.data.termId) === termId,
      )
    : [];
  let present = 0;
  let late = 0;
  let absent = 0;
  for (const { data } of marks) {
    if (data.status === 'LATE' || (data.status === 'PRESENT' && data.late === true)) late += 1;
    else if (data.status === 'PRESENT') present += 1;
    else absent += 1;
  }
  const marked = present + late + absent;
  const percentage = marked > 0 ? Math.round((10_000 * (present + late)) / marked) / 100 : 0;
  return { attendanceStats: { present, absent, late, percentage }, attendanceRate: percentage };
}

/** Grade figures from the student's grade records: term averages, per-subject trends, the newest three. */
function gradesOf(storage: Storage, schoolId: string, studentId: string, termIds: string[], current: number) {
  const graded = liveRecords(storage, 'grade_records', schoolId, 'student', studentId).filter((g) =>
    isNumber(g.data.percentage),
  );
  const trendsOf = (records: StoredRecord[]) =>
    termIds.flatMap((termId, termIndex) => {
      const inTerm = records.filter((g) => refId(g.data.term ?? g.data.termId) === termId);
      return inTerm.length ? [{ termIndex, average: mean(inTerm.map((g) => g.data.percentage as number)) }] : [];
    });
  const subjectIds = [...new Set(graded.map((g) => refId(g.data.subject ?? g.data.subjectId)).filter(Boolean))];
  const subjectName = (id: string | null) => live(storage, 'subjects', id)?.data.name ?? 'Unknown Subject';
  const currentTermId = termIds[current] ?? null;
  const recent = graded
    .filter((g) => currentTermId && refId(g.data.term ?? g.data.termId) === currentTermId)
    .sort((a, b) => b.updatedMs - a.updatedMs)
    .slice(0, 3)
    .map((g) => {
      const paper = live(storage, 'questions', refId(g.data.question ?? g.data.questionId));
      const exam = live(storage, 'exams', refId(paper?.data.exam ?? paper?.data.examId));
      return {
        subject: subjectName(refId(g.data.subject ?? g.data.subjectId)),
        percentage: g.data.percentage,
        name: exam?.data.name ?? 'Unknown Exam',
      };
    });
  return {
    gradeTrends: trendsOf(graded),
    subjectGradeTrends: subjectIds.map((id) => ({
      subject: { id, name: subjectName(id) },
      trends: trendsOf(graded.filter((g) => refId(g.data.subject ?? g.data.subjectId) === id)),
    })),
    recentGrades: recent,
  };
}

/** A grade record that counts towards a student's averages: none of an entrance paper's. */
function counts(storage: Storage, grade: StoredRecord): boolean {
  const paper = live(storage, 'questions', refId(grade.data.question ?? grade.data.questionId));
  const exam = live(storage, 'exams', refId(paper?.data.exam ?? paper?.data.examId));
  return exam?.data.examCategory !== 'ENTRANCE';
}

/**
 * The figures the school keeps on a student: the current term's average over its counting grade
 * records (as the page's statistics work it out, so the list and the profile agree), the grade
 * point average of its subjects' term averages (the best band of the school's scale is worth one
 * point fewer than there are bands, the last none), and the number of subjects it takes: those
 * its record lists, else those it was graded in this term. The averages are null without a graded
 * record this term.
 */
export function studentFigures(storage: Storage, schoolId: string, record: StoredRecord, termId: string | null) {
  const graded = termId
    ? liveRecords(storage, 'grade_records', schoolId, 'student', record.id).filter(
        (g) => isNumber(g.data.percentage) && refId(g.data.term ?? g.data.termId) === termId && counts(storage, g),
      )
    : [];
  const bySubject = new Map<string, number[]>();
  for (const g of graded) {
    const subject = refId(g.data.subject ?? g.data.subjectId) ?? '';
    bySubject.set(subject, [...(bySubject.get(subject) ?? []), g.data.percentage as number]);
  }
  const listed = Array.isArray(record.data.subjects) ? record.data.subjects.length : 0;
  const noOfSubjects = listed || [...bySubject.keys()].filter(Boolean).length;
  if (graded.length === 0) return { averagePercentage: null, gpa: null, noOfSubjects };
  const school = live(storage, 'schools', schoolId);
  const system = normalizeGradeSystem(
    (school?.data.reportPreferences as { gradeSystem?: unknown } | undefined)?.gradeSystem,
  );
  const letters = gradeLetters(system);
  const points = [...bySubject.values()].map((marks) => {
    const rank = letters.indexOf(gradeLetterFor(mean(marks), system));
    return rank < 0 ? 0 : letters.length - 1 - rank;
  });
  return {
    averagePercentage: mean(graded.map((g) => g.data.percentage as number)),
    gpa: mean(points),
    noOfSubjects,
  };
}

/** One student as the profile reads it: the record, its section and the figures other areas keep. */
function student(ctx: Context, id: string) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  const record = ownStudent(storage, identity, id);
  const { termIds, current } = schoolTerms(storage, identity.schoolId);
  const data = record.data;
  const exam = live(storage, 'exam_types', refId(data.externalExamType ?? data.externalExamTypeId));
  return {
    ...studentAnswer(storage, record),
    school: { id: record.schoolId },
    externalExamType: exam ? { id: exam.id, type: exam.data.type ?? null } : null,
    awards: Array.isArray(data.awards) ? data.awards : [],
    documents: data.documents && typeof data.documents === 'object' ? data.documents : null,
    ...attendanceOf(storage, identity.schoolId, id, termIds[current] ?? null),
    ...gradesOf(storage, identity.schoolId, id, termIds, current),
    ...studentFigures(storage, identity.schoolId, record, termIds[current] ?? null),
  };
}

/** Removes a student from the school, its section's list and its parents' links. */
function deleteStudent(ctx: Context, id: string) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage, bus } = ctx.services;
  // A test can make the server refuse the way an older one did: no message, nothing removed.
  if (ctx.services.testControls?.faults.deleteStudentRefuses) return { success: false, message: null, id };
  const changed = new Set<string>([STUDENTS]);
  const name = storage.transaction(() => {
    const record = ownStudent(storage, identity, id);
    for (const link of liveRecords(storage, PARENT_LINKS, identity.schoolId, 'student', id)) {
      markDeleted(storage, link);
      changed.add(PARENT_LINKS);
    }
    const sectionId = refId(record.data.classId ?? record.data.class);
    const section = live(storage, 'class_sections', sectionId);
    if (section && Array.isArray(section.data.studentIds) && section.data.studentIds.includes(id)) {
      const now = storage.stamp();
      storage.putRecord({
        ...section,
        updatedMs: now,
        data: { ...section.data, studentIds: section.data.studentIds.filter((s) => s !== id), updatedAt: iso(now) },
      });
      changed.add('class_sections');
    }
    markDeleted(storage, record);
    return [record.data.firstName, record.data.lastName].filter((p) => typeof p === 'string' && p).join(' ');
  });
  bus.publish({ schoolId: identity.schoolId, collections: [...changed] });
  return { success: true, message: `${name || 'The student'} was removed from the school.`, id };
}

export const studentProfileResolvers = {
  Query: { student: (_: unknown, a: { id: string }, ctx: Context) => student(ctx, a.id) },
  Mutation: { deleteStudent: (_: unknown, a: { id: string }, ctx: Context) => deleteStudent(ctx, a.id) },
};
