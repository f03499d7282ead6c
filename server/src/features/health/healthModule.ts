/**
 * The school health report and cross-school benchmarking. Reading a report needs VIEW_REPORTS or
 * MANAGE_FINANCES (the administrator always); any member of staff reads the actions given to them.
 * The administrator keeps the schedule, the opt-in and an action's title, owner and due date;
 * figures, issues and verdicts are the server's alone.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { PushRule } from '../../sync/pushRules.js';
import { forbidden, notFound } from '../../graphql/errors.js';
import { callerName } from '../exams/index.js';
import { heldPermissions, requirePermission } from '../permissions/index.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { checkBenchmarkMonth, crossSchoolBenchmark, setOptIn } from './benchmark.js';
import {
  actionView,
  allActions,
  closeAction,
  healthReportPeople,
  reopenAction,
  saveAction,
  type ActionData,
  type SaveActionInput,
} from './healthActions.js';
import { healthReportPdf } from './healthPdf.js';
import {
  checkedMonth,
  finaliseIfDue,
  finaliseLastMonth,
  relatedAlerts,
  reportFor,
  reportHistory,
  updateHealthSettings,
  type HealthSettings,
  type ReportData,
} from './healthReports.js';

const REPORT_KEYS = ['VIEW_REPORTS', 'MANAGE_FINANCES'];

const typeDefs = `
type HealthAttendanceTrend { currentRate: Float, previousRate: Float, delta: Float }
type HealthRiskDistribution { high: Int!, medium: Int!, low: Int!, total: Int! }
type HealthAcademicTrend { currentAverage: Float, previousAverage: Float, delta: Float }
type HealthDisciplinaryTrend { currentCount: Int!, previousCount: Int!, delta: Int! }
type HealthStaffSignIns { staff: ID!, name: String!, lateCount: Int!, totalRecords: Int!, onTimeRate: Float }
type HealthStaffPunctuality { onTimeRate: Float, lateCount: Int!, totalRecords: Int!, byStaff: [HealthStaffSignIns!]! }
type HealthTransportUtilization { studentsUsingTransport: Int, totalSeatingCapacity: Int, utilizationRate: Float }
type HealthHostelOccupancy { occupiedCount: Int, totalCapacity: Int, occupancyRate: Float }
type HealthGroup { key: String!, title: String! }
type HealthPeriod { kind: String!, label: String! }
type HealthBaseline { kind: String!, label: String!, value: Float, delta: Float }
type HealthCompleteness { level: String!, percent: Float, note: String }
type HealthBreakdownItem { label: String!, value: Float }
type HealthIndicator {
  key: String!, group: String!, label: String!, unit: String!, direction: String!, value: Float,
  period: HealthPeriod!, baseline: HealthBaseline!, completeness: HealthCompleteness!, breakdown: [HealthBreakdownItem!]!
}
"An early-warning alert an issue cites, as the alert centre keeps it."
type HealthRelatedAlert {
  id: ID!, title: String!, severity: String!, status: String!, ruleLabel: String, firstDetectedAt: DateTime,
  resolvedAt: DateTime
}
type HealthIssue {
  key: String!, group: String!, rank: Int!, indicatorKey: String, unit: String, records: Boolean!, title: String!,
  why: String, evidence: [String!]!, suggestedAction: String, goalFrom: Float, goalTo: Float,
  relatedAlertIds: [ID!]!, relatedAlerts: [HealthRelatedAlert!]!
}
type HealthFollowUp {
  actionId: ID!, issueKey: String, group: String, title: String!, ownerName: String, status: String!, outcome: String,
  label: String, unit: String, from: Float, goal: Float, to: Float, verdict: String!, goalMet: Boolean!, text: String
}
"One month of the school's health: headline figures and, from version 2, indicators, issues and follow-up."
type SchoolHealthReport {
  id: ID!, school: ID!, year: Int!, month: Int!, label: String!, periodStart: DateTime!, periodEnd: DateTime!,
  attendanceTrend: HealthAttendanceTrend!, riskDistribution: HealthRiskDistribution!,
  academicTrend: HealthAcademicTrend!, disciplinaryTrend: HealthDisciplinaryTrend!,
  staffPunctuality: HealthStaffPunctuality!, transportUtilization: HealthTransportUtilization!,
  hostelOccupancy: HealthHostelOccupancy!, generatedAt: DateTime, emailedAt: DateTime, version: Int!,
  provisional: Boolean!, groups: [HealthGroup!]!, indicators: [HealthIndicator!]!, issues: [HealthIssue!]!,
  followUp: [HealthFollowUp!]!, dataNotes: [String!]!
}
type HealthReportSettings { enabled: Boolean!, dayOfMonth: Int!, time: String!, includeStaffNames: Boolean! }
type HealthReportAccess { isAdmin: Boolean!, seesReport: Boolean!, seesFinance: Boolean!, myOpenActions: Int! }
type HealthReportPerson { id: ID!, name: String! }
type HealthReportAction {
  id: ID!, year: Int!, month: Int!, reviewYear: Int, reviewMonth: Int, carriedMonths: Int!, issueKey: String,
  group: String, unit: String, title: String!, detail: String, ownerId: ID!, ownerName: String!, dueAt: DateTime!,
  status: String!, overdue: Boolean!, outcome: String, closedAt: DateTime, closedByName: String, goalFrom: Float,
  goalTo: Float, resultValue: Float, resultVerdict: String, mine: Boolean!, canEdit: Boolean!, canClose: Boolean!,
  canReopen: Boolean!
}
"Only the fields that change are sent; owner must be one of healthReportPeople."
input HealthReportActionInput { id: ID!, title: String, ownerId: ID, dueAt: DateTime }
type HealthReportPdf { base64: String!, filename: String! }
type BenchmarkMetrics {
  attendanceRate: Float, academicAverage: Float, disciplinaryRatePer100Students: Float, riskHighPercentage: Float,
  staffOnTimeRate: Float
}
"The school's month beside its cohort's average, withheld (suppressed) while the cohort is small."
type CrossSchoolBenchmark {
  id: ID!, year: Int!, month: Int!, country: String, educationSystem: String, cohortSize: Int!, suppressed: Boolean!,
  ownSchool: BenchmarkMetrics!, peerAverage: BenchmarkMetrics, generatedAt: DateTime!
}
type CrossSchoolBenchmarkingOptIn { optedIn: Boolean!, optedInAt: DateTime }
extend type Query {
  schoolHealthReport(year: Int!, month: Int!): SchoolHealthReport
  schoolHealthReportHistory(limit: Int): [SchoolHealthReport!]!
  myHealthReportAccess: HealthReportAccess!
  healthReportActions(year: Int, month: Int, mine: Boolean, status: [String!]): [HealthReportAction!]!
  healthReportPeople: [HealthReportPerson!]!
  crossSchoolBenchmark(year: Int!, month: Int!): CrossSchoolBenchmark
}
extend type Mutation {
  updateHealthReportSettings(enabled: Boolean!, dayOfMonth: Int!, time: String!, includeStaffNames: Boolean!): HealthReportSettings!
  triggerSchoolHealthReportNow: SchoolHealthReport!
  saveHealthReportAction(input: HealthReportActionInput!): HealthReportAction!
  closeHealthReportAction(id: ID!, status: String!, outcome: String): HealthReportAction!
  reopenHealthReportAction(id: ID!): HealthReportAction!
  generateSchoolHealthReportPdf(year: Int!, month: Int!): HealthReportPdf!
  updateCrossSchoolBenchmarkingOptIn(optedIn: Boolean!): CrossSchoolBenchmarkingOptIn!
}
`;

/** What the report's fields answer: the stored shape with the school's id under `school`. */
const reportView = (report: ReportData) => ({
  ...report,
  school: report.schoolId,
  groups: report.groups ?? [],
  indicators: report.indicators ?? [],
  issues: (report.issues ?? []).map((i) => ({ ...i, relatedAlertIds: i.relatedAlertIds ?? [], relatedAlerts: [] })),
  followUp: report.followUp ?? [],
  dataNotes: report.dataNotes ?? [],
});

