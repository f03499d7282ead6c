/** The generic push and pull of `attendance`, as the register's operations allow them. */
import type { Identity } from '../../graphql/context.js';
import type { Storage } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import type { PushRule } from '../../sync/pushRules.js';
import { liveRecord } from '../../shared/schoolDay.js';
import { isLockedRecord } from './rules.js';

type Data = Record<string, unknown>;

const ref = (data: Data, name: string): string | null => refId(data[`${name}Id`]) ?? refId(data[name]);

const ONLY_LED = 'You may mark attendance only for the class you lead.';

/** Whether the caller leads the class section, as the register's operations read it (the section's class teacher). */
function leads(storage: Storage, identity: Identity, sectionId: string | null): boolean {
  const section = liveRecord(storage, 'class_sections', identity.schoolId, sectionId);
  return section !== null && ref(section.data, 'classTeacher') === identity.userId;
}

/** The class section a teacher's own record says they lead, or null. */
function ledSection(storage: Storage, identity: Identity): string | null {
  const teacher = liveRecord(storage, 'teachers', identity.schoolId, identity.userId);
  return teacher ? ref(teacher.data, 'classSection') : null;
}

/**
 * A teacher's queued attendance, held to what `bulkMarkAttendance` allows: records of the class
 * they lead only (the stored class for a change or deletion, the pushed one for what is stored),
 * each student one of that class, a gate or device check-in left to the administrator, and the
 * mark always the teacher's. The administrator's are held only to the references.
 */
export const ATTENDANCE_PUSH_RULE: PushRule = {
  // A teacher's records of the store are those of the class they lead, not records of their own.
  owner: null,
  refs: { student: 'students', class: 'class_sections', term: 'terms' },
  validate: ({ identity, storage, stored, record, operation }) => {
    if (identity.role === 'admin') return null;
    if (identity.role !== 'teacher') return 'Attendance is kept by teachers and the administrator.';
    if (stored && !leads(storage, identity, ref(stored.data, 'class'))) return ONLY_LED;
    if (stored && isLockedRecord(stored.data)) return 'A gate or device check-in is changed by the administrator only.';
    if (operation === 'delete') return null;
    const section = ref(record, 'class');
    if (!leads(storage, identity, section)) return ONLY_LED;
    const student = liveRecord(storage, 'students', identity.schoolId, ref(record, 'student'));
    if (!student || ref(student.data, 'class') !== section) return 'That student is not in this class.';
    Object.assign(record, { markedBy: 'TEACHER', source: 'TEACHER' });
    return null;
  },
  // A teacher pulls the attendance of the class they lead only (none without one), as the register shows it.
  pullScope: (identity, storage) => {
    if (identity.role !== 'teacher') return null;
    const section = ledSection(storage, identity);
    return section
      ? { where: [{ paths: ['$.classId', '$.class', '$.class.id'], value: section }] }
      : { ids: [], where: [] };
  },
};

/**
 * The administrator's staff attendance and movement logs: the generic checks with the staff member,
 * term and attendance day each naming the right kind of record of the school.
 */
export const STAFF_ATTENDANCE_PUSH_RULES: Readonly<Record<string, PushRule>> = {
  staff_attendance: {
    refs: { staff: ['teachers', 'non_teaching_staff'], term: 'terms' },
    // A teacher pulls their own sign-ins only, as their own attendance screen reads them: the
    // others' times and places are the administrator's to see.
    pullScope: (identity) =>
      identity.role === 'teacher'
        ? { where: [{ paths: ['$.staffId', '$.staff', '$.staff.id'], value: identity.userId }] }
        : null,
  },
  staff_movement_logs: { refs: { staff: ['teachers', 'non_teaching_staff'], attendance: 'staff_attendance' } },
};
