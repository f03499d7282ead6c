import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { reportFor } from './classReports.js';
import { liveOf, ownRecord, refOf, textOf, withCachedReads, type Data } from './reportRecords.js';
import { isDateText } from './weeklyReportGeneration.js';
import { WEEKLY_REPORT_KIND, WEEKLY_REPORTS } from './weeklyReportRules.js';
import { expandReport, generateSectionWeek, generatorResult, type GenerationTally } from './weeklyReports.js';
import {
  isOwnSchoolActor,
  isSent,
  schoolActor,
  SEND_NOT_READY,
  SENDABLE,
  STEP_FROM,
  statusOf,
} from './weeklyReportSteps.js';

export const weeklyReportReviewTypeDefs = `
input AutoGenerateSchoolInput { schoolId: ID, termId: ID!, referenceDate: String!, force: Boolean }
extend type Mutation {
  "Approves a submitted report; the reviewer must be the caller's school account (model School)."
  reviewWeeklyReport(id: ID!, reviewerId: ID!, reviewerModel: String!): WeeklyReport
  "Acknowledges a reviewed report; the acknowledger must be the caller's school account (model School)."
  acknowledgeWeeklyReport(id: ID!, acknowledgerId: ID!, acknowledgerModel: String!): WeeklyReport
  "Sends a reviewed or acknowledged report to the parents, once."
  sendWeeklyReport(id: ID!): WeeklyReport
  "Approves the submitted reports among the ids; answers those approved."
  bulkReviewWeeklyReports(ids: [ID!]!, reviewerId: ID!, reviewerModel: String!): [WeeklyReport!]!
  "Acknowledges the reviewed reports among the ids; answers those acknowledged."
  bulkAcknowledgeWeeklyReports(ids: [ID!]!, acknowledgerId: ID!, acknowledgerModel: String!): [WeeklyReport!]!
  "Sends the reviewed or acknowledged reports among the ids not sent yet; answers those sent."
  bulkSendWeeklyReports(ids: [ID!]!): [WeeklyReport!]!
  "Reports for every student of every active class for the week of the reference date."
  autoGenerateSchoolWeeklyReports(input: AutoGenerateSchoolInput!): GeneratorResult
}
`;

/** At most this many reports in one bulk call: a school's week of reports fits with room to spare. */
const MAX_BULK = 1000;
const ACTOR_REFUSED = 'The actor of a step must be your school account (model School).';

const STEPS = {
  review: { to: 'REVIEWED', stamp: 'reviewedAt', actor: 'reviewedBy', done: 'approved' },
  acknowledge: { to: 'ACKNOWLEDGED', stamp: 'acknowledgedAt', actor: 'acknowledgedBy', done: 'acknowledged' },
} as const;
type Step = (typeof STEPS)[keyof typeof STEPS];

function save(ctx: Context, identity: Identity, report: StoredRecord, change: Data): Data {
  const saved = saveDocument(ctx.services, {
    collection: WEEKLY_REPORTS,
    schoolId: identity.schoolId,
    id: report.id,
    data: { ...report.data, ...change },
  });
  return expandReport(ctx, saved);
}

const stepChange = (identity: Identity, step: Step): Data => ({
  status: step.to,
  [step.stamp]: new Date().toISOString(),
  [step.actor]: schoolActor(identity),
});

/** The administrator, naming their own school account as the actor; anyone else is refused. */
function adminActing(ctx: Context, id: unknown, model: unknown): Identity {
  const identity = requireIdentity(ctx, ['admin']);
  if (!isOwnSchoolActor(identity, id, model)) throw forbidden(ACTOR_REFUSED);
  return identity;
}

function idsOf(ids: string[]): string[] {
  if (ids.length > MAX_BULK) throw badInput(`At most ${MAX_BULK} reports at a time.`);
  return [...new Set(ids)];
}

function stepOne(step: Step, ctx: Context, identity: Identity, id: string): Data {
  const report = reportFor(ctx, identity, WEEKLY_REPORT_KIND, id);
  if (statusOf(report.data) !== STEP_FROM[step.to])
    throw badInput(`Only ${STEP_FROM[step.to].toLowerCase()} reports can be ${step.done}.`);
  return save(ctx, identity, report, stepChange(identity, step));
}

/** The caller's live reports among the ids that `ready` accepts; unknown ids and the rest are skipped. */
function readyReports(ctx: Context, identity: Identity, ids: string[], ready: (data: Data) => boolean) {
  return idsOf(ids)
    .map((id) => ownRecord(ctx.services.storage, WEEKLY_REPORTS, identity.schoolId, id))
    .filter((report): report is StoredRecord => report !== null && ready(report.data));
}

