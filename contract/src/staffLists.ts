/** The value lists of non-teaching staff records, which the page offers and the server checks. */

export const NON_TEACHING_ROLES = [
  'SECRETARY',
  'RECEPTIONIST',
  'SCHOOL_ADMINISTRATOR',
  'REGISTRAR',
  'BURSAR',
  'CLERK',
  'IT_MANAGER',
  'LIBRARIAN',
  'LAB_TECHNICIAN',
  'COUNSELOR',
  'NURSE',
  'HOSTEL_WARDEN',
  'DRIVER',
  'SECURITY_GUARD',
  'CLEANER',
  'GARDENER',
  'COOK',
  'MAINTENANCE_STAFF',
  'EXAM_OFFICER',
  'RECORDS_OFFICER',
  'PUBLIC_RELATIONS_OFFICER',
  'SPORTS_COACH',
  'BOARDING_TUTOR',
] as const;

export const NON_TEACHING_ROLE_CATEGORIES = ['ADMINISTRATIVE', 'SUPPORT', 'SPECIALIZED'] as const;

export const NON_TEACHING_DEPARTMENTS = [
  'ADMINISTRATION',
  'FINANCE',
  'LIBRARY',
  'LABORATORY',
  'HEALTH',
  'SECURITY',
  'MAINTENANCE',
  'TRANSPORT',
  'HOSTEL',
  'CAFETERIA',
  'IT',
] as const;

export const STAFF_SHIFTS = ['MORNING', 'AFTERNOON', 'NIGHT', 'ROTATING'] as const;