/** The single-month answer also spells out the alerts each issue cites. */
function withAlerts(ctx: Context, identity: Identity, report: ReportData) {
  const view = reportView(report);
  return {
    ...view,
    issues: view.issues.map((i) => ({
      ...i,
      relatedAlerts: relatedAlerts(ctx.services.storage, identity.schoolId, i.relatedAlertIds),
    })),
  };
}

function access(ctx: Context) {
  const identity = requireIdentity(ctx);
  const isAdmin = identity.role === 'admin';
  const held = isAdmin ? [] : heldPermissions(ctx.services.storage, identity, schoolNow(ctx.services));
  return {
    identity,
    isAdmin,
    seesReport: isAdmin || held.includes('VIEW_REPORTS'),
    seesFinance: isAdmin || held.includes('MANAGE_FINANCES'),
  };
}

function listActions(
  ctx: Context,
  args: { year?: number | null; month?: number | null; mine?: boolean | null; status?: string[] | null },
) {
  const a = access(ctx);
  if (!args.mine && !a.seesReport && !a.seesFinance) {
    throw forbidden("You don't have permission for this. Ask your school's admin.");
  }
  const now = schoolNow(ctx.services);
  return allActions(ctx.services.storage, a.identity.schoolId)
    .filter((x) => !args.mine || x.ownerId === a.identity.userId)
    .filter((x) => args.year == null || x.year === args.year)
    .filter((x) => args.month == null || x.month === args.month)
    .filter((x) => !args.status?.length || args.status.includes(x.status))
    .sort((x, y) => x.dueAt.localeCompare(y.dueAt) || x.title.localeCompare(y.title))
    .map((x) => actionView(a.identity, x, now));
}

