/**
 * The administrative screens a school can hand to teachers and non-teaching
 * staff, with the permission keys that open each, and the "admin" route
 * sub-tree built from them. Plain data, so the route table stays readable by
 * scripts.
 */
import type { RouteDeclaration } from '../routes/routeDeclarations';
import type { PermissionKey } from '@qen/contract';
import { ROLE_ROOTS } from '../routes/roleLinks';

/** Which staff tree a delegated screen is mounted in. */
export type StaffRole = 'teacher' | 'staff';

/** A registered screen with the props it is mounted with. */
export interface ScreenElement {
  screen: string;
  props?: Readonly<Record<string, unknown>>;
}

export interface StaffAdminScreen {
  /** Path below the role's "admin" route. */
  to: string;
  /** Held any of these, the screen is permitted. */
  permission: readonly PermissionKey[];
  /** Not guarded by route (anyone in the role tree may open it), though its card shows only to key holders. */
  openToAll?: true;
  title: string;
  about: string;
  element: (role: StaffRole) => ScreenElement;
  children?: (role: StaffRole) => RouteDeclaration[];
  /** Extra routes mounted beside the entry, at its path, a slash and theirs. */
  subRoutes?: (role: StaffRole) => Array<{ path: string } & ScreenElement>;
}

export function staffRoleRoot(role: StaffRole): string {
  return role === 'teacher' ? ROLE_ROOTS.teacher : ROLE_ROOTS['non-teaching-staff'];
}

const withRole =
  (screen: string, extra: Record<string, unknown> = {}) =>
  (role: StaffRole): ScreenElement => ({
    screen,
    props: { role, ...extra },
  });
const plain = (screen: string, props?: Record<string, unknown>) => (): ScreenElement => ({ screen, props });

/** The staff website: the administrator's pages without the result pins. */
function staffWebsitePages(): RouteDeclaration[] {
  return [
    { index: true, screen: 'WebsiteOverview' },
    ...['overview', 'home', 'about', 'admissions', 'gallery', 'pages', 'items', 'look', 'inbox'].map((path) => ({
      path,
      screen: `Website${path === 'overview' ? 'Overview' : path[0].toUpperCase() + path.slice(1)}`,
    })),
  ];
}

