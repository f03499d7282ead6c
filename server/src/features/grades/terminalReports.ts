import { type CassScorePolicy } from '@qen/contract';
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, coded } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { requirePermission } from '../permissions/index.js';
import { policyOf } from './cassScoreRules.js';
import { VIEW_REPORTS } from './reportAccess.js';
import { openBlockingTitles } from './resultsQuality.js';
import { terminalReportPdf } from './reportPdf.js';
import { dataOf, refOf, TERMINAL_REPORTS, textOf, type Data } from './reportRecords.js';

import { ownReport, visibleReport, reportForCard } from './terminalReportCard.js';
import { terminalReports, notEnteredOf, terminalReportsNotEntered, schoolCalendar } from './terminalReportLists.js';
import { autoGenerateClassTerminalReports, autoGenerateStudentTerminalReport } from './terminalReportGeneration.js';
export const terminalReportTypeDefs = `
input TerminalReportQueryInput { id: ID, student: ID, school: ID, class: ID, term: ID, limit: Int, offset: Int }
type TerminalReportPage { items: [TerminalReport!]!, total: Int!, hasMore: Boolean!, page: Int!, limit: Int! }
type NotEnteredScore { subjectName: String!, cassName: String!, pending: Boolean! }
type NotEnteredScores { report: ID!, items: [NotEnteredScore!]! }
type ReportTermChoice { id: ID!, name: String, sessionLabel: String, isCurrent: Boolean! }
type SchoolCalendar { schoolId: ID, terms: [ReportTermChoice!]! }
type TerminalReportPdfFile { base64: String!, filename: String! }
type ClassTerminalGeneration {
  success: Boolean!, generated: Int!, skipped: Int!, failed: Int!, errors: [String!]!, message: String
}
input AutoGenerateClassTerminalInput {
  classSectionId: ID!, termId: ID!, startDate: String, endDate: String, overwrite: Boolean
}
input AutoGenerateStudentTerminalInput {
  studentId: ID!, classSectionId: ID!, termId: ID!, startDate: String, endDate: String, force: Boolean
}
extend type Query {
  terminalReport(input: TerminalReportQueryInput!): TerminalReport
  terminalReports(input: TerminalReportQueryInput!): TerminalReportPage!
  "Per report not yet published: the CASS components of its subjects the student has no score for."
  terminalReportsNotEntered(ids: [ID!]!): [NotEnteredScores!]!
  schoolCalendar(schoolId: ID!): SchoolCalendar
}
extend type Mutation {
  submitTerminalReport(id: ID!): TerminalReport
  "Publishes a submitted report; refused with reason ASSESSMENT_CHECKS and its findings until a reason is given."
  reviewTerminalReport(id: ID!, overrideReason: String): TerminalReport
  acknowledgeTerminalReport(id: ID!): TerminalReport
  generateTerminalReportPdf(id: ID!): TerminalReportPdfFile
  autoGenerateClassTerminalReports(input: AutoGenerateClassTerminalInput!): ClassTerminalGeneration!
  autoGenerateStudentTerminalReport(input: AutoGenerateStudentTerminalInput!): TerminalReport
}
`;

const MIN_REASON = 5;

function terminalReport(_: unknown, { input }: { input: { id?: string | null } }, ctx: Context) {
  const identity = requireIdentity(ctx);
  if (!input.id) throw badInput('Give the id of the terminal report.');
  return reportForCard(ctx, visibleReport(ctx, identity, input.id));
}

function moveStatus(ctx: Context, identity: Identity, report: StoredRecord, changes: Data) {
  const saved = saveDocument(ctx.services, {
    collection: TERMINAL_REPORTS,
    schoolId: identity.schoolId,
    id: report.id,
    data: { ...report.data, ...changes },
  });
  return dataOf(saved);
}

function submitTerminalReport(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const report = ownReport(ctx, identity, id);
  const status = textOf(report.data.status) || 'AUTO_GENERATED';
  if (status !== 'AUTO_GENERATED' && status !== 'DRAFT') {
    throw badInput(`Only a generated or draft report can be submitted; this one is ${status}.`);
  }
  return moveStatus(ctx, identity, report, { status: 'SUBMITTED', submittedAt: new Date().toISOString() });
}

/**
 * What keeps a report from being published without a reason: under BLOCK every score not entered
 * or waiting for review; otherwise the results checks' open findings that need a reason (a score
 * not entered that nobody marked checked).
 */
function reviewFindings(ctx: Context, report: StoredRecord, policy: CassScorePolicy): string[] {
  if (policy.publishWhenMissing !== 'BLOCK') {
    const { data } = report;
    return openBlockingTitles(
      ctx.services.storage,
      report.schoolId!,
      refOf(data, 'class'),
      refOf(data, 'term'),
      refOf(data, 'student'),
    );
  }
  return notEnteredOf(ctx, report).map(
    (item) => `${item.subjectName}: ${item.cassName} ${item.pending ? 'waits for review' : 'not entered'}`,
  );
}

function reviewTerminalReport(_: unknown, args: { id: string; overrideReason?: string | null }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const report = ownReport(ctx, identity, args.id);
  const status = textOf(report.data.status);
  if (status !== 'SUBMITTED')
    throw badInput(`Only a submitted report can be published; this one is ${status || 'not submitted'}.`);
  const reason = typeof args.overrideReason === 'string' ? args.overrideReason.trim() : '';
  if (args.overrideReason != null && reason.length < MIN_REASON) {
    throw badInput(`An override reason needs at least ${MIN_REASON} characters.`);
  }
  const findings = reviewFindings(ctx, report, policyOf(ctx.services.storage, identity.schoolId));
  if (findings.length > 0 && !reason) {
    throw coded('BAD_USER_INPUT', 'This report has problems to check before it is published.', {
      reason: 'ASSESSMENT_CHECKS',
      findings,
    });
  }
  return moveStatus(ctx, identity, report, {
    status: 'REVIEWED',
    reviewedAt: new Date().toISOString(),
    reviewedBy: identity.userId,
    ...(findings.length > 0 ? { reviewOverrideReason: reason } : {}),
  });
}

function acknowledgeTerminalReport(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const report = ownReport(ctx, identity, id);
  if (textOf(report.data.status) !== 'REVIEWED') throw badInput('Only a published report can be acknowledged.');
  return moveStatus(ctx, identity, report, {
    status: 'ACKNOWLEDGED',
    acknowledgedAt: new Date().toISOString(),
    acknowledgedBy: identity.userId,
  });
}

/** A file name part: letters, digits and hyphens only. */
const namePart = (value: unknown) =>
  textOf(value)
    .replace(/[^A-Za-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '');

async function generateTerminalReportPdf(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requirePermission(ctx, [VIEW_REPORTS]);
  const card = reportForCard(ctx, visibleReport(ctx, identity, id));
  const bytes = await terminalReportPdf(card);
  const student = card.student as Data | null;
  const term = card.term as Data | null;
  const parts = ['Terminal-Report', namePart(student?.firstName), namePart(student?.lastName), namePart(term?.name)];
  return { base64: Buffer.from(bytes).toString('base64'), filename: `${parts.filter(Boolean).join('-')}.pdf` };
}

export const terminalReportResolvers = {
  Query: { terminalReport, terminalReports, terminalReportsNotEntered, schoolCalendar },
  Mutation: {
    submitTerminalReport,
    reviewTerminalReport,
    acknowledgeTerminalReport,
    generateTerminalReportPdf,
    autoGenerateClassTerminalReports,
    autoGenerateStudentTerminalReport,
  },
};
