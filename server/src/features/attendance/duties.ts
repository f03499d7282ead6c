/**
 * Staff duties: one-off duties on a date and weekly duties, whose dated duties the server makes for
 * each chosen weekday between two dates. The administrator assigns, cancels, signs off or disputes;
 * a staff member reads and reports on their own. Statuses, lateness, evidence, reviewers and post
 * tokens are the server's; the phone app records the evidence (a test control stands in for it).
 */
import { randomBytes } from 'node:crypto';
import { DUTY_TYPES } from '@qen/contract';
import { requireIdentity, type Context, type Identity, type Services } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { permissionKeysProblem, grantedKeys } from '../permissions/index.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import {
  live,
  liveRecord,
  midnightOf,
  schoolNow,
  utcDayKeyOf,
  weekdayOfKey,
  WEEKDAYS,
} from '../../shared/schoolDay.js';
import {
  DUTY_ASSIGNMENTS,
  dutyPhase,
  effectiveDutyStatus,
  schoolMoment,
  STAFF_DUTIES,
} from '../../shared/dutyRules.js';

const PROOF_KEYS = ['location', 'postCode', 'photo', 'supervisorSignOff'] as const;
const MAX_TEXT = 2000;
const MAX_DAYS = 366;
const DAY_MS = 86_400_000;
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

const STAFF_COLLECTIONS = ['teachers', 'non_teaching_staff'] as const;

/** A live staff member of the school, with the collection they are kept in. */
export function staffMember(storage: Storage, schoolId: string, id: unknown): StoredRecord | null {
  if (typeof id !== 'string' || !id) return null;
  for (const collection of STAFF_COLLECTIONS) {
    const record = liveRecord(storage, collection, schoolId, id);
    if (record) return record;
  }
  return null;
}

export function personOf(storage: Storage, schoolId: string, id: unknown) {
  const record = staffMember(storage, schoolId, id);
  if (!record) return typeof id === 'string' && id ? { id, firstName: null, lastName: null, staffType: null } : null;
  return {
    id: record.id,
    firstName: (record.data.firstName as string) ?? null,
    lastName: (record.data.lastName as string) ?? null,
    staffType: record.collection === 'teachers' ? 'Teacher' : 'NonTeachingStaff',
  };
}

const proofOf = (value: unknown) => {
  const given = (value ?? {}) as Record<string, unknown>;
  return Object.fromEntries(PROOF_KEYS.map((key) => [key, given[key] === true])) as Record<
    (typeof PROOF_KEYS)[number],
    boolean
  >;
};

/** A duty as the operations answer it, its status worked out for now. */
export function dutyView(services: Services, duty: StoredRecord) {
  const { storage } = services;
  const schoolId = duty.schoolId!;
  const d = duty.data;
  return {
    ...d,
    id: duty.id,
    status: effectiveDutyStatus(d, schoolMoment(storage, schoolId, schoolNow(services))),
    late: d.late === true,
    assignment: d.assignmentId ?? null,
    proof: proofOf(d.proof),
    evidencePhotos: Array.isArray(d.evidencePhotos) ? d.evidencePhotos : [],
    staff: personOf(storage, schoolId, d.staffId),
    supervisor: personOf(storage, schoolId, d.supervisorId),
    assignedBy: d.assignedById ? { id: d.assignedById, firstName: 'Admin', lastName: null, staffType: null } : null,
  };
}

function assignmentView(storage: Storage, record: StoredRecord) {
  const d = record.data;
  return {
    ...d,
    id: record.id,
    isActive: d.isActive !== false,
    permissions: Array.isArray(d.permissions) ? d.permissions : [],
    proof: proofOf(d.proof),
    staff: personOf(storage, record.schoolId!, d.staffId),
    supervisor: personOf(storage, record.schoolId!, d.supervisorId),
  };
}

function optionalText(value: unknown, what: string, max = 200): string | null {
  const text = typeof value === 'string' ? value.trim() : '';
  if (text.length > max) throw badInput(`${what} must be at most ${max} characters.`);
  return text || null;
}

function clockText(value: unknown, what: string): string | null {
  if (value == null || value === '') return null;
  const minutes = clockMinutes(String(value));
  if (minutes === null) throw badInput(`${what} must be a time such as 07:30.`);
  return `${String(Math.floor(minutes / 60)).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}`;
}

