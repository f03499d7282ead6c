/** The roles and role categories a non-teaching staff member signs up with. */

export const ROLE_CATEGORIES = ['ADMINISTRATIVE', 'SUPPORT', 'SPECIALIZED'] as const;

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

export const roleLabel = (role: string) => role.replaceAll('_', ' ');
