/**
 * The permission keys a school can give its teachers and non-teaching staff. This is the one copy:
 * the delegated screens name their keys from it and the stand-in school server checks granted keys
 * against it, so a key the page offers is a key the server accepts.
 *
 * Plain data only (no imports): the page and the stand-in server both import it.
 */
export const PERMISSION_KEYS = [
  'VIEW_REPORTS',
  'MANAGE_FINANCES',
  'ACADEMIC_QUALITY',
  'MANAGE_CONTINUITY',
  'MANAGE_WEBSITE',
  'VIEW_AUDIT_LEDGER',
  'MONITOR_ATTENDANCE',
  'MANAGE_SECURITY',
  'MANAGE_STUDENTS',
  'MANAGE_ADMISSIONS',
  'EDIT_RESULTS',
  'MANAGE_LIBRARY',
  'MANAGE_HOSTEL',
  'MANAGE_TRANSPORT',
  'MANAGE_LABORATORY',
  'MANAGE_HEALTH',
  'GENERAL_SUPPORT',
  'MANAGE_SPORTS',
  'MANAGE_EXAMS',
] as const;

export type PermissionKey = (typeof PERMISSION_KEYS)[number];
