/**
 * Staff duties: one-off duties on a date and weekly duties, whose dated duties the server makes for
 * each chosen weekday between two dates. The administrator assigns, cancels, signs off or disputes;
 * a staff member reads and reports on their own. Statuses, lateness, evidence, reviewers and post
 * tokens are the server's; the phone app records the evidence (a test control stands in for it).
 */
import { requireIdentity, type Context, type Services } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import { live, liveRecord, schoolNow, utcDayKeyOf } from '../../shared/schoolDay.js';
import { DUTY_ASSIGNMENTS, schoolMoment, STAFF_DUTIES } from '../../shared/dutyRules.js';

import {
  MAX_TEXT,
  proofOf,
  dutyView,
  optionalText,
  type DutyFields,
  checkedFields,
  postToken,
  datedDuty,
  saveDuty,
  ownDuty,
  byDate,
} from './dutyRecords.js';
import { createDutyAssignment, updateDutyAssignment, dutyAssignments } from './dutyRota.js';
/** Minutes after the start a recorded start still counts as on time. */
const DUTY_GRACE_MINUTES = 10;

const typeDefs = `
type DutyPerson { id: ID!, firstName: String, lastName: String, staffType: String }
type DutyProof { location: Boolean!, postCode: Boolean!, photo: Boolean!, supervisorSignOff: Boolean! }
type DutyEvidence { at: String, methods: [String!]!, distanceM: Float }
type DutyPhoto { url: String!, receivedAt: String }
type DutyReview { verdict: String!, at: String, note: String }
extend type StaffDuty {
  title: String
  description: String
  dutyType: String
  location: String
  date: String
  "Clock texts, HH:MM."
  startTime: String
  endTime: String
  "Worked out for now: a duty past its time without a start reads MISSED."
  status: String
  late: Boolean
  report: String
  submittedAt: String
  "The weekly duty it was made from, if any."
  assignment: ID
  proof: DutyProof
  startEvidence: DutyEvidence
  endEvidence: DutyEvidence
  evidencePhotos: [DutyPhoto!]
  review: DutyReview
  supervisor: DutyPerson
  staff: DutyPerson
  assignedBy: DutyPerson
}
type StaffDutyPage { items: [StaffDuty!]!, total: Int! }
type DutyAssignment {
  id: ID!
  title: String!
  description: String
  dutyType: String!
  location: String
  weekdays: [String!]!
  startDate: String!
  endDate: String!
  startTime: String!
  endTime: String!
  isActive: Boolean!
  permissions: [String!]!
  proof: DutyProof
  staff: DutyPerson
  supervisor: DutyPerson
}
type DutyPostCode { ownerId: ID!, title: String!, location: String, token: String! }
enum DutyReviewVerdict { VERIFIED DISPUTED }
input DutyProofInput { location: Boolean, postCode: Boolean, photo: Boolean, supervisorSignOff: Boolean }
input StaffDutyQueryInput { school: ID, limit: Int, page: Int, sortOrder: String }
"school is the caller's whatever is sent; date is the duty's day."
input CreateStaffDutyInput {
  school: ID
  staff: ID!
  title: String!
  description: String
  dutyType: String
  location: String
  date: DateTime!
  startTime: String
  endTime: String
  supervisor: ID
  proof: DutyProofInput
}
input DutyAssignmentInput {
  staff: ID!
  title: String!
  description: String
  dutyType: String
  location: String
  weekdays: [String!]!
  startDate: String!
  endDate: String!
  startTime: String!
  endTime: String!
  supervisor: ID
  proof: DutyProofInput
  permissions: [String!]
}
input UpdateDutyAssignmentInput { id: ID!, permissions: [String!], isActive: Boolean }
input SubmitStaffDutyReportInput { id: ID!, report: String, status: String! }
extend type Query {
  "The administrator's school's duties; a staff member's own."
  staffDuties(input: StaffDutyQueryInput!): StaffDutyPage!
  dutyAssignments: [DutyAssignment!]!
  "Finished duties whose proof asks for a sign-off that has not been given."
  dutiesToReview: [StaffDuty!]!
  "The token printed at the post of a one-off duty or a weekly duty."
  dutyPostCode(owner: ID!): DutyPostCode!
}
extend type Mutation {
  createStaffDuty(input: CreateStaffDutyInput!): StaffDuty!
  cancelStaffDuty(id: ID!): StaffDuty!
  submitStaffDutyReport(input: SubmitStaffDutyReportInput!): StaffDuty!
  createDutyAssignment(input: DutyAssignmentInput!): DutyAssignment!
  updateDutyAssignment(input: UpdateDutyAssignmentInput!): DutyAssignment!
  reviewStaffDuty(id: ID!, verdict: DutyReviewVerdict!, note: String): StaffDuty!
}
`;