export const staffAdminScreens: readonly StaffAdminScreen[] = [
  {
    to: 'alerts',
    permission: ['VIEW_REPORTS', 'MANAGE_FINANCES'],
    title: 'Early-Warning Alerts',
    about: "What the daily check of the school's records found that needs a look.",
    element: withRole('AlertCentre'),
  },
  {
    to: 'health-report',
    permission: ['VIEW_REPORTS', 'MANAGE_FINANCES'],
    openToAll: true,
    title: 'School Health Report',
    about: "Each month's indicators, the three things that most need attention, and the actions set.",
    element: plain('StaffHealthReport'),
  },
  {
    to: 'teaching-quality',
    permission: ['ACADEMIC_QUALITY'],
    title: 'Teaching and Learning Quality',
    about: 'What was planned, taught and tested in every class, lesson observations and follow-ups.',
    element: plain('TeachingQuality'),
  },
  {
    to: 'continuity',
    permission: ['MANAGE_CONTINUITY'],
    openToAll: true,
    title: 'School Continuity',
    about: 'Power cuts, no internet, staff shortages: the checklist and record of each incident.',
    element: (role) => ({ screen: 'Continuity', props: { base: `${staffRoleRoot(role)}/admin/continuity` } }),
    subRoutes: (role) => [
      { path: ':id', screen: 'ContinuityIncidentPage', props: { base: `${staffRoleRoot(role)}/admin/continuity` } },
    ],
  },
  {
    to: 'website',
    permission: ['MANAGE_WEBSITE'],
    title: 'School Website',
    about: "Edit and publish the school's public website, and answer messages sent from it.",
    element: plain('Website', { asStaff: true }),
    children: staffWebsitePages,
  },
  {
    to: 'ledger',
    permission: ['VIEW_AUDIT_LEDGER'],
    title: 'Accountability Ledger',
    about: 'Who entered, changed, approved or reversed a record, and when.',
    element: plain('Ledger'),
  },
  {
    to: 'accountability',
    permission: ['MONITOR_ATTENDANCE'],
    title: 'Accountability',
    about: 'Who took their lessons and duties today, and excuse requests.',
    element: plain('StaffAccountability', { adminTabs: false }),
  },
  {
    to: 'attendance-reports',
    permission: ['MONITOR_ATTENDANCE'],
    title: 'Attendance Reports',
    about: 'Student attendance by day and class, and students absent in a row.',
    element: plain('AttendanceReports', { adminTabs: false }),
  },
  {
    to: 'movement-approvals',
    permission: ['MONITOR_ATTENDANCE'],
    title: 'Movement Approvals',
    about: 'Staff asking to leave the school, or for a recorded movement to be approved.',
    element: plain('StaffMovementApprovalsPage'),
  },
  {
    to: 'gate',
    permission: ['MANAGE_SECURITY'],
    title: 'Gate Log',
    about: 'ID cards scanned at the gate. Scanning itself is done on the phone.',
    element: plain('AttendanceReports', { adminTabs: false, only: ['gate'] }),
  },
  {
    to: 'fees',
    permission: ['MANAGE_FINANCES'],
    title: 'Fees',
    about: "The term's fees, each student's bill, and recording payments.",
    element: withRole('StaffFees'),
  },
  {
    to: 'students',
    permission: ['MANAGE_STUDENTS'],
    title: 'Students',
    about: "Correct a student's details, change their class, deactivate them.",
    element: withRole('StaffAdminStudents', { mode: 'students' }),
  },
  {
    to: 'admissions',
    permission: ['MANAGE_ADMISSIONS'],
    title: 'Admissions',
    about: 'Add new students and see the entrance-exam candidates.',
    element: withRole('StaffAdminStudents', { mode: 'admissions' }),
  },
  {
    to: 'results',
    permission: ['EDIT_RESULTS'],
    title: 'Result Changes',
    about: "Approve or refuse teachers' requests to change a locked grade.",
    element: plain('StaffAdminResultChanges'),
  },
  {
    to: 'reports',
    permission: ['VIEW_REPORTS'],
    title: 'Terminal Reports',
    about: "Read and download any class's terminal reports.",
    element: withRole('StaffAdminTerminalReports'),
  },
  {
    to: 'library',
    permission: ['MANAGE_LIBRARY'],
    title: 'Library',
    about: 'The book catalog, lending and returns.',
    element: withRole('StaffLibrary'),
  },
  {
    to: 'hostel',
    permission: ['MANAGE_HOSTEL'],
    title: 'Hostel',
    about: 'Wards, rooms and who sleeps where.',
    element: withRole('StaffHostel'),
  },
  {
    to: 'transport',
    permission: ['MANAGE_TRANSPORT'],
    title: 'Transport',
    about: "The school's vehicles and the staff assigned to them.",
    element: withRole('StaffTransport'),
  },
  {
    to: 'laboratory',
    permission: ['MANAGE_LABORATORY'],
    title: 'Laboratory & Equipment',
    about: 'Equipment, where each unit is and its condition.',
    element: withRole('StaffEquipment'),
  },
  {
    to: 'health',
    permission: ['MANAGE_HEALTH'],
    title: 'Sick Bay',
    about: 'Record visits to the sick bay by students and staff.',
    element: plain('SickBay'),
  },
  {
    to: 'support',
    permission: ['GENERAL_SUPPORT'],
    title: 'General Support',
    about: 'Repairs, supplies, set-ups and errands to be done.',
    element: plain('GeneralSupport'),
  },
];

/** Whether a list of held keys opens a screen's entry. */
export function permits(held: readonly string[], permission: readonly string[]): boolean {
  return permission.some((key) => held.includes(key));
}

/**
 * The "admin" sub-tree of a staff tree: the index of cards, then every
 * delegated screen inside the frame with the way back. No route here carries
 * the online mark; the staff root covers its whole tree.
 */
export function buildStaffAdminRoutes(role: StaffRole): RouteDeclaration {
  const gated = (entry: StaffAdminScreen) => (entry.openToAll ? {} : { gate: { role, permission: entry.permission } });
  const screens: RouteDeclaration[] = [];
  for (const entry of staffAdminScreens) {
    const element = entry.element(role);
    screens.push({ path: entry.to, ...element, ...gated(entry), children: entry.children?.(role) });
    for (const sub of entry.subRoutes?.(role) ?? []) {
      screens.push({ path: `${entry.to}/${sub.path}`, screen: sub.screen, props: sub.props, ...gated(entry) });
    }
  }
  return {
    path: 'admin',
    children: [
      { index: true, screen: 'StaffAdminHome', props: { role } },
      { screen: 'StaffAdminFrame', children: screens },
    ],
  };
}