interface DutyFields {
  staff: string;
  title: string;
  description?: string | null;
  dutyType?: string | null;
  location?: string | null;
  startTime?: string | null;
  endTime?: string | null;
  supervisor?: string | null;
  proof?: Record<string, unknown> | null;
}

/** The checked fields a one-off and a weekly duty share; throws what the administrator must change. */
function checkedFields(storage: Storage, schoolId: string, input: DutyFields, timesRequired: boolean) {
  const staff = staffMember(storage, schoolId, input.staff);
  if (!staff) throw notFound('No staff member of your school has that id.');
  const title = optionalText(input.title, 'The title');
  if (!title) throw badInput('Give the duty a title.');
  const dutyType = input.dutyType ? String(input.dutyType).toUpperCase() : 'GENERAL';
  if (!(DUTY_TYPES as readonly string[]).includes(dutyType)) {
    throw badInput(`The type must be one of ${DUTY_TYPES.join(', ')}.`);
  }
  const startTime = clockText(input.startTime, 'The start');
  const endTime = clockText(input.endTime, 'The end');
  if (timesRequired && (!startTime || !endTime)) throw badInput('A weekly duty needs a start and an end time.');
  if (startTime && endTime && endTime <= startTime) throw badInput('A duty must end after it starts.');
  const proof = proofOf(input.proof ?? { location: true });
  let supervisorId: string | null = null;
  if (input.supervisor) {
    const supervisor = staffMember(storage, schoolId, input.supervisor);
    if (!supervisor) throw notFound('No staff member of your school is that supervisor.');
    if (supervisor.id === staff.id) throw badInput('Someone else must supervise the duty.');
    supervisorId = supervisor.id;
  }
  if (proof.supervisorSignOff && !supervisorId) throw badInput('Choose a supervisor to sign it off.');
  return {
    staffId: staff.id,
    staffType: staff.collection === 'teachers' ? 'TEACHER' : 'NON_TEACHING_STAFF',
    title,
    description: optionalText(input.description, 'The description', MAX_TEXT),
    dutyType,
    location: optionalText(input.location, 'The location'),
    startTime,
    endTime,
    supervisorId,
    proof,
  };
}

const postToken = () => randomBytes(18).toString('base64url');

function datedDuty(schoolId: string, adminId: string, fields: ReturnType<typeof checkedFields>, dateKey: string) {
  return {
    ...fields,
    schoolId,
    school: { id: schoolId },
    date: midnightOf(dateKey),
    status: 'SCHEDULED',
    late: false,
    reviewVerdict: null,
    report: null,
    submittedAt: null,
    assignmentId: null as string | null,
    startEvidence: null,
    endEvidence: null,
    evidencePhotos: [],
    review: null,
    assignedById: adminId,
  };
}

const saveDuty = (services: Services, schoolId: string, data: Record<string, unknown>, id?: string) =>
  saveDocument(services, { collection: STAFF_DUTIES, schoolId, id, data });

function ownDuty(storage: Storage, identity: Identity, id: string): StoredRecord {
  const duty = liveRecord(storage, STAFF_DUTIES, identity.schoolId, id);
  if (!duty) throw notFound('Duty not found.');
  return duty;
}

const byDate = (order: unknown) => (a: StoredRecord, b: StoredRecord) => {
  const diff =
    String(a.data.date ?? '').localeCompare(String(b.data.date ?? '')) ||
    String(a.data.startTime ?? '').localeCompare(String(b.data.startTime ?? ''));
  return order === 'ASC' ? diff : -diff;
};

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

/** The date keys from `from` to `to` whose weekday is one of `weekdays`. */
export function rotaDays(from: string, to: string, weekdays: readonly string[]): string[] {
  const days: string[] = [];
  for (let ms = Date.parse(`${from}T00:00:00Z`); ms <= Date.parse(`${to}T00:00:00Z`); ms += DAY_MS) {
    const key = new Date(ms).toISOString().slice(0, 10);
    if (weekdays.includes(weekdayOfKey(key))) days.push(key);
  }
  return days;
}