function staffDuties(_: unknown, args: { input: Record<string, unknown> }, ctx: Context) {
  const identity = requireIdentity(ctx);
  const input = args.input ?? {};
  if (identity.role === 'admin' && input.school != null && input.school !== identity.schoolId) {
    throw forbidden('You may see only your own school.');
  }
  const mine = identity.role !== 'admin';
  const items = live(ctx.services.storage, STAFF_DUTIES, identity.schoolId)
    .filter((d) => !mine || d.data.staffId === identity.userId)
    .sort(byDate(input.sortOrder ?? 'DESC'));
  const limit = Math.min(500, Math.max(1, Number.isInteger(input.limit) ? (input.limit as number) : 100));
  const page = Math.max(1, Number.isInteger(input.page) ? (input.page as number) : 1);
  return {
    items: items.slice((page - 1) * limit, page * limit).map((d) => dutyView(ctx.services, d)),
    total: items.length,
  };
}

function createStaffDuty(_: unknown, args: { input: DutyFields & { school?: string; date: string } }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  if (args.input.school != null && args.input.school !== identity.schoolId) {
    throw forbidden('You may assign duties only in your own school.');
  }
  const dateKey = utcDayKeyOf(args.input.date);
  if (!dateKey) throw badInput('Give the duty a date.');
  const fields = checkedFields(storage, identity.schoolId, args.input, false);
  const data = {
    ...datedDuty(identity.schoolId, identity.userId, fields, dateKey),
    postToken: fields.proof.postCode ? postToken() : null,
  };
  return dutyView(ctx.services, saveDuty(ctx.services, identity.schoolId, data));
}

function cancelStaffDuty(_: unknown, args: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const duty = ownDuty(ctx.services.storage, identity, args.id);
  const status = dutyView(ctx.services, duty).status;
  if (status !== 'SCHEDULED' && status !== 'IN_PROGRESS') {
    throw badInput('Only a scheduled or running duty can be cancelled.');
  }
  return dutyView(
    ctx.services,
    saveDuty(ctx.services, identity.schoolId, { ...duty.data, status: 'CANCELLED' }, duty.id),
  );
}

function submitStaffDutyReport(
  _: unknown,
  args: { input: { id: string; report?: string | null; status: string } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['teacher', 'non-teaching-staff']);
  const duty = ownDuty(ctx.services.storage, identity, args.input.id);
  if (duty.data.staffId !== identity.userId) throw forbidden('You can report only on your own duties.');
  if (args.input.status !== 'COMPLETED' && args.input.status !== 'MISSED') {
    throw badInput('Report a duty as COMPLETED or MISSED.');
  }
  const status = dutyView(ctx.services, duty).status;
  if (status !== 'SCHEDULED' && status !== 'IN_PROGRESS') throw badInput('This duty can no longer be reported.');
  const report = optionalText(args.input.report, 'The report', MAX_TEXT);
  const saved = saveDuty(
    ctx.services,
    identity.schoolId,
    {
      ...duty.data,
      status: args.input.status,
      report,
      submittedAt: new Date(schoolNow(ctx.services)).toISOString(),
    },
    duty.id,
  );
  return dutyView(ctx.services, saved);
}

function dutiesToReview(_: unknown, __: unknown, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  return live(ctx.services.storage, STAFF_DUTIES, identity.schoolId)
    .filter((d) => d.data.status === 'COMPLETED' && !d.data.review && proofOf(d.data.proof).supervisorSignOff)
    .sort(byDate('DESC'))
    .map((d) => dutyView(ctx.services, d));
}

