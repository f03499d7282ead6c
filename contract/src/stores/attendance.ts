/** Synced stores: students' and staff attendance, staff movement, lesson check-ins and duties. */
import type { StoreDescription } from './storeDescription.js';

export const ATTENDANCE_STORE_DESCRIPTIONS: readonly StoreDescription[] = [
  {
    name: 'attendance',
    type: 'Attendance',
    sealedFor: ['teacher'],
    required: ['id', 'studentId'],
    pullRequired: ['id', 'studentId'],
    teacherScoped: 2,
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, student {id}, class {id}, term {id}, date, status, late, markedBy, source, reason, timein, timeout',
    listSelection:
      'id, status, late, markedBy, source, reason, timein, timeout, arrivalTime, departureTime, date, createdAt, updatedAt, _deleted, deletedAt, school {id}, class {id, section}, student {id}, term {id, name}',
    admin: { place: 270, pull: 'Attendance', push: 'Attendance', list: ['GET_ATTENDANCE', 'attendance'] },
    teacher: {
      place: 220,
      pull: 'TeacherAttendance',
      push: 'TeacherAttendance',
      list: ['GET_ATTENDANCE', 'attendance'],
    },
  },
  // The one pull whose root field is not named after its operation (GetStaffMovementChanges).
  {
    name: 'staff_movement_logs',
    type: 'StaffMovementLog',
    label: 'Staff movement',
    fields: { location: 'json', timestamp: { kind: 'text', column: 'timestamp_val' } },
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, staff {id}, staffType, attendance {id}, date, timestamp, eventType, action, duringSchoolHours, distance, excuseReason, syncStatus, deviceId, notes, location {latitude, longitude}',
    admin: { place: 460, pull: ['StaffMovement', 'getStaffMovementLogChanges'], push: 'StaffMovementLog' },
  },
  {
    name: 'staff_attendance',
    type: 'StaffAttendance',
    fields: { location: 'json' },
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, staff {id}, term {id}, date, status, late, earlyDeparture, staffType, signInTime, signOutTime, reason, notes, markedBy, location {latitude, longitude}',
    admin: { place: 450, pull: 'StaffAttendance', push: 'StaffAttendance' },
    teacher: { place: 290, pull: 'TeacherStaffAttendance' },
  },
  // Teacher-written: the administrator reads them whole and never writes them.
  {
    name: 'period_attendance',
    type: 'PeriodAttendance',
    label: 'Lesson check-ins',
    admin: { place: 630, pull: 'AdminPeriodAttendance', whole: true },
  },
  { name: 'staff_duties', type: 'StaffDuty', admin: { place: 640, pull: 'AdminStaffDuty', whole: true } },
];
