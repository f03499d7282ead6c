/** The health report and benchmarking as the server answers them. */

export type HealthUnit = 'PERCENT' | 'MONEY' | 'DAYS' | string;
export type HealthDirection = 'HIGHER_BETTER' | 'NEUTRAL' | string;

export interface HealthIndicator {
  key: string;
  group: string;
  label: string;
  unit: HealthUnit;
  direction: HealthDirection;
  value?: number | null;
  period: { kind: string; label: string };
  baseline: { kind: string; label: string; value?: number | null; delta?: number | null };
  completeness: { level: string; percent?: number | null; note?: string | null };
  breakdown: Array<{ label: string; value?: number | null }>;
}

export interface HealthRelatedAlert {
  id: string;
  title: string;
  severity: string;
  status: string;
  ruleLabel?: string | null;
  firstDetectedAt?: string | null;
  resolvedAt?: string | null;
}

export interface HealthIssue {
  key: string;
  group: string;
  rank: number;
  indicatorKey?: string | null;
  unit?: HealthUnit | null;
  records: boolean;
  title: string;
  why?: string | null;
  evidence: string[];
  suggestedAction?: string | null;
  goalFrom?: number | null;
  goalTo?: number | null;
  relatedAlerts?: HealthRelatedAlert[] | null;
}

export interface HealthFollowUp {
  actionId: string;
  issueKey?: string | null;
  group?: string | null;
  title: string;
  ownerName?: string | null;
  status: string;
  outcome?: string | null;
  label?: string | null;
  unit?: string | null;
  from?: number | null;
  goal?: number | null;
  to?: number | null;
  verdict: string;
  goalMet: boolean;
  text?: string | null;
}

export interface StaffSignIns {
  staff: string;
  name: string;
  lateCount: number;
  totalRecords: number;
  onTimeRate?: number | null;
}

export interface SchoolHealthReport {
  id: string;
  school?: string | null;
  year: number;
  month: number;
  periodStart?: string | null;
  periodEnd?: string | null;
  attendanceTrend: { currentRate?: number | null; previousRate?: number | null; delta?: number | null };
  riskDistribution: { high: number; medium: number; low: number; total: number };
  academicTrend: { currentAverage?: number | null; previousAverage?: number | null; delta?: number | null };
  disciplinaryTrend: { currentCount: number; previousCount: number; delta?: number | null };
  staffPunctuality: { onTimeRate?: number | null; lateCount: number; totalRecords: number; byStaff: StaffSignIns[] };
  transportUtilization: {
    studentsUsingTransport?: number | null;
    totalSeatingCapacity?: number | null;
    utilizationRate?: number | null;
  };
  hostelOccupancy: { occupiedCount?: number | null; totalCapacity?: number | null; occupancyRate?: number | null };
  generatedAt?: string | null;
  emailedAt?: string | null;
  version?: number | null;
  provisional: boolean;
  groups: Array<{ key: string; title: string }>;
  indicators: HealthIndicator[];
  issues: HealthIssue[];
  followUp: HealthFollowUp[];
  dataNotes: string[];
}

export type ActionStatus = 'OPEN' | 'DONE' | 'DROPPED';

export interface HealthReportAction {
  id: string;
  year: number;
  month: number;
  reviewYear?: number | null;
  reviewMonth?: number | null;
  carriedMonths: number;
  issueKey?: string | null;
  group?: string | null;
  unit?: string | null;
  title: string;
  detail?: string | null;
  ownerId: string;
  ownerName: string;
  dueAt: string;
  status: ActionStatus;
  overdue: boolean;
  outcome?: string | null;
  closedAt?: string | null;
  closedByName?: string | null;
  goalFrom?: number | null;
  goalTo?: number | null;
  resultValue?: number | null;
  resultVerdict?: string | null;
  mine: boolean;
  canEdit: boolean;
  canClose: boolean;
  canReopen: boolean;
}

export interface HealthReportAccess {
  isAdmin: boolean;
  seesReport: boolean;
  seesFinance: boolean;
  myOpenActions: number;
}

export interface HealthReportSettings {
  enabled: boolean;
  dayOfMonth: number;
  time: string;
  includeStaffNames: boolean;
}

export interface BenchmarkMetrics {
  attendanceRate?: number | null;
  academicAverage?: number | null;
  disciplinaryRatePer100Students?: number | null;
  riskHighPercentage?: number | null;
  staffOnTimeRate?: number | null;
}

export interface CrossSchoolBenchmark {
  id: string;
  year: number;
  month: number;
  country?: string | null;
  educationSystem?: string | null;
  cohortSize: number;
  suppressed: boolean;
  ownSchool: BenchmarkMetrics;
  peerAverage?: BenchmarkMetrics | null;
  generatedAt?: string | null;
}

export interface BenchmarkOptIn {
  optedIn: boolean;
  optedInAt?: string | null;
}
