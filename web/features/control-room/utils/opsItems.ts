/** How the Control Room shows items: times, badges, groups, and the screen that fixes each kind. */
import { ROLE_ROOTS } from '@/core/app/routes/roleLinks';
import type { KitTone } from '@/core/ui/compact/kit';
import type { OpsGroup, OpsItem } from '../api/opsRoom';

export const STATUS_LABELS: Readonly<Record<string, string>> = {
  OPEN: 'Not started',
  IN_PROGRESS: 'In progress',
  RESOLVED: 'Fixed',
  DISMISSED: 'Closed unfixed',
  EXPIRED: 'Not done in time',
};

export const HISTORY_LABELS: Readonly<Record<string, string>> = {
  OPENED: 'Opened',
  REOPENED: 'Reopened',
  RESOLVED: 'Fixed',
  EXPIRED: 'Not done in time',
  DISMISSED: 'Closed unfixed',
  ESCALATED: 'Passed on',
  OVERDUE: 'Overdue',
  OWNER: 'Owner changed',
  DEADLINE: 'Deadline changed',
  STARTED: 'Status',
  NOTE: 'Note',
  COVER: 'Cover arranged',
};

/** An overdue item reads "Overdue" whatever its status; an unknown status shows as it comes. */
export const statusLabel = (item: Pick<OpsItem, 'status' | 'overdue'>) =>
  item.overdue ? 'Overdue' : (STATUS_LABELS[item.status] ?? item.status);

export const historyLabel = (action: string) => HISTORY_LABELS[action] ?? action;

export const isOpenItem = (item: Pick<OpsItem, 'status'>) => item.status === 'OPEN' || item.status === 'IN_PROGRESS';

const SOON_MS = 7_200_000;

/** Late: overdue. Soon: open, not overdue and due within two hours. */
export function deadlineMark(
  item: Pick<OpsItem, 'status' | 'overdue' | 'dueAt'>,
  now = Date.now(),
): 'late' | 'soon' | null {
  if (item.overdue) return 'late';
  const due = Date.parse(item.dueAt);
  return isOpenItem(item) && !Number.isNaN(due) && due - now < SOON_MS ? 'soon' : null;
}

/** "in 3 h", "20 min ago", "now"; empty for a time that does not read. */
export function relativeTime(value: string | null | undefined, now = Date.now()): string {
  const at = value ? Date.parse(value) : NaN;
  if (Number.isNaN(at)) return '';
  const minutes = Math.round(Math.abs(at - now) / 60_000);
  if (minutes === 0) return 'now';
  const text =
    minutes < 60
      ? `${minutes} min`
      : minutes < 2880
        ? `${Math.round(minutes / 60)} h`
        : `${Math.round(minutes / 1440)} days`;
  return at > now ? `in ${text}` : `${text} ago`;
}

export function badgeTone(item: Pick<OpsItem, 'status' | 'overdue'>): KitTone {
  if (item.status === 'RESOLVED') return 'ok';
  if (item.status === 'EXPIRED' || item.overdue) return 'bad';
  if (item.status === 'IN_PROGRESS') return 'warn';
  return 'muted';
}

/** What an item passed on says; null while it is with its owner or once it is closed. */
export function escalationBadge(item: Pick<OpsItem, 'status' | 'escalationLevel' | 'escalationPath'>): string | null {
  if (!isOpenItem(item) || !(item.escalationLevel > 0)) return null;
  const step = [...(item.escalationPath ?? [])].reverse().find((s) => s.reached && s.level > 0);
  if (step?.level === 2) return 'Escalated to you';
  return `Passed to ${step?.label ? step.label.toLowerCase() : 'the next person'}`;
}

/** Groups listed only while they hold something. */
const ONLY_WHEN_OPEN = new Set(['EARLY_WARNING', 'TEACHING', 'HEALTH_REPORT', 'OPERATIONS']);

export const visibleGroups = (groups: readonly OpsGroup[]) =>
  groups.filter((g) => !ONLY_WHEN_OPEN.has(g.key) || g.open > 0);

export const FIRST_ROWS = 5;

/** The rows a list shows and its toggle's text (none with five rows or fewer). */
export function shownRows<T>(rows: readonly T[], expanded: boolean): { rows: readonly T[]; toggle: string | null } {
  if (rows.length <= FIRST_ROWS) return { rows, toggle: null };
  return expanded
    ? { rows, toggle: `Show only the first ${FIRST_ROWS}` }
    : { rows: rows.slice(0, FIRST_ROWS), toggle: `Show all ${rows.length}` };
}

const seg = (id: string) => encodeURIComponent(id);
const admin = (...parts: string[]) => [ROLE_ROOTS.admin, ...parts].join('/');

