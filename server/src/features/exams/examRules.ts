import { ENTRANCE_CASS_TEXT, EXAM_NAME_TOO_LONG_TEXT, MAX_EXAM_NAME_LENGTH } from '@qen/contract';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { liveRecords, refOf } from '../../sync/references.js';

export { liveRecords, refOf };

export const EXAM_CATEGORIES = ['INTERNAL', 'ENTRANCE'] as const;

function ownRecord(storage: Storage, collection: string, schoolId: string, id: string | null): StoredRecord | null {
  if (!id) return null;
  const record = storage.getRecord(collection, id);
  return record && !record.deleted && record.schoolId === schoolId ? record : null;
}

const comparable = (name: unknown) => (typeof name === 'string' ? name.trim().toLowerCase() : '');

/**
 * Why an exam, as it would be stored, may not be: its name, session, term, category and CASS
 * component are checked as `createExam` checks them; `excludeId` is the exam itself when it is
 * being changed. Null when it may be stored.
 */
export function examProblem(
  storage: Storage,
  schoolId: string,
  exam: Record<string, unknown>,
  excludeId: string | null,
): string | null {
  const name = typeof exam.name === 'string' ? exam.name.trim() : '';
  if (!name) return 'Assessment name is required';
  if (name.length > MAX_EXAM_NAME_LENGTH) return EXAM_NAME_TOO_LONG_TEXT;
  const sessionId = refOf(exam, 'session');
  if (!sessionId) return 'Session is required';
  if (!ownRecord(storage, 'sessions', schoolId, sessionId)) return 'That session does not exist in your school.';
  const termId = refOf(exam, 'term');
  if (!termId) return 'Term is required';
  const term = ownRecord(storage, 'terms', schoolId, termId);
  if (!term) return 'That term does not exist in your school.';
  if (refOf(term.data, 'session') !== sessionId) return 'That term belongs to another session.';

  const category = exam.examCategory ?? 'INTERNAL';
  if (!EXAM_CATEGORIES.includes(category as (typeof EXAM_CATEGORIES)[number])) {
    return 'An assessment type is INTERNAL or ENTRANCE.';
  }
  const target = exam.targetClass;
  if (target !== null && target !== undefined && !(Number.isInteger(target) && (target as number) >= 0)) {
    return 'The target class level must be a class level of your school.';
  }
  const cassId = refOf(exam, 'cass');
  if (cassId && category === 'ENTRANCE') return ENTRANCE_CASS_TEXT;

  const clash = liveRecords(storage, 'exams', schoolId, 'term', termId).find(
    (other) => other.id !== excludeId && comparable(other.data.name) === name.toLowerCase(),
  );
  if (clash) return `An assessment named "${name}" already exists in this term.`;

  if (cassId) {
    const cass = ownRecord(storage, 'cass', schoolId, cassId);
    if (!cass) return 'That CASS component does not exist in your school.';
    if (refOf(cass.data, 'term') !== termId) return 'That CASS component belongs to another term.';
    const linked = liveRecords(storage, 'exams', schoolId, 'cass', cassId).find((other) => other.id !== excludeId);
    if (linked) {
      return `This CASS component is already linked to "${String(linked.data.name ?? '')}". Each CASS component can only be assigned to one assessment.`;
    }
  }
  return null;
}

/** An exam's own calendar event, or an exam type's: the administrator's alone. */
export function isExamEvent(event: Record<string, unknown> | null | undefined): boolean {
  if (!event) return false;
  const model = (event.ref as { model?: unknown } | null | undefined)?.model;
  return event.type === 'EXAM' || model === 'Exam' || model === 'ExamType';
}
