/** Stores of the attendance tables: students' and staff attendance, staff movement, lesson check-ins and duties. */
import type { StoreDefinition } from '../storeDefinition';

export const ATTENDANCE_STORES: readonly StoreDefinition[] = [
  {
    name: 'attendance',
    encrypted: ['teacher'],
    required: ['id', 'studentId'],
    pullRequired: ['id', 'studentId'],
    teacherScoped: 2,
    sync: { admin: { list: ['GET_ATTENDANCE', 'attendance'] }, teacher: { list: ['GET_ATTENDANCE', 'attendance'] } },
  },
  {
    name: 'staff_movement_logs',
    json: ['location'],
    columns: { timestamp: 'timestamp_val' },
    label: 'Staff movement',
    sync: { admin: {} },
  },
  { name: 'staff_attendance', json: ['location'], sync: { admin: {}, teacher: {} } },
  { name: 'period_attendance', label: 'Lesson check-ins', sync: { admin: {} } },
  { name: 'staff_duties', sync: { admin: {} } },
];
