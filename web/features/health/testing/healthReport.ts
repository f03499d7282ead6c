/** Small health reports and actions for the screens' tests. */
import type { HealthReportAction, SchoolHealthReport } from '../types';

export function healthReport(overrides: Partial<SchoolHealthReport> = {}): SchoolHealthReport {
  return {
    id: 'r1',
    year: 2026,
    month: 4,
    attendanceTrend: { currentRate: 90, previousRate: 92, delta: -2 },
    riskDistribution: { high: 3, medium: 5, low: 20, total: 28 },
    academicTrend: { currentAverage: 60, previousAverage: 61, delta: -1 },
    disciplinaryTrend: { currentCount: 4, previousCount: 4, delta: 0 },
    staffPunctuality: { onTimeRate: 90, lateCount: 2, totalRecords: 20, byStaff: [] },
    transportUtilization: { utilizationRate: 80 },
    hostelOccupancy: { occupancyRate: 70 },
    version: 2,
    provisional: false,
    groups: [{ key: 'students', title: 'Students' }],
    indicators: [],
    issues: [],
    followUp: [],
    dataNotes: [],
    ...overrides,
  };
}

/** An action as the server answers it; the type name lets the cache match its fragment. */
export function healthAction(overrides: Partial<HealthReportAction> = {}): HealthReportAction {
  return {
    __typename: 'HealthReportAction',
    id: 'act1',
    year: 2026,
    month: 4,
    carriedMonths: 0,
    issueKey: 'attendance',
    title: 'Call the parents',
    ownerId: 'p1',
    ownerName: 'Grace Adebayo',
    dueAt: '2026-05-28T12:00:00.000Z',
    status: 'OPEN',
    overdue: false,
    mine: false,
    canEdit: true,
    canClose: true,
    canReopen: false,
    ...overrides,
  } as HealthReportAction;
}
