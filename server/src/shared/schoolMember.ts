/**
 * A person of the caller's school looked up by id, for operations that record who something is
 * about or given to: the name and the line that goes with it are always the server's own.
 */
import type { Storage, StoredRecord } from '../storage/db.js';
import { refId } from '../sync/projection.js';

export interface SchoolMember {
  id: string;
  kind: 'STAFF' | 'STUDENT';
  name: string;
  firstName: string;
  lastName: string;
  /** A staff member's role, or a student's class and section ("JSS 1 A"); null when unknown. */
  detail: string | null;
}

const STAFF_COLLECTIONS = ['teachers', 'non_teaching_staff'] as const;

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

function live(storage: Storage, collection: string, schoolId: string, id: string | null): StoredRecord | null {
  const record = id ? storage.getRecord(collection, id) : null;
  return record && !record.deleted && record.schoolId === schoolId ? record : null;
}

function memberOf(record: StoredRecord, kind: SchoolMember['kind'], detail: string | null): SchoolMember {
  const d = record.data;
  const firstName = text(d.firstName);
  const lastName = text(d.lastName);
  const name = [firstName, text(d.otherNames), lastName].filter(Boolean).join(' ');
  return { id: record.id, kind, name: name || 'Unnamed', firstName, lastName, detail };
}

/** A teacher or non-teaching staff member of the school, or null for anyone else. */
export function schoolStaff(storage: Storage, schoolId: string, id: string | null): SchoolMember | null {
  for (const collection of STAFF_COLLECTIONS) {
    const record = live(storage, collection, schoolId, id);
    if (!record) continue;
    const role = collection === 'teachers' ? 'Teacher' : text(record.data.role) || 'Staff';
    return memberOf(record, 'STAFF', role);
  }
  return null;
}

/** The class and section a student is in, as "JSS 1 A"; null when the student has none. */
function classLabelOf(storage: Storage, schoolId: string, student: StoredRecord): string | null {
  const section = live(storage, 'class_sections', schoolId, refId(student.data.classId ?? student.data.class));
  if (!section) return null;
  const level = live(storage, 'classes', schoolId, refId(section.data.classId ?? section.data.class));
  return [text(level?.data.name), text(section.data.section)].filter(Boolean).join(' ') || null;
}

/** A student of the school with their class label as the detail, or null. */
export function schoolStudent(storage: Storage, schoolId: string, id: string | null): SchoolMember | null {
  const record = live(storage, 'students', schoolId, id);
  return record ? memberOf(record, 'STUDENT', classLabelOf(storage, schoolId, record)) : null;
}