const viewOf = (ctx: Context, identity: Identity, action: ActionData) =>
  actionView(identity, action, schoolNow(ctx.services));

/** The report preferences only their own operations set, which check them first. */
const SERVER_PREFERENCES = ['healthReportSettings', 'crossSchoolBenchmarking'];
type Data = Record<string, unknown>;
const isObject = (value: unknown): value is Data =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * A pushed school record keeps the stored schedule and opt-in: the page sends its whole report
 * preferences back with other changes, and a copy made before an opt-in must not undo it (nor may
 * a push set a day of month the schedule operation would refuse).
 */
const schoolPushRule: PushRule = {
  validate: (change) => {
    if (change.operation !== 'update' || !change.stored || !('reportPreferences' in change.data)) return null;
    const stored = isObject(change.stored.data.reportPreferences) ? change.stored.data.reportPreferences : {};
    const pushed = change.record.reportPreferences;
    const kept = SERVER_PREFERENCES.filter((key) => key in stored);
    if (!isObject(pushed) && kept.length === 0) return null;
    const prefs: Data = isObject(pushed) ? { ...pushed } : {};
    for (const key of SERVER_PREFERENCES) delete prefs[key];
    for (const key of kept) prefs[key] = stored[key];
    change.record.reportPreferences = prefs;
    return null;
  },
};