function stepMany(step: Step, ctx: Context, identity: Identity, ids: string[]): Data[] {
  const ready = readyReports(ctx, identity, ids, (data) => statusOf(data) === STEP_FROM[step.to]);
  return ready.map((report) => save(ctx, identity, report, stepChange(identity, step)));
}

const sendable = (data: Data) => SENDABLE.includes(statusOf(data)) && !isSent(data);
const sentChange = (): Data => ({ isSent: true, isSentAt: new Date().toISOString() });

function reviewWeeklyReport(_: unknown, args: { id: string; reviewerId: string; reviewerModel: string }, ctx: Context) {
  return stepOne(STEPS.review, ctx, adminActing(ctx, args.reviewerId, args.reviewerModel), args.id);
}

function acknowledgeWeeklyReport(
  _: unknown,
  args: { id: string; acknowledgerId: string; acknowledgerModel: string },
  ctx: Context,
) {
  return stepOne(STEPS.acknowledge, ctx, adminActing(ctx, args.acknowledgerId, args.acknowledgerModel), args.id);
}

function bulkReviewWeeklyReports(
  _: unknown,
  args: { ids: string[]; reviewerId: string; reviewerModel: string },
  ctx: Context,
) {
  return stepMany(STEPS.review, ctx, adminActing(ctx, args.reviewerId, args.reviewerModel), args.ids);
}

function bulkAcknowledgeWeeklyReports(
  _: unknown,
  args: { ids: string[]; acknowledgerId: string; acknowledgerModel: string },
  ctx: Context,
) {
  return stepMany(STEPS.acknowledge, ctx, adminActing(ctx, args.acknowledgerId, args.acknowledgerModel), args.ids);
}

function sendWeeklyReport(_: unknown, args: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const report = reportFor(ctx, identity, WEEKLY_REPORT_KIND, args.id);
  if (!sendable(report.data)) throw badInput(SEND_NOT_READY);
  return save(ctx, identity, report, sentChange());
}

function bulkSendWeeklyReports(_: unknown, args: { ids: string[] }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  return readyReports(ctx, identity, args.ids, sendable).map((report) => save(ctx, identity, report, sentChange()));
}

/** Today's calendar date on the server's clock, as the reports' date texts write days. */
const today = () => new Date().toISOString().slice(0, 10);

/**
 * The week's reports for every student of the school's active classes. `force` remakes only the
 * unfinished (auto-generated and draft) reports; a reference date after today is refused, since
 * a week that has not happened has nothing to report.
 */
function autoGenerateSchoolWeeklyReports(
  _: unknown,
  args: { input: { schoolId?: string | null; termId: string; referenceDate: string; force?: boolean | null } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  const input = args.input;
  if (input.schoolId && input.schoolId !== identity.schoolId) throw forbidden('You may generate only for your school.');
  if (!isDateText(input.referenceDate)) throw badInput('referenceDate must be a date (YYYY-MM-DD).');
  if (input.referenceDate > today()) throw badInput('The reference date cannot be after today.');
  const { storage } = ctx.services;
  if (!ownRecord(storage, 'terms', identity.schoolId, textOf(input.termId))) throw notFound('Term not found.');
  const tally: GenerationTally = { generated: 0, skipped: 0, errors: [] };
  const classes = new Map(liveOf(storage, 'classes', identity.schoolId).map((c) => [c.id, c.data]));
  // One transaction: a school's week is hundreds of writes, each its own commit otherwise.
  withCachedReads(() =>
    storage.transaction(() => {
      for (const section of liveOf(storage, 'class_sections', identity.schoolId)) {
        const klass = classes.get(refOf(section.data, 'class') ?? '');
        if (section.data.classStatus === 'RETIRED' || klass?.status === 'RETIRED') continue;
        const week = { termId: input.termId, referenceDate: input.referenceDate, force: !!input.force };
        generateSectionWeek(ctx, identity, section, { classSectionId: section.id, ...week }, tally);
      }
    }),
  );
  return generatorResult(tally);
}

export const weeklyReportReviewResolvers = {
  Mutation: {
    reviewWeeklyReport,
    acknowledgeWeeklyReport,
    sendWeeklyReport,
    bulkReviewWeeklyReports,
    bulkAcknowledgeWeeklyReports,
    bulkSendWeeklyReports,
    autoGenerateSchoolWeeklyReports,
  },
};
