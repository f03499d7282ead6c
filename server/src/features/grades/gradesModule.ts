import {
  CASS_SCORE_POLICY_FIELDS,
  CASS_SCORE_POLICY_VALUES,
  isCassScorePolicyValue,
  normalizeCassScorePolicy,
  type CassScorePolicy,
} from '@qen/contract';
import { requireIdentity, type Context } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { badInput, forbidden } from '../../graphql/errors.js';
import { objectField, runSetupStep } from '../setup/index.js';
import { CASS_SCORE_RULES, policyOf } from './cassScoreRules.js';
import { TERMINAL_REPORT_SYNC_RULE } from './reportAccess.js';
import { terminalReportResolvers, terminalReportTypeDefs } from './terminalReports.js';
import { cassGradeResolvers, cassGradeTypeDefs } from './cassGrades.js';
import { WEEKLY_REPORT_SYNC_RULE } from './weeklyReportRules.js';
import { weeklyReportResolvers, weeklyReportTypeDefs } from './weeklyReports.js';
import { DISCIPLINARY_RECORD_PUSH_RULE, disciplineResolvers, disciplineTypeDefs } from './discipline.js';
import { houseResolvers, houseTypeDefs } from './houses.js';
import { studentNotificationResolvers, studentNotificationTypeDefs } from './studentNotifications.js';
import { MID_TERM_REPORT_SYNC_RULE } from './midTermReportRules.js';
import { midTermReportResolvers, midTermReportTypeDefs } from './midTermReports.js';
import { GRADE_RECORD_SYNC_RULE } from './gradeAccess.js';
import { gradeReviewResolvers, gradeReviewTypeDefs } from './gradeReview.js';
import { reportListResolvers } from './reportLists.js';
import { weeklyReportReviewResolvers, weeklyReportReviewTypeDefs } from './weeklyReportReview.js';
import { weeklyReportRecordResolvers, weeklyReportRecordTypeDefs } from './weeklyReportRecords.js';
import { addFindingMarker } from '../exams/index.js';
import { markResultsFinding, resultsQualityResolvers, resultsQualityTypeDefs } from './resultsQuality.js';
import { parentSignalsResolvers, parentSignalsTypeDefs } from './parentSignals.js';
import { terminalReportEditResolvers, terminalReportEditTypeDefs } from './terminalReportEdits.js';

const typeDefs = `
input ReportPreferencesSetup { id: ID, reportPreferences: JSON! }
"How CASS scores a student didn't get count in a subject's total, and whether such a report may be published."
type CassScoreRules { missing: String!, absent: String!, excused: String!, publishWhenMissing: String! }
"Each field is one of its two values: ZERO or LEAVE_OUT; publishWhenMissing WARN or BLOCK."
input CassScoreRulesInput { missing: String!, absent: String!, excused: String!, publishWhenMissing: String! }
extend type Query {
  cassScoreRules(school: ID!): CassScoreRules
}
extend type Mutation {
  "Stores the school's whole report preferences, replacing the stored ones."
  reportPreferencesSetup(input: ReportPreferencesSetup!): School
  updateCassScoreRules(input: CassScoreRulesInput!): CassScoreRules
}
`;

/** The school's rule as stored, completed with the defaults. */
export function storedCassScoreRules(ctx: Context, schoolId: string): CassScorePolicy {
  return policyOf(ctx.services.storage, schoolId);
}

function cassScoreRules(_: unknown, args: { school: string }, ctx: Context): CassScorePolicy {
  const { schoolId } = requireIdentity(ctx);
  if (args.school !== schoolId) throw forbidden('You may read only your own school\u2019s CASS score rules.');
  return storedCassScoreRules(ctx, schoolId);
}

function updateCassScoreRules(_: unknown, args: { input: Record<string, unknown> }, ctx: Context): CassScorePolicy {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  for (const field of CASS_SCORE_POLICY_FIELDS) {
    if (!isCassScorePolicyValue(field, args.input[field])) {
      const [one, other] = CASS_SCORE_POLICY_VALUES[field];
      throw badInput(`${field} must be ${one} or ${other}.`);
    }
  }
  const rules = normalizeCassScorePolicy(args.input);
  ctx.services.storage.saveDocument(CASS_SCORE_RULES, schoolId, schoolId, { ...rules });
  return rules;
}

/** The wizard's step and the report settings' save: the preferences are stored whole, as sent. */
function reportPreferencesSetup(_: unknown, args: { input: Record<string, unknown> & { id?: string } }, ctx: Context) {
  return runSetupStep(ctx, args.input, {
    event: 'report preferences setup progress',
    flag: 'reportPreferencesSet',
    stage: 'Saving your report preferences',
    apply: (school, input) => ({ ...school, reportPreferences: objectField(input, 'reportPreferences') }),
  });
}

/** The school's report preferences, its CASS score rules, the terminal reports and the weekly reports. */
export function gradesModule(): FeatureModule {
  addFindingMarker(markResultsFinding);
  return {
    typeDefs: [
      typeDefs,
      terminalReportTypeDefs,
      cassGradeTypeDefs,
      weeklyReportTypeDefs,
      disciplineTypeDefs,
      houseTypeDefs,
      studentNotificationTypeDefs,
      midTermReportTypeDefs,
      gradeReviewTypeDefs,
      weeklyReportReviewTypeDefs,
      weeklyReportRecordTypeDefs,
      resultsQualityTypeDefs,
      parentSignalsTypeDefs,
      terminalReportEditTypeDefs,
    ].join('\n'),
    resolvers: {
      Query: {
        cassScoreRules,
        ...terminalReportResolvers.Query,
        ...cassGradeResolvers.Query,
        ...weeklyReportResolvers.Query,
        ...disciplineResolvers.Query,
        ...houseResolvers.Query,
        ...midTermReportResolvers.Query,
        ...gradeReviewResolvers.Query,
        ...reportListResolvers.Query,
        ...weeklyReportRecordResolvers.Query,
        ...resultsQualityResolvers.Query,
        ...parentSignalsResolvers.Query,
      },
      Mutation: {
        reportPreferencesSetup,
        updateCassScoreRules,
        ...terminalReportResolvers.Mutation,
        ...cassGradeResolvers.Mutation,
        ...weeklyReportResolvers.Mutation,
        ...disciplineResolvers.Mutation,
        ...houseResolvers.Mutation,
        ...studentNotificationResolvers.Mutation,
        ...midTermReportResolvers.Mutation,
        ...gradeReviewResolvers.Mutation,
        ...weeklyReportReviewResolvers.Mutation,
        ...weeklyReportRecordResolvers.Mutation,
        ...parentSignalsResolvers.Mutation,
        ...terminalReportEditResolvers.Mutation,
      },
    },
    pushRules: {
      terminal_reports: TERMINAL_REPORT_SYNC_RULE,
      weekly_reports: WEEKLY_REPORT_SYNC_RULE,
      disciplinary_records: DISCIPLINARY_RECORD_PUSH_RULE,
      mid_term_reports: MID_TERM_REPORT_SYNC_RULE,
      grade_records: GRADE_RECORD_SYNC_RULE,
    },
  };
}