export function healthModule(): FeatureModule {
  return {
    typeDefs,
    pushRules: { school: schoolPushRule, schools: schoolPushRule },
    resolvers: {
      Query: {
        schoolHealthReport: (_: unknown, args: { year: number; month: number }, ctx: Context) => {
          const identity = requirePermission(ctx, REPORT_KEYS);
          finaliseIfDue(ctx.services, identity.schoolId, schoolNow(ctx.services));
          const report = reportFor(
            ctx.services.storage,
            identity.schoolId,
            checkedMonth(args.year, args.month),
            schoolNow(ctx.services),
          );
          return report ? withAlerts(ctx, identity, report) : null;
        },
        schoolHealthReportHistory: (_: unknown, args: { limit?: number | null }, ctx: Context) => {
          const identity = requirePermission(ctx, REPORT_KEYS);
          finaliseIfDue(ctx.services, identity.schoolId, schoolNow(ctx.services));
          return reportHistory(ctx.services.storage, identity.schoolId, args.limit ?? 12).map(reportView);
        },
        myHealthReportAccess: (_: unknown, __: unknown, ctx: Context) => {
          const a = access(ctx);
          const myOpenActions = allActions(ctx.services.storage, a.identity.schoolId).filter(
            (x) => x.ownerId === a.identity.userId && x.status === 'OPEN',
          ).length;
          return { isAdmin: a.isAdmin, seesReport: a.seesReport, seesFinance: a.seesFinance, myOpenActions };
        },
        healthReportActions: (_: unknown, args: Parameters<typeof listActions>[1], ctx: Context) =>
          listActions(ctx, args),
        healthReportPeople: (_: unknown, __: unknown, ctx: Context) => {
          const identity = requirePermission(ctx, REPORT_KEYS);
          return healthReportPeople(ctx.services.storage, identity.schoolId);
        },
        crossSchoolBenchmark: (_: unknown, args: { year: number; month: number }, ctx: Context) => {
          const identity = requirePermission(ctx, REPORT_KEYS);
          const key = checkBenchmarkMonth(args.year, args.month);
          return crossSchoolBenchmark(ctx.services.storage, identity.schoolId, key, schoolNow(ctx.services));
        },
      },
      Mutation: {
        updateHealthReportSettings: (_: unknown, args: HealthSettings, ctx: Context) => {
          const identity = requireIdentity(ctx, ['admin']);
          return updateHealthSettings(ctx.services.storage, identity.schoolId, args);
        },
        triggerSchoolHealthReportNow: (_: unknown, __: unknown, ctx: Context) => {
          const identity = requireIdentity(ctx, ['admin']);
          return withAlerts(ctx, identity, finaliseLastMonth(ctx.services, identity.schoolId, schoolNow(ctx.services)));
        },
        saveHealthReportAction: (_: unknown, args: { input: SaveActionInput }, ctx: Context) => {
          const identity = requireIdentity(ctx);
          return viewOf(ctx, identity, saveAction(ctx.services.storage, identity, args.input));
        },
        closeHealthReportAction: (
          _: unknown,
          args: { id: string; status: string; outcome?: string | null },
          ctx: Context,
        ) => {
          const identity = requireIdentity(ctx);
          const byName = callerName(ctx.services.storage, identity);
          return viewOf(
            ctx,
            identity,
            closeAction(ctx.services.storage, identity, args, byName, schoolNow(ctx.services)),
          );
        },
        reopenHealthReportAction: (_: unknown, args: { id: string }, ctx: Context) => {
          const identity = requireIdentity(ctx);
          return viewOf(ctx, identity, reopenAction(ctx.services.storage, identity, args.id));
        },
        generateSchoolHealthReportPdf: async (_: unknown, args: { year: number; month: number }, ctx: Context) => {
          const identity = requirePermission(ctx, REPORT_KEYS);
          const key = checkedMonth(args.year, args.month);
          const { storage } = ctx.services;
          const report = reportFor(storage, identity.schoolId, key, schoolNow(ctx.services));
          if (!report) throw notFound('There is no report for this month.');
          const actions = allActions(storage, identity.schoolId).filter(
            (a) => a.year === key.year && a.month === key.month,
          );
          const name = storage.getRecord('schools', identity.schoolId)?.data.name;
          const bytes = await healthReportPdf(report, actions, typeof name === 'string' ? name : 'School');
          const filename = `school-health-report-${key.year}-${String(key.month).padStart(2, '0')}.pdf`;
          return { base64: Buffer.from(bytes).toString('base64'), filename };
        },
        updateCrossSchoolBenchmarkingOptIn: (_: unknown, args: { optedIn: boolean }, ctx: Context) => {
          const identity = requireIdentity(ctx, ['admin']);
          return setOptIn(ctx.services.storage, identity.schoolId, args.optedIn, schoolNow(ctx.services));
        },
      },
    },
  };
}