function reviewStaffDuty(_: unknown, args: { id: string; verdict: string; note?: string | null }, ctx: Context) {
  const identity = requireIdentity(ctx);
  const duty = ownDuty(ctx.services.storage, identity, args.id);
  if (identity.role !== 'admin' && duty.data.supervisorId !== identity.userId) {
    throw forbidden('Only the administrator or the duty’s supervisor can sign it off.');
  }
  if (duty.data.staffId === identity.userId) throw forbidden('You cannot sign off your own duty.');
  if (duty.data.status !== 'COMPLETED' && duty.data.status !== 'MISSED') {
    throw badInput('Only a reported duty can be signed off.');
  }
  if (duty.data.review) throw badInput('This duty has already been signed off.');
  const note = optionalText(args.note, 'The note', MAX_TEXT);
  if (args.verdict === 'DISPUTED' && !note) throw badInput('Say why you dispute it.');
  const review = {
    verdict: args.verdict,
    at: new Date(schoolNow(ctx.services)).toISOString(),
    note,
    by: identity.userId,
  };
  const saved = saveDuty(
    ctx.services,
    identity.schoolId,
    { ...duty.data, review, reviewVerdict: args.verdict },
    duty.id,
  );
  return dutyView(ctx.services, saved);
}

function dutyPostCode(_: unknown, args: { owner: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  let owner =
    liveRecord(storage, DUTY_ASSIGNMENTS, identity.schoolId, args.owner) ??
    liveRecord(storage, STAFF_DUTIES, identity.schoolId, args.owner);
  if (!owner) throw notFound('Duty not found.');
  // A dated duty of a weekly duty uses the weekly duty's code: one code a post.
  if (owner.collection === STAFF_DUTIES && typeof owner.data.assignmentId === 'string') {
    owner = liveRecord(storage, DUTY_ASSIGNMENTS, identity.schoolId, owner.data.assignmentId) ?? owner;
  }
  if (!proofOf(owner.data.proof).postCode) throw badInput('This duty does not use a post code.');
  let token = owner.data.postToken as string | null | undefined;
  if (!token) {
    token = postToken();
    storage.saveDocument(owner.collection, owner.id, identity.schoolId, { ...owner.data, postToken: token });
  }
  return { ownerId: owner.id, title: owner.data.title, location: owner.data.location ?? null, token };
}

/** What the phone app sends when a duty starts or ends; the test control's stand-in for it. */
export function recordDutyEvidence(services: Pick<Services, 'storage' | 'bus' | 'emitToSchool'>, body: unknown) {
  const b = (body ?? {}) as Record<string, unknown>;
  const duty = typeof b.dutyId === 'string' ? services.storage.getRecord(STAFF_DUTIES, b.dutyId) : null;
  if (!duty || duty.deleted || !duty.schoolId) return { error: 'Send {"dutyId": "…"} of a duty.' };
  if (b.phase !== 'start' && b.phase !== 'end') return { error: 'phase must be "start" or "end".' };
  const ms = typeof b.at === 'string' ? Date.parse(b.at) : NaN;
  if (Number.isNaN(ms)) return { error: 'at must be a date and time.' };
  const methods = Array.isArray(b.methods) ? b.methods.map(String) : ['GEOFENCE_DEVICE'];
  if (!methods.every((m) => /^[A-Z_]{1,40}$/.test(m))) return { error: 'methods must be words such as POST_QR.' };
  const distanceM = typeof b.distanceM === 'number' && Number.isFinite(b.distanceM) ? b.distanceM : null;
  const evidence = { at: new Date(ms).toISOString(), methods, distanceM };
  const data = { ...duty.data };
  if (b.phase === 'start') {
    const here = schoolMoment(services.storage, duty.schoolId, ms);
    const start = clockMinutes(duty.data.startTime as string | null) ?? 0;
    data.startEvidence = evidence;
    data.late = here.dateKey === String(duty.data.date).slice(0, 10) && here.minutes > start + DUTY_GRACE_MINUTES;
    if (data.status === 'SCHEDULED' || data.status == null) data.status = 'IN_PROGRESS';
  } else {
    data.endEvidence = evidence;
  }
  if (typeof b.photoUrl === 'string' && /^https?:\/\//.test(b.photoUrl)) {
    data.evidencePhotos = [
      ...(Array.isArray(data.evidencePhotos) ? data.evidencePhotos : []),
      { url: b.photoUrl, receivedAt: evidence.at },
    ];
  }
  saveDocument(services, { collection: STAFF_DUTIES, schoolId: duty.schoolId, id: duty.id, data });
  return { id: duty.id };
}

export function dutiesModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { staffDuties, dutyAssignments, dutiesToReview, dutyPostCode },
      Mutation: {
        createStaffDuty,
        cancelStaffDuty,
        submitStaffDutyReport,
        createDutyAssignment,
        updateDutyAssignment,
        reviewStaffDuty,
      },
    },
  };
}
