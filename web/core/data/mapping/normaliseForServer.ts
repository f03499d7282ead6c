/**
 * The copy of a record that is queued for the server: the server names its
 * references without the "Id" suffix ("studentId" travels as "student").
 */
import { ownEntry } from './mappingTables';
import type { DataRecord } from './rowMapping';

/** Reference fields as stored locally -> the field the server expects. */
export const SERVER_REF_FIELDS: Readonly<Record<string, string>> = {
  schoolId: 'school',
  sessionId: 'session',
  termId: 'term',
  cassId: 'cass',
  classId: 'class',
  teacherId: 'teacher',
  studentId: 'student',
  subjectId: 'subject',
  examId: 'exam',
  examTypeId: 'examType',
  staffId: 'staff',
  awardId: 'award',
  vehicleId: 'vehicle',
  patronId: 'patron',
  equipmentId: 'equipment',
  facilityId: 'facility',
  classTeacherId: 'classTeacher',
  classSectionId: 'classSection',
  questionId: 'question',
  terminalReportId: 'terminalReport',
  parentId: 'parent',
  reportedById: 'reportedBy',
  supervisorId: 'supervisor',
  driverId: 'driver',
  constraintId: 'constraint',
  basedOnId: 'basedOn',
  defaultTimetableId: 'defaultTimetable',
  roomFacilityId: 'roomFacility',
  eventId: 'event',
};

/**
 * A record's own number that merely ends in "Id": a student's admission number, a teacher's or a
 * staff member's staff number. In its own store it names no other record, so it keeps its name.
 */
const OWN_NUMBER_FIELDS: Readonly<Record<string, string>> = {
  students: 'studentId',
  teachers: 'teacherId',
  non_teaching_staff: 'staffId',
};

function has(record: DataRecord, field: string): boolean {
  return Object.hasOwn(record, field) && record[field] !== undefined;
}

/**
 * Renames reference fields for the server. A reference already present under
 * the server's name wins over the local one; the record's own number in `storeName` keeps its name. Nested values are not walked;
 * anything that is not a record comes back unchanged.
 */
export function normaliseForServer<T>(record: T, storeName?: string): T {
  if (typeof record !== 'object' || record === null || Array.isArray(record)) return record;
  const source = record as DataRecord;
  const copy: DataRecord = {};
  const ownNumber = storeName ? ownEntry(OWN_NUMBER_FIELDS, storeName) : undefined;
  for (const [field, value] of Object.entries(source)) {
    if (field === ownNumber) {
      copy[field] = value;
      continue;
    }
    const serverField = ownEntry(SERVER_REF_FIELDS, field);
    if (serverField) {
      if (!has(source, serverField)) copy[serverField] = value;
      continue;
    }
    if (field !== 'id' && field.length > 2 && field.endsWith('Id')) {
      const base = field.slice(0, -2);
      const referenceField = base.charAt(0).toLowerCase() + base.slice(1);
      if (!has(source, referenceField) && !has(copy, referenceField)) {
        copy[referenceField] = value;
        continue;
      }
    }
    copy[field] = value;
  }
  return copy as T;
}