/** Makes the dated duties of a weekly duty on its days from `fromKey` on that have none yet. */
function expandRota(services: Services, assignment: StoredRecord, fromKey: string): void {
  const a = assignment.data;
  const schoolId = assignment.schoolId!;
  const have = new Set(
    live(services.storage, STAFF_DUTIES, schoolId)
      .filter((d) => d.data.assignmentId === assignment.id)
      .map((d) => String(d.data.date).slice(0, 10)),
  );
  const start = String(a.startDate) > fromKey ? String(a.startDate) : fromKey;
  const fields = {
    staffId: a.staffId,
    staffType: a.staffType,
    title: a.title,
    description: a.description,
    dutyType: a.dutyType,
    location: a.location,
    startTime: a.startTime,
    endTime: a.endTime,
    supervisorId: a.supervisorId,
    proof: a.proof,
  } as ReturnType<typeof checkedFields>;
  for (const key of rotaDays(start, String(a.endDate), a.weekdays as string[])) {
    if (have.has(key)) continue;
    saveDuty(services, schoolId, {
      ...datedDuty(schoolId, String(a.assignedById), fields, key),
      assignmentId: assignment.id,
    });
  }
}

const DATE_TEXT = /^\d{4}-\d{2}-\d{2}$/;

function createDutyAssignment(
  _: unknown,
  args: { input: DutyFields & { weekdays: string[]; startDate: string; endDate: string; permissions?: string[] } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const input = args.input;
  const fields = checkedFields(storage, identity.schoolId, input, true);
  const weekdays = [...new Set((input.weekdays ?? []).map((d) => String(d).toUpperCase()))];
  if (weekdays.length === 0) throw badInput('Choose at least one weekday.');
  if (weekdays.some((d) => !(WEEKDAYS as readonly string[]).includes(d))) {
    throw badInput('Weekdays must be MONDAY to FRIDAY.');
  }
  const [from, to] = [input.startDate, input.endDate].map((d) => (DATE_TEXT.test(String(d)) ? utcDayKeyOf(d) : null));
  if (!from || !to) throw badInput('Give “From” and “Until” as dates.');
  if (to < from) throw badInput('“Until” must be on or after “From”.');
  if ((Date.parse(to) - Date.parse(from)) / DAY_MS >= MAX_DAYS)
    throw badInput('A weekly duty can run for a year at most.');
  const permissions = input.permissions ?? [];
  const problem = permissionKeysProblem(permissions);
  if (problem) throw badInput(problem);
  const id = newId();
  const assignment = storage.transaction(() => {
    const saved = storage.saveDocument(DUTY_ASSIGNMENTS, id, identity.schoolId, {
      ...fields,
      weekdays: WEEKDAYS.filter((d) => weekdays.includes(d)),
      startDate: from,
      endDate: to,
      isActive: true,
      permissions: grantedKeys(permissions),
      postToken: fields.proof.postCode ? postToken() : null,
      assignedById: identity.userId,
    });
    expandRota(ctx.services, saved, from);
    return saved;
  });
  return assignmentView(storage, assignment);
}

function updateDutyAssignment(
  _: unknown,
  args: { input: { id: string; permissions?: string[] | null; isActive?: boolean | null } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const assignment = liveRecord(storage, DUTY_ASSIGNMENTS, identity.schoolId, args.input.id);
  if (!assignment) throw notFound('Weekly duty not found.');
  const next = { ...assignment.data };
  if (args.input.permissions != null) {
    const problem = permissionKeysProblem(args.input.permissions);
    if (problem) throw badInput(problem);
    next.permissions = grantedKeys(args.input.permissions);
  }
  const here = schoolMoment(storage, identity.schoolId, schoolNow(ctx.services));
  const saved = storage.transaction(() => {
    if (args.input.isActive != null) next.isActive = args.input.isActive;
    const record = storage.saveDocument(DUTY_ASSIGNMENTS, assignment.id, identity.schoolId, next);
    if (args.input.isActive === false) {
      // Duties still to come go; those under way or done stay as the record of what happened.
      for (const duty of live(storage, STAFF_DUTIES, identity.schoolId)) {
        if (duty.data.assignmentId !== assignment.id) continue;
        if (dutyPhase(duty.data, here) !== 'before' || effectiveDutyStatus(duty.data, here) !== 'SCHEDULED') continue;
        storage.putRecord({ ...duty, deleted: true, updatedMs: storage.stamp() });
      }
      ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [STAFF_DUTIES] });
    } else if (args.input.isActive === true) {
      expandRota(ctx.services, record, here.dateKey);
    }
    return record;
  });
  return assignmentView(storage, saved);
}

function dutyAssignments(_: unknown, __: unknown, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  return live(ctx.services.storage, DUTY_ASSIGNMENTS, identity.schoolId)
    .sort((a, b) => String(b.data.startDate).localeCompare(String(a.data.startDate)))
    .map((a) => assignmentView(ctx.services.storage, a));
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
