/**
 * What the question bank's operations share about a question set: its statuses, the set as the
 * caller may see it, its grade records, its subject's name, and who the caller is for a check mark
 * or the override ledger.
 */
import type { Context, Identity } from '../../graphql/context.js';
import { notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { liveRecords, refOf } from './examRules.js';

export const QUESTION_STATUSES = ['DRAFT', 'SUBMITTED', 'PENDING', 'APPROVED', 'DISAPPROVED'] as const;
type QuestionStatus = (typeof QUESTION_STATUSES)[number];
export const TEACHER_STATUSES: readonly string[] = ['DRAFT', 'SUBMITTED'];

/** Where a finding's "checked" mark and an override's reason are kept: the server's own, never synced. */
export const FINDING_CHECKS = 'assessment_finding_checks';
export const OVERRIDE_LEDGER = 'assessment_overrides';

export const MAX_REASON = 1000;

export const isStatus = (value: unknown): value is QuestionStatus =>
  typeof value === 'string' && (QUESTION_STATUSES as readonly string[]).includes(value);

export const trimmed = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

/** The set, when it is a live one of the caller's school that the caller may see. */
export function visibleSet(ctx: Context, identity: Identity, id: unknown): StoredRecord {
  const set = typeof id === 'string' ? ctx.services.storage.getRecord('questions', id) : null;
  if (!set || set.deleted || set.schoolId !== identity.schoolId) throw notFound('Question not found.');
  if (identity.role === 'teacher' && refOf(set.data, 'teacher') !== identity.userId) {
    throw notFound('Question not found.');
  }
  return set;
}

export const gradeRecordsOf = (storage: Storage, schoolId: string, setId: string) =>
  liveRecords(storage, 'grade_records', schoolId, 'question', setId);

export function nameOf(storage: Storage, schoolId: string, id: string | null): string | null {
  const record = id ? storage.getRecord('subjects', id) : null;
  return record && !record.deleted && record.schoolId === schoolId && typeof record.data.name === 'string'
    ? record.data.name
    : null;
}

/** Who the caller is, for a check mark or the ledger. */
export function callerName(storage: Storage, identity: Identity): string {
  if (identity.role === 'admin') {
    const school = storage.getRecord('schools', identity.schoolId);
    return typeof school?.data.name === 'string' ? school.data.name : 'The administrator';
  }
  const collection = identity.role === 'teacher' ? 'teachers' : 'non_teaching_staff';
  const person = storage.getRecord(collection, identity.userId)?.data ?? {};
  return (
    [person.title, person.firstName, person.lastName].filter((p) => typeof p === 'string' && p).join(' ') ||
    'A member of staff'
  );
}
