/**
 * An assignment as stored and as the operations answer it: who may reach it, saving it with its
 * figures worked out again, and its references, marks and submissions spelled out.
 */
import type { Identity, Services } from '../../graphql/context.js';
import { forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { studentOf, withFigures } from './assignmentFigures.js';
import { liveRecord, refOf } from './teachingRecords.js';

export const ASSIGNMENTS = 'assignments';

export type Data = Record<string, unknown>;

export const listOf = (value: unknown): Data[] =>
  Array.isArray(value) ? (value.filter((v) => v && typeof v === 'object') as Data[]) : [];

/** An assignment the caller may see and change: the administrator's school's, a teacher's own. */
export function reachable(storage: Storage, identity: Identity, id: string): StoredRecord {
  const record = liveRecord(storage, ASSIGNMENTS, identity.schoolId, id);
  if (!record) throw notFound('Assignment not found.');
  if (identity.role === 'teacher' && refOf(record.data, 'teacher') !== identity.userId) {
    throw forbidden('This assignment belongs to another teacher.');
  }
  return record;
}

export type SavingServices = Pick<Services, 'storage' | 'bus' | 'emitToSchool'>;

/** Saves the assignment's data with its figures worked out again as of `now`. */
export function store(services: SavingServices, record: StoredRecord, data: Data, now: number): StoredRecord {
  const schoolId = record.schoolId ?? '';
  return saveDocument(services, {
    collection: ASSIGNMENTS,
    schoolId,
    id: record.id,
    data: withFigures(services.storage, schoolId, data, now),
  });
}

const person = (record: StoredRecord | null, id: string | null) =>
  id
    ? {
        id,
        firstName: record?.data.firstName ?? null,
        lastName: record?.data.lastName ?? null,
        studentId: record?.data.studentId ?? null,
        image: record?.data.image ?? null,
      }
    : null;

/** Who graded: a teacher by name, the school account by the school's name. */
function grader(storage: Storage, schoolId: string, id: unknown) {
  if (typeof id !== 'string') return null;
  if (id === schoolId) return { id, firstName: storage.getRecord('schools', id)?.data.name ?? 'School', lastName: '' };
  const teacher = liveRecord(storage, 'teachers', schoolId, id);
  return { id, firstName: teacher?.data.firstName ?? null, lastName: teacher?.data.lastName ?? null };
}

/** A stored grade entry as the operations answer it. */
export function entryAnswer(storage: Storage, schoolId: string, entry: Data) {
  const studentId = studentOf(entry);
  return {
    ...entry,
    id: entry.id ?? null,
    student: person(liveRecord(storage, 'students', schoolId, studentId), studentId),
    gradeId: typeof entry.gradeId === 'string' ? { id: entry.gradeId, percentage: entry.percentage ?? null } : null,
    gradedBy: grader(storage, schoolId, entry.gradedById),
  };
}

/** A stored submission as the operations answer it. */
export function submissionAnswer(storage: Storage, schoolId: string, submission: Data) {
  const studentId = studentOf(submission);
  const grade = typeof submission.gradeId === 'string' ? storage.getRecord('grade_records', submission.gradeId) : null;
  return {
    ...submission,
    answers: submission.answers ?? {},
    files: listOf(submission.files),
    comments: listOf(submission.comments),
    student: person(liveRecord(storage, 'students', schoolId, studentId), studentId),
    gradeId:
      typeof submission.gradeId === 'string'
        ? { id: submission.gradeId, percentage: grade?.data.percentage ?? null }
        : null,
  };
}

/** The whole assignment as `assignment` and the changes answer it, references spelled out. */
export function assignmentAnswer(services: Services, record: StoredRecord): Data {
  const { storage } = services;
  const schoolId = record.schoolId ?? '';
  const d = withFigures(storage, schoolId, record.data, schoolNow(services));
  const named = (collection: string, id: string | null) =>
    id ? { id, name: liveRecord(storage, collection, schoolId, id)?.data.name ?? null } : null;
  const sectionId = refOf(d, 'class');
  const section = liveRecord(storage, 'class_sections', schoolId, sectionId);
  const klassId = section ? refOf(section.data, 'class') : null;
  const klass = liveRecord(storage, 'classes', schoolId, klassId);
  const teacherId = refOf(d, 'teacher');
  const teacher = liveRecord(storage, 'teachers', schoolId, teacherId);
  return {
    ...d,
    id: record.id,
    createdAt: d.createdAt ?? iso(record.updatedMs),
    updatedAt: iso(record.updatedMs),
    classId: sectionId,
    class: sectionId
      ? {
          id: sectionId,
          section: section?.data.section ?? null,
          class: klassId
            ? { id: klassId, name: klass?.data.name ?? null, classNum: klass?.data.classNum ?? null }
            : null,
        }
      : null,
    subject: named('subjects', refOf(d, 'subject')),
    term: named('terms', refOf(d, 'term')),
    school: { id: schoolId, name: storage.getRecord('schools', schoolId)?.data.name ?? null },
    teacher: teacherId
      ? { id: teacherId, firstName: teacher?.data.firstName ?? null, lastName: teacher?.data.lastName ?? null }
      : null,
    gradeEntries: listOf(d.gradeEntries).map((e) => entryAnswer(storage, schoolId, e)),
    submissions: listOf(d.submissions).map((s) => submissionAnswer(storage, schoolId, s)),
  };
}
