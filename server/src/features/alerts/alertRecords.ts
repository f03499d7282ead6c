/**
 * Early-warning alerts as the stand-in keeps them: one record per alert in "schoolAlerts" and the
 * school's settings in "schoolAlertSettings" (under the school's id). Neither is synced; only these
 * operations read or write them. The health report cites alerts by id and keeps its issues in
 * "schoolHealthReports", which this area only reads.
 */
import type { Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { callerName } from '../exams/index.js';
import { heldPermissions } from '../permissions/index.js';
import { live } from '../../shared/schoolDay.js';
import { ALERT_RULES, RULE_INFO, type AlertRule, type Audience, type Finding, type Severity } from './alertRules.js';
import { findAlerts } from './findAlerts.js';

export const SCHOOL_ALERTS = 'schoolAlerts';
export const SCHOOL_ALERT_SETTINGS = 'schoolAlertSettings';
export const SCHOOL_HEALTH_REPORTS = 'schoolHealthReports';
export const NOTE_MAX = 1000;

export type AlertStatus = 'OPEN' | 'ACKNOWLEDGED' | 'DISMISSED' | 'RESOLVED';
export const ALERT_STATUSES: readonly AlertStatus[] = ['OPEN', 'ACKNOWLEDGED', 'DISMISSED', 'RESOLVED'];
const SEVERITY_RANK: Record<Severity, number> = { LOW: 0, MEDIUM: 1, HIGH: 2 };

/** An alert's stored fields: the finding, its rule's words and what people did with it. */
export interface AlertData extends Omit<Finding, 'rule'> {
  id: string;
  ruleKey: AlertRule;
  ruleLabel: string;
  audience: Audience;
  status: AlertStatus;
  firstDetectedAt: string;
  lastSeenAt: string;
  resolvedAt: string | null;
  handledAt: string | null;
  handledByName: string | null;
  note: string | null;
  /** The severity when it was dismissed: it comes back only when it gets more serious than that. */
  dismissedSeverity: Severity | null;
}

export interface AlertSettings {
  enabled: boolean;
  disabledRules: AlertRule[];
  lastRunAt: string | null;
}

export interface AlertAccess {
  identity: Identity;
  canSeeAcademic: boolean;
  canSeeStaffing: boolean;
  canSeeFinance: boolean;
  canManage: boolean;
}

/** The administrator sees and manages everything; staff see what their keys open. */
export function alertAccess(storage: Storage, identity: Identity, nowMs: number): AlertAccess {
  if (identity.role === 'admin') {
    return { identity, canSeeAcademic: true, canSeeStaffing: true, canSeeFinance: true, canManage: true };
  }
  const held = heldPermissions(storage, identity, nowMs);
  const reports = held.includes('VIEW_REPORTS');
  return {
    identity,
    canSeeAcademic: reports,
    canSeeStaffing: reports,
    canSeeFinance: held.includes('MANAGE_FINANCES'),
    canManage: false,
  };
}

export const mayRead = (access: AlertAccess, alert: Pick<AlertData, 'audience'>) =>
  alert.audience === 'FINANCE'
    ? access.canSeeFinance
    : alert.audience === 'STAFFING'
      ? access.canSeeStaffing
      : access.canSeeAcademic;

export function readSettings(storage: Storage, schoolId: string): AlertSettings {
  const data = storage.getRecord(SCHOOL_ALERT_SETTINGS, schoolId)?.data ?? {};
  const disabled = Array.isArray(data.disabledRules) ? data.disabledRules : [];
  return {
    enabled: data.enabled !== false,
    disabledRules: ALERT_RULES.filter((r) => disabled.includes(r)),
    lastRunAt: typeof data.lastRunAt === 'string' ? data.lastRunAt : null,
  };
}

function writeSettings(storage: Storage, schoolId: string, settings: AlertSettings): void {
  storage.saveDocument(SCHOOL_ALERT_SETTINGS, schoolId, schoolId, { ...settings });
}

export function settingsView(settings: AlertSettings) {
  return {
    enabled: settings.enabled,
    lastRunAt: settings.lastRunAt,
    rules: ALERT_RULES.map((rule) => ({
      rule,
      label: RULE_INFO[rule].label,
      description: RULE_INFO[rule].description,
      howWorkedOut: RULE_INFO[rule].howWorkedOut,
      enabled: !settings.disabledRules.includes(rule),
    })),
  };
}

/** Changes the daily switch and the rules switched off; an unknown rule refuses the whole change. */
export function updateSettings(
  storage: Storage,
  schoolId: string,
  change: { enabled?: boolean | null; disabledRules?: readonly string[] | null },
): AlertSettings {
  const settings = readSettings(storage, schoolId);
  if (change.disabledRules != null) {
    const unknown = change.disabledRules.filter((r) => !(ALERT_RULES as readonly string[]).includes(r));
    if (unknown.length) throw badInput(`Unknown alert rule: ${unknown.join(', ')}.`);
    settings.disabledRules = ALERT_RULES.filter((r) => change.disabledRules!.includes(r));
  }
  if (change.enabled != null) settings.enabled = change.enabled;
  writeSettings(storage, schoolId, settings);
  return settings;
}

export function allAlerts(storage: Storage, schoolId: string): AlertData[] {
  return live(storage, SCHOOL_ALERTS, schoolId).map((r) => r.data as unknown as AlertData);
}

function saveAlert(storage: Storage, schoolId: string, alert: AlertData): AlertData {
  return storage.saveDocument(SCHOOL_ALERTS, alert.id, schoolId, { ...alert, schoolId }).data as unknown as AlertData;
}

const keyOf = (rule: string, subject: { kind: string; id: string }) => `${rule}|${subject.kind}|${subject.id}`;

/** The alert a new finding makes; `id` lets the demo give its alerts fixed ids. */
export function newAlert(finding: Finding, at: string, id = newId()): AlertData {
  const { rule, ...rest } = finding;
  return {
    ...rest,
    id,
    ruleKey: rule,
    ruleLabel: RULE_INFO[rule].label,
    audience: RULE_INFO[rule].audience,
    status: 'OPEN',
    firstDetectedAt: at,
    lastSeenAt: at,
    resolvedAt: null,
    handledAt: null,
    handledByName: null,
    note: null,
    dismissedSeverity: null,
  };
}

/**
 * Runs every switched-on rule over the school's records at `nowMs`: a finding refreshes the alert it
 * matches (same rule and subject, not resolved) or raises a new one; a dismissed alert comes back when
 * it gets more serious than when it was dismissed; an alert of a rule that ran and no longer finds
 * it resolves. Switched-off rules leave their alerts as they are. Answers the settings after the run.
 */
export function runCheck(storage: Storage, schoolId: string, nowMs: number): AlertSettings {
  const at = new Date(nowMs).toISOString();
  const settings = readSettings(storage, schoolId);
  const rules = ALERT_RULES.filter((r) => !settings.disabledRules.includes(r));
  storage.transaction(() => {
    const standing = new Map(
      allAlerts(storage, schoolId)
        .filter((a) => a.status !== 'RESOLVED')
        .map((a) => [keyOf(a.ruleKey, a.subject), a]),
    );
    const found = new Set<string>();
    for (const rule of rules) {
      for (const finding of findAlerts(rule, { storage, schoolId, nowMs })) {
        const key = keyOf(rule, finding.subject);
        found.add(key);
        const known = standing.get(key);
        if (!known) {
          saveAlert(storage, schoolId, newAlert(finding, at));
          continue;
        }
        const worse =
          known.status === 'DISMISSED' &&
          SEVERITY_RANK[finding.severity] > SEVERITY_RANK[known.dismissedSeverity ?? known.severity];
        const { rule: _rule, ...fields } = finding;
        saveAlert(storage, schoolId, {
          ...known,
          ...fields,
          lastSeenAt: at,
          ...(worse ? { status: 'OPEN' as const, dismissedSeverity: null } : {}),
        });
      }
    }
    for (const [key, alert] of standing) {
      if (found.has(key) || !rules.includes(alert.ruleKey)) continue;
      saveAlert(storage, schoolId, { ...alert, status: 'RESOLVED', resolvedAt: at });
    }
    settings.lastRunAt = at;
    writeSettings(storage, schoolId, settings);
  });
  return settings;
}

const dayOf = (iso: string | null) => (iso ? iso.slice(0, 10) : '');

/**
 * The daily check as the stand-in runs it: whenever the alerts are read, a school whose daily check
 * is on and has not run on today's date (by the server's clock, which a test may move) is checked first.
 */
export function checkIfDue(storage: Storage, schoolId: string, nowMs: number): void {
  const settings = readSettings(storage, schoolId);
  if (!settings.enabled) return;
  if (dayOf(settings.lastRunAt) >= new Date(nowMs).toISOString().slice(0, 10)) return;
  runCheck(storage, schoolId, nowMs);
}

/** Counts of the open (and seen) alerts the caller may read. */
export function summary(storage: Storage, access: AlertAccess) {
  const open = allAlerts(storage, access.identity.schoolId).filter(
    (a) => (a.status === 'OPEN' || a.status === 'ACKNOWLEDGED') && mayRead(access, a),
  );
  const count = (s: Severity) => open.filter((a) => a.severity === s).length;
  return {
    open: open.length,
    high: count('HIGH'),
    medium: count('MEDIUM'),
    low: count('LOW'),
    lastRunAt: readSettings(storage, access.identity.schoolId).lastRunAt,
  };
}

/** The alerts the caller may read, most serious first, then newest first. */
export function listAlerts(
  storage: Storage,
  access: AlertAccess,
  filter: { status?: readonly string[] | null; rule?: string | null },
): AlertData[] {
  return allAlerts(storage, access.identity.schoolId)
    .filter((a) => mayRead(access, a))
    .filter((a) => !filter.status?.length || filter.status.includes(a.status))
    .filter((a) => !filter.rule || a.ruleKey === filter.rule)
    .sort(
      (a, b) =>
        SEVERITY_RANK[b.severity] - SEVERITY_RANK[a.severity] || b.firstDetectedAt.localeCompare(a.firstDetectedAt),
    );
}

/** One alert the caller may read, or null: an alert they may not see is as good as missing. */
export function findAlert(storage: Storage, access: AlertAccess, id: string): AlertData | null {
  const record = storage.getRecord(SCHOOL_ALERTS, id);
  if (!record || record.deleted || record.schoolId !== access.identity.schoolId) return null;
  const alert = record.data as unknown as AlertData;
  return mayRead(access, alert) ? alert : null;
}

/** The health-report issues that cite the alert. */
export function healthReportIssues(storage: Storage, schoolId: string, alertId: string) {
  return live(storage, SCHOOL_HEALTH_REPORTS, schoolId).flatMap((report) => {
    const issues = Array.isArray(report.data.issues) ? (report.data.issues as Array<Record<string, unknown>>) : [];
    return issues
      .filter((issue) => Array.isArray(issue.relatedAlertIds) && issue.relatedAlertIds.includes(alertId))
      .map((issue) => ({
        reportId: report.id,
        year: report.data.year,
        month: report.data.month,
        label: report.data.label,
        rank: issue.rank,
        title: issue.title,
      }));
  });
}

export type AlertAction = 'ACKNOWLEDGE' | 'DISMISS' | 'REOPEN';

/**
 * Whoever may read an alert marks it seen, dismisses it (with a note of at most 1,000 characters)
 * or reopens it. A resolved alert is the server's and changes no more.
 */
export function handleAlert(
  storage: Storage,
  access: AlertAccess,
  id: string,
  action: AlertAction,
  note: string | null | undefined,
  nowMs: number,
): AlertData {
  const alert = findAlert(storage, access, id);
  if (!alert) throw notFound('That alert was not found.');
  if (alert.status === 'RESOLVED') throw forbidden('This alert is resolved: it is no longer found in the records.');
  const trimmed = typeof note === 'string' ? note.trim() : '';
  if (trimmed.length > NOTE_MAX) throw badInput(`The note can be at most ${NOTE_MAX} characters.`);
  const handled = {
    handledAt: new Date(nowMs).toISOString(),
    handledByName: callerName(storage, access.identity),
  };
  const next: AlertData =
    action === 'ACKNOWLEDGE'
      ? { ...alert, ...handled, status: alert.status === 'DISMISSED' ? 'DISMISSED' : 'ACKNOWLEDGED' }
      : action === 'DISMISS'
        ? { ...alert, ...handled, status: 'DISMISSED', note: trimmed || null, dismissedSeverity: alert.severity }
        : { ...alert, status: 'OPEN', dismissedSeverity: null };
  return saveAlert(storage, access.identity.schoolId, next);
}
