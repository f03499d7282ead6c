/**
 * The permission keys an administrator can grant a teacher or staff member, with the hint the
 * editor shows for each, and the selection rules of the permissions editor.
 */
import type { PermissionKey } from '@qen/contract';
import { titleCase } from '@/core/format/textCase';

/** Display order and hint of every grantable key; the record type makes a new key need a hint here. */
const HINTS: Readonly<Record<PermissionKey, string>> = {
  EDIT_RESULTS: 'Approve changes to locked grades',
  MANAGE_STUDENTS: 'Edit student records, scholarships',
  VIEW_REPORTS: "Any class's terminal reports",
  MANAGE_FINANCES: 'Fees and recording payments',
  MANAGE_ADMISSIONS: 'Add students, entrance candidates',
  MANAGE_TRANSPORT: 'Vehicles and their staff',
  MANAGE_HOSTEL: 'Wards, rooms and allocations',
  MANAGE_LIBRARY: 'Books and loans',
  MANAGE_LABORATORY: 'Equipment and its units',
  MANAGE_HEALTH: 'Sick bay visits',
  MANAGE_SECURITY: 'Scan ID cards at the gate',
  GENERAL_SUPPORT: 'Support requests',
  MONITOR_ATTENDANCE: 'Accountability, attendance reports, alerts',
  MANAGE_SPORTS: 'Run an interhouse sports meet',
  ACADEMIC_QUALITY: 'Teaching quality for every class, observations',
  VIEW_AUDIT_LEDGER: 'Read the accountability ledger (who changed what)',
  MANAGE_CONTINUITY: 'Start, run and close School Continuity incidents',
  MANAGE_WEBSITE: 'Edit and publish the school website, read its inbox (not its address or domains)',
  MANAGE_EXAMS: 'Create and change exams and papers, review question sets, run the exam monitor (staff app)',
};

export interface PermissionOption {
  key: string;
  hint: string | null;
}

export const STAFF_PERMISSION_OPTIONS: readonly PermissionOption[] = Object.entries(HINTS).map(([key, hint]) => ({
  key,
  hint,
}));

export const permissionLabel = (key: string) => titleCase(key);

/** The keys a record holds, upper-cased, each once; anything but a list holds none. */
export function heldPermissionKeys(permissions: unknown): string[] {
  if (!Array.isArray(permissions)) return [];
  const keys = permissions.filter((k) => typeof k === 'string' && k.trim()).map((k) => String(k).trim().toUpperCase());
  return [...new Set(keys)];
}

/** The editor's rows: every grantable key in order, then any other held key without a hint. */
export function permissionRows(held: readonly string[]): PermissionOption[] {
  const known = new Set(STAFF_PERMISSION_OPTIONS.map((o) => o.key));
  return [...STAFF_PERMISSION_OPTIONS, ...held.filter((k) => !known.has(k)).map((key) => ({ key, hint: null }))];
}

/** Ticking adds the key at the end of the selection; unticking removes it. */
export const toggledPermission = (selection: readonly string[], key: string): string[] =>
  selection.includes(key) ? selection.filter((k) => k !== key) : [...selection, key];
