import type { KitTone } from '@/core/ui/compact/kit';
import type { AlertRule, AlertStatus, AlertTab, SchoolAlert } from '../types';

export const ALERT_RULE_OPTIONS: ReadonlyArray<readonly [AlertRule, string]> = [
  ['CLASS_ATTENDANCE_DECLINE', 'Class attendance falling'],
  ['STUDENT_SUBJECT_DROP', 'Student scores down in several subjects'],
  ['SCORES_NOT_ENTERED', 'Scores not entered'],
  ['CLASS_MISSING_RESULTS', 'Class with many missing results'],
  ['FEE_COLLECTION_BEHIND', 'Fee collection behind'],
];

export const SEVERITY_BADGE: Readonly<Record<string, { tone: KitTone; text: string }>> = {
  HIGH: { tone: 'bad', text: 'Serious' },
  MEDIUM: { tone: 'warn', text: 'Worth a look' },
  LOW: { tone: 'muted', text: 'For information' },
};

/** The badge of a severity; a muted badge with the raw value for one this page does not know. */
export const severityBadge = (severity: string) =>
  SEVERITY_BADGE[severity] ?? { tone: 'muted' as const, text: severity };

export const ALERT_TABS: ReadonlyArray<readonly [AlertTab, string]> = [
  ['open', 'Open'],
  ['dismissed', 'Dismissed'],
  ['resolved', 'Resolved'],
];

export const TAB_STATUSES: Readonly<Record<AlertTab, AlertStatus[]>> = {
  open: ['OPEN', 'ACKNOWLEDGED'],
  dismissed: ['DISMISSED'],
  resolved: ['RESOLVED'],
};

/** The tab that holds an alert of this status; the open tab for anything else. */
export function tabOfStatus(status: string): AlertTab {
  if (status === 'DISMISSED') return 'dismissed';
  if (status === 'RESOLVED') return 'resolved';
  return 'open';
}

/** Where a suggested step's "Open" leads, or null when its target leads nowhere. */
export function actionHref(target: SchoolAlert['actions'][number]['target']): string | null {
  if (target.kind === 'CLASS_SECTION' && target.id) return `/admin/classes/${target.id}`;
  if (target.kind === 'STUDENT' && target.id) return `/admin/students/${target.id}`;
  if (target.kind === 'FINANCE') return '/admin/finance';
  return null;
}

/**
 * The rules to send as switched off after toggling one: those now off, with the toggled rule taken
 * out when it was among them or added when it was not.
 */
export function disabledAfterToggle(rules: ReadonlyArray<{ rule: AlertRule; enabled: boolean }>, toggled: AlertRule) {
  const off = rules.filter((r) => !r.enabled).map((r) => r.rule);
  return off.includes(toggled) ? off.filter((r) => r !== toggled) : [...off, toggled];
}

export const NEEDS_CONNECTION = 'Needs a connection. Alerts are worked out and kept on the server.';
