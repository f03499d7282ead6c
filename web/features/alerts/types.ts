export type AlertRule =
  | 'CLASS_ATTENDANCE_DECLINE'
  | 'STUDENT_SUBJECT_DROP'
  | 'SCORES_NOT_ENTERED'
  | 'CLASS_MISSING_RESULTS'
  | 'FEE_COLLECTION_BEHIND';
export type AlertStatus = 'OPEN' | 'ACKNOWLEDGED' | 'DISMISSED' | 'RESOLVED';
export type AlertSeverity = 'HIGH' | 'MEDIUM' | 'LOW';
export type AlertTab = 'open' | 'dismissed' | 'resolved';

export interface AlertAccess {
  canSeeAcademic: boolean;
  canSeeStaffing: boolean;
  canSeeFinance: boolean;
  canManage: boolean;
}

export interface SchoolAlert {
  id: string;
  rule: AlertRule;
  ruleLabel: string;
  howWorkedOut: string;
  severity: AlertSeverity | string;
  status: AlertStatus;
  title: string;
  summary: string;
  evidence: Array<{ label: string; value: string }>;
  series: { title: string; labels: string[]; data: number[]; unit: string | null } | null;
  table: { columns: string[]; rows: string[][] } | null;
  explanations: Array<{ text: string; basis: string }>;
  dataNotes: string[];
  actions: Array<{ text: string; target: { kind: string; id: string | null } }>;
  firstDetectedAt: string;
  lastSeenAt: string | null;
  resolvedAt: string | null;
  handledAt: string | null;
  handledByName: string | null;
  note: string | null;
  healthReportIssues: Array<{
    reportId: string;
    year: number;
    month: number;
    label: string | null;
    rank: number | null;
    title: string | null;
  }>;
}

export interface AlertSummary {
  open: number;
  high: number;
  medium: number;
  low: number;
  lastRunAt: string | null;
}

export interface AlertSettingsAnswer {
  enabled: boolean;
  lastRunAt: string | null;
  rules: Array<{ rule: AlertRule; label: string; description: string; howWorkedOut: string; enabled: boolean }>;
}
