/**
 * How each role's frame finds and publishes its signed-in user's own record.
 * The three frames differ only in these rows.
 */
import type { UnknownAction } from '@reduxjs/toolkit';
import { setNonTeachingStaff } from '@/core/app/store/nonTeachingStaffSlice';
import { readFromLocalDatabase } from '@/core/app/store/dbSyncMiddleware';
import type { ServerRecord } from '@/core/app/store/records';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { teacherActions } from '@/core/app/store/teacherSlice';

export interface FrameRecordConfig {
  /** Where a page with no stored session goes. */
  noSessionPath: string;
  store: string;
  /** Where a missing or undecryptable record sends the user. */
  signInPath: string;
  missingMessage: string;
  undecryptableMessage: string;
  failedMessage: string;
  failedLog: string;
  /** When the record is read again while the frame stays open. */
  reloadOn: 'syncCompleteOrSchoolStore' | 'syncComplete' | 'never';
  publish: (record: ServerRecord) => UnknownAction;
  normalise?: (record: ServerRecord) => ServerRecord;
}

function idOrValue(value: unknown): unknown {
  if (value && typeof value === 'object') return (value as { id?: unknown }).id ?? null;
  return value ?? null;
}

/** Teacher records arrive with the school and class either as ids or as objects; screens read the ids. */
export function normaliseTeacher(record: ServerRecord): ServerRecord {
  const schoolId = record.schoolId ?? idOrValue(record.school) ?? null;
  const classSectionId = record.classSectionId ?? idOrValue(record.class) ?? null;
  return { ...record, schoolId, classSectionId };
}

export const ADMIN_FRAME: FrameRecordConfig = {
  noSessionPath: '/login',
  store: 'schools',
  signInPath: '/login/admin',
  missingMessage: 'school data not found',
  undecryptableMessage: 'Could not decrypt school data — please log in again',
  failedMessage: 'Failed to load school data',
  failedLog: 'Failed to load school data:',
  reloadOn: 'syncCompleteOrSchoolStore',
  publish: (record) => readFromLocalDatabase(schoolActions.setSchool(record)),
};

export const TEACHER_FRAME: FrameRecordConfig = {
  noSessionPath: '/login/teacher',
  store: 'teachers',
  signInPath: '/login/teacher',
  missingMessage: 'Teacher data not found',
  undecryptableMessage: 'Could not decrypt teacher data — please log in again',
  failedMessage: 'Failed to load teacher data',
  failedLog: 'Failed to load teacher data:',
  reloadOn: 'syncComplete',
  publish: (record) => readFromLocalDatabase(teacherActions.setTeacher(record)),
  normalise: normaliseTeacher,
};

export const STAFF_FRAME: FrameRecordConfig = {
  noSessionPath: '/login/non-teaching-staff',
  store: 'non_teaching_staff',
  signInPath: '/login/non-teaching-staff',
  missingMessage: 'Staff data not found',
  undecryptableMessage: 'Could not decrypt staff data — please log in again',
  failedMessage: 'Failed to load staff data',
  failedLog: 'Failed to load non-teaching-staff data:',
  reloadOn: 'never',
  publish: (record) => readFromLocalDatabase(setNonTeachingStaff(record)),
};

export interface StoredSession {
  id?: unknown;
  name?: unknown;
  type?: unknown;
}

/** The stored session, or null when there is none or it does not parse. */
export function readStoredSession(storage: Pick<Storage, 'getItem'> | null = safeLocalStorage()): StoredSession | null {
  try {
    const text = storage?.getItem('auth');
    if (!text) return null;
    const value: unknown = JSON.parse(text);
    return value && typeof value === 'object' ? (value as StoredSession) : null;
  } catch {
    return null;
  }
}

function safeLocalStorage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}
