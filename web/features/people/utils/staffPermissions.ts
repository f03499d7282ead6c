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

/** Keys a weekly duty may not lend: they stay with the people the administrator gives them to. */
type NotLentByDuty = 'MANAGE_CONTINUITY' | 'VIEW_AUDIT_LEDGER';

/** What a weekly duty may lend while it runs, in the order offered, with the duty dialog's words (an empty hint shows none). */
const DUTY_LABELS: Readonly<Record<Exclude<PermissionKey, NotLentByDuty>, readonly [string, string]>> = {
  MANAGE_SECURITY: ['Scan ID cards at the gate', 'Shows the Gate screen in their staff app.'],
  MONITOR_ATTENDANCE: ['Monitor attendance', 'Missed-lesson and absence alerts, and the attendance reports.'],
  MANAGE_FINANCES: ['Record finance entries', 'Invoices, payments and expenses.'],
  MANAGE_SPORTS: ['Run interhouse sports', 'Add athletes and enter results in Interhouse Sports.'],
  ACADEMIC_QUALITY: ['Look after academic quality', 'Teaching quality for every class, and lesson observations.'],
  MANAGE_WEBSITE: ['Manage the website', 'Edit and publish the school website and answer its inbox.'],
  MANAGE_EXAMS: [
    'Manage exams',
    'Create and change exams and papers, review question sets and run the exam monitor in the staff app.',
  ],
  MANAGE_STUDENTS: ['Manage students', ''],
  MANAGE_ADMISSIONS: ['Manage admissions', ''],
  EDIT_RESULTS: ['Edit results', ''],
  VIEW_REPORTS: ['View reports', ''],
  MANAGE_TRANSPORT: ['Manage transport', ''],
  MANAGE_HOSTEL: ['Manage hostel', ''],
  MANAGE_LIBRARY: ['Manage library', ''],
  MANAGE_LABORATORY: ['Manage laboratory', ''],
  MANAGE_HEALTH: ['Manage health records', ''],
  GENERAL_SUPPORT: ['General support', ''],
};

export interface DutyPermissionOption {
  key: PermissionKey;
  label: string;
  hint: string;
}

export const DUTY_PERMISSION_OPTIONS: readonly DutyPermissionOption[] = Object.entries(DUTY_LABELS).map(
  ([key, [label, hint]]) => ({ key: key as PermissionKey, label, hint }),
);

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