/** [route with the id, route without] by target kind; a kind with one route uses it either way. */
const ADMIN_ROUTES: Readonly<Record<string, readonly [((id: string) => string) | null, string]>> = {
  CLASS_ATTENDANCE: [(id) => admin('classes', seg(id), 'attendance'), admin('attendance', 'students')],
  ACCOUNTABILITY: [null, admin('staff', 'accountability')],
  EXCUSES: [null, admin('staff', 'accountability')],
  PHONES: [null, admin('staff', 'accountability')],
  STAFF_ATTENDANCE: [null, admin('attendance', 'staff')],
  DUTIES: [null, admin('staff', 'duties')],
  REPORTS_WEEKLY: [null, admin('reports', 'weekly')],
  REPORTS_MIDTERM: [null, admin('reports', 'midterm')],
  REPORTS_TERMINAL: [null, admin('reports', 'terminal')],
  DISCIPLINE: [(id) => admin('students', seg(id), 'reports', 'disciplinary'), admin('reports', 'disciplinary')],
  MAINTENANCE: [null, admin('assets', 'maintenance')],
  SUPPORT: [null, admin('support')],
  TRANSPORT: [(id) => admin('assets', 'transport', seg(id)), admin('assets', 'transport')],
  STAFF_PENDING: [null, admin('staff', 'teachers', 'pending')],
  STAFF_PENDING_NON_TEACHING: [null, admin('staff', 'non-teaching-staff', 'pending')],
  PARENTS: [null, admin('students', 'parents')],
  PARENT_LINKS: [null, admin('students', 'parents')],
  TIMETABLES: [null, admin('timetables')],
  GRADE_DELETIONS: [null, admin('questions', 'grade-deletion-requests')],
  GRADE_CHANGES: [null, admin('questions', 'grade-modification-requests')],
  QUESTIONS: [(id) => admin('questions', seg(id)), admin('questions')],
  SCHEME_REVIEW: [null, admin('curriculum', 'scheme-of-work-review')],
  PRIZES: [null, admin('engagement', 'prizes')],
  WEBSITE_INBOX: [null, admin('website', 'inbox')],
  FLAGGED_QUESTIONS: [null, admin('questions', 'flagged-questions')],
  LESSON_NOTES: [null, admin('curriculum', 'lesson-notes')],
  SCHEME_CONFLICTS: [null, admin('curriculum', 'scheme-of-work-conflicts')],
  AVAILABILITY_CONFLICTS: [null, admin('staff', 'teachers', 'availability-conflicts')],
  CURRICULUM: [null, admin('curriculum')],
  CLUBS: [null, admin('clubs')],
  ALERT: [null, admin('reports', 'alerts')],
  QUALITY_ACTION: [null, admin('curriculum', 'quality')],
  HEALTH_ACTION: [null, admin('reports', 'health')],
  CONTINUITY_INCIDENT: [(id) => admin('continuity', seg(id)), admin('continuity')],
};

/** The administrator's screen that fixes an item's target; null for kinds with none (cover among them). */
export function adminTargetRoute(target: OpsItem['target']): string | null {
  const routes = Object.hasOwn(ADMIN_ROUTES, target.kind) ? ADMIN_ROUTES[target.kind] : null;
  if (!routes) return null;
  const [withId, without] = routes;
  return withId && target.id ? withId(target.id) : without;
}

export type StaffRoot = typeof ROLE_ROOTS.teacher | (typeof ROLE_ROOTS)['non-teaching-staff'];

/** The staff member's own screen for an item's target, or null. */
export function staffTargetRoute(target: OpsItem['target'], root: StaffRoot): string | null {
  const teacher = root === ROLE_ROOTS.teacher;
  const id = target.id ? seg(target.id) : null;
  const under = (...parts: string[]) => [root, ...parts].join('/');
  switch (target.kind) {
    case 'CLASS_ATTENDANCE':
      return teacher && id ? under('class', id, 'attendance') : null;
    case 'REPORTS_WEEKLY':
      return teacher && id ? under('class', id, 'weekly-reports') : null;
    case 'REPORTS_MIDTERM':
      return teacher && id ? under('class', id, 'midterm-reports') : null;
    case 'DISCIPLINE':
      return teacher && id ? under('students', id, 'reports', 'disciplinary') : null;
    case 'ACCOUNTABILITY':
      return teacher ? under('schedule') : null;
    case 'DUTIES':
      return under('duties');
    case 'QUALITY_ACTION':
      return teacher ? under('teaching-quality') : under('admin', 'teaching-quality');
    case 'HEALTH_ACTION':
      return under('admin', 'health-report');
    case 'CONTINUITY_INCIDENT':
      return id ? under('admin', 'continuity', id) : under('admin', 'continuity');
    default:
      return null;
  }
}

/** A date-and-time input's local text as an ISO instant; null for text that does not read. */
export function localInputToIso(text: string): string | null {
  if (!/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}/.test(text)) return null;
  const at = new Date(text);
  return Number.isNaN(at.getTime()) ? null : at.toISOString();
}
