import { requireIdentity, type Context } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { requirePermission } from '../permissions/index.js';
import { schoolNow } from '../../shared/schoolDay.js';
import {
  alertAccess,
  ALERT_STATUSES,
  checkIfDue,
  findAlert,
  handleAlert,
  healthReportIssues,
  listAlerts,
  readSettings,
  runCheck,
  settingsView,
  summary,
  updateSettings,
  type AlertAccess,
  type AlertAction,
  type AlertData,
} from './alertRecords.js';
import { ALERT_RULES, RULE_INFO } from './alertRules.js';

const typeDefs = `
enum SchoolAlertRule { ${ALERT_RULES.join(' ')} }
enum SchoolAlertStatus { ${ALERT_STATUSES.join(' ')} }
enum SchoolAlertSeverity { HIGH MEDIUM LOW }
type SchoolAlertAccess { canSeeAcademic: Boolean!, canSeeStaffing: Boolean!, canSeeFinance: Boolean!, canManage: Boolean! }
type SchoolAlertSubject { kind: String!, id: ID!, label: String! }
type SchoolAlertEvidence { label: String!, value: String! }
type SchoolAlertSeries { title: String!, labels: [String!]!, data: [Float!]!, unit: String }
type SchoolAlertTable { columns: [String!]!, rows: [[String!]!]! }
type SchoolAlertExplanation { text: String!, basis: String! }
type SchoolAlertTarget { kind: String!, id: ID }
type SchoolAlertAction { text: String!, target: SchoolAlertTarget! }
type SchoolAlertHealthIssue { reportId: ID!, year: Int, month: Int, label: String, rank: Int, title: String }
"What the daily check found in the school's own records. Severity, evidence and resolution are the server's."
type SchoolAlert {
  id: ID!, rule: SchoolAlertRule!, ruleLabel: String!, howWorkedOut: String!, audience: String!,
  severity: SchoolAlertSeverity!, status: SchoolAlertStatus!, title: String!, summary: String!,
  subject: SchoolAlertSubject!, evidence: [SchoolAlertEvidence!]!, series: SchoolAlertSeries, table: SchoolAlertTable,
  explanations: [SchoolAlertExplanation!]!, dataNotes: [String!]!, actions: [SchoolAlertAction!]!,
  firstDetectedAt: DateTime!, lastSeenAt: DateTime, resolvedAt: DateTime, handledAt: DateTime,
  handledByName: String, note: String, healthReportIssues: [SchoolAlertHealthIssue!]!
}
type SchoolAlertSummary { open: Int!, high: Int!, medium: Int!, low: Int!, lastRunAt: DateTime }
type SchoolAlertRuleSetting { rule: SchoolAlertRule!, label: String!, description: String!, howWorkedOut: String!, enabled: Boolean! }
type SchoolAlertSettings { enabled: Boolean!, lastRunAt: DateTime, rules: [SchoolAlertRuleSetting!]! }
extend type Query {
  mySchoolAlertAccess: SchoolAlertAccess!
  schoolAlerts(status: [SchoolAlertStatus!], rule: SchoolAlertRule): [SchoolAlert!]!
  schoolAlertSummary: SchoolAlertSummary!
  "Null when there is no such alert or the caller may not see it."
  schoolAlert(id: ID!): SchoolAlert
  schoolAlertSettings: SchoolAlertSettings!
}
extend type Mutation {
  acknowledgeSchoolAlert(id: ID!, note: String): SchoolAlert!
  dismissSchoolAlert(id: ID!, note: String): SchoolAlert!
  reopenSchoolAlert(id: ID!): SchoolAlert!
  "The administrator runs the check at once; answers the summary after it."
  runSchoolAlertsNow: SchoolAlertSummary!
  updateSchoolAlertSettings(enabled: Boolean, disabledRules: [SchoolAlertRule!]): SchoolAlertSettings!
}
`;

const READ_KEYS = ['VIEW_REPORTS', 'MANAGE_FINANCES'] as const;

/**
 * The caller's access to the alerts after the permission check, with the daily check run first when
 * it is due, so what is read is never a day old.
 */
function readerAccess(ctx: Context): AlertAccess {
  const identity = requirePermission(ctx, READ_KEYS);
  const now = schoolNow(ctx.services);
  checkIfDue(ctx.services.storage, identity.schoolId, now);
  return alertAccess(ctx.services.storage, identity, now);
}

const handle = (action: AlertAction) => (_: unknown, args: { id: string; note?: string | null }, ctx: Context) =>
  handleAlert(
    ctx.services.storage,
    readerAccess(ctx),
    args.id,
    action,
    action === 'DISMISS' ? args.note : null,
    schoolNow(ctx.services),
  );

export function alertsModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      SchoolAlert: {
        rule: (a: AlertData) => a.ruleKey,
        howWorkedOut: (a: AlertData) => RULE_INFO[a.ruleKey]?.howWorkedOut ?? '',
        healthReportIssues: (a: AlertData, _: unknown, ctx: Context) =>
          healthReportIssues(ctx.services.storage, requireIdentity(ctx).schoolId, a.id),
      },
      Query: {
        mySchoolAlertAccess: (_: unknown, __: unknown, ctx: Context) => {
          const identity = requireIdentity(ctx);
          const { identity: _who, ...flags } = alertAccess(ctx.services.storage, identity, schoolNow(ctx.services));
          return flags;
        },
        schoolAlerts: (_: unknown, args: { status?: string[] | null; rule?: string | null }, ctx: Context) =>
          listAlerts(ctx.services.storage, readerAccess(ctx), args),
        schoolAlertSummary: (_: unknown, __: unknown, ctx: Context) => summary(ctx.services.storage, readerAccess(ctx)),
        schoolAlert: (_: unknown, args: { id: string }, ctx: Context) =>
          findAlert(ctx.services.storage, readerAccess(ctx), args.id),
        schoolAlertSettings: (_: unknown, __: unknown, ctx: Context) =>
          settingsView(readSettings(ctx.services.storage, requireIdentity(ctx, ['admin']).schoolId)),
      },
      Mutation: {
        acknowledgeSchoolAlert: handle('ACKNOWLEDGE'),
        dismissSchoolAlert: handle('DISMISS'),
        reopenSchoolAlert: handle('REOPEN'),
        runSchoolAlertsNow: (_: unknown, __: unknown, ctx: Context) => {
          const identity = requireIdentity(ctx, ['admin']);
          runCheck(ctx.services.storage, identity.schoolId, schoolNow(ctx.services));
          return summary(ctx.services.storage, alertAccess(ctx.services.storage, identity, schoolNow(ctx.services)));
        },
        updateSchoolAlertSettings: (
          _: unknown,
          args: { enabled?: boolean | null; disabledRules?: string[] | null },
          ctx: Context,
        ) => settingsView(updateSettings(ctx.services.storage, requireIdentity(ctx, ['admin']).schoolId, args)),
      },
    },
  };
}
