/**
 * The welfare desks: visits to the sick bay (the administrator and MANAGE_HEALTH holders) and
 * general support requests (the administrator and GENERAL_SUPPORT holders). The school, the
 * people's names, who recorded or logged a record and its times are the server's, never the input's.
 */
import type { Context, Identity } from '../../graphql/context.js';
import { badInput, checkedChanges, notFound } from '../../graphql/errors.js';
import type { TypedFeatureModule } from '../../graphql/feature.js';
import type {
  HealthVisitInput,
  MutationSaveHealthVisitArgs,
  MutationSaveSupportRequestArgs,
  QueryHealthVisitsArgs,
  QuerySupportRequestsArgs,
} from '../../graphql/generated/resolvers.js';
import { newId } from '../../storage/ids.js';
import { markDeleted } from '../../sync/records.js';
import { callerName } from '../exams/index.js';
import { schoolStaff, schoolStudent } from '../../shared/schoolMember.js';
import { requirePermission } from '../permissions/index.js';
import {
  HEALTH_VISITS,
  SUPPORT_REQUESTS,
  SUPPORT_STATUSES,
  liveOf,
  requestAnswer,
  requestChanges,
  resolvedAtOf,
  visitAnswer,
  visitChanges,
} from './welfareRecords.js';

const typeDefs = `
type HealthVisit {
  id: ID!, patientType: String!, patientId: ID, patientName: String!, classLabel: String, visitedAt: String,
  complaint: String!, temperature: Float, treatment: String, medication: String, outcome: String!,
  guardianNotified: Boolean!, notes: String, recordedByName: String
}
"""
The patient (patientType and patientId) is read on creation only. The names are the server's: a
patientName, classLabel or recordedByName sent here is not used.
"""
input HealthVisitInput {
  visitedAt: String, complaint: String, temperature: Float, treatment: String, medication: String, outcome: String,
  guardianNotified: Boolean, notes: String, patientType: String, patientId: ID,
  patientName: String, classLabel: String, recordedByName: String
}
type SupportAssignee { id: ID!, kind: String!, name: String!, detail: String }
type SupportRequest {
  id: ID!, title: String!, description: String, category: String!, priority: String!, location: String,
  requestedFor: String, status: String!, assignedTo: SupportAssignee, resolution: String, resolvedAt: String,
  loggedByName: String, createdAt: String
}
"""
Only the fields sent change; assignedTo is a staff member's id, or null for nobody. Who logged it and
the times are the server's: a loggedByName, createdAt or resolvedAt sent here is not used.
"""
input SupportRequestInput {
  title: String, description: String, category: String, priority: String, location: String, requestedFor: String,
  status: String, assignedTo: ID, resolution: String, loggedByName: String, createdAt: String, resolvedAt: String
}
extend type Query {
  "Newest first; search looks within the patient's name and the complaint."
  healthVisits(from: DateTime, to: DateTime, search: String): [HealthVisit!]!
  "Newest first; every status when none is given."
  supportRequests(status: String): [SupportRequest!]!
}
extend type Mutation {
  saveHealthVisit(id: ID, input: HealthVisitInput!): HealthVisit!
  deleteHealthVisit(id: ID!): Boolean!
  saveSupportRequest(id: ID, input: SupportRequestInput!): SupportRequest!
  deleteSupportRequest(id: ID!): Boolean!
}
`;

type Data = Record<string, unknown>;

const HEALTH_KEYS = ['MANAGE_HEALTH'];
const SUPPORT_KEYS = ['GENERAL_SUPPORT'];
const MAX_SEARCH = 100;
const MAX_LISTED = 500;

function instantOf(value: unknown, label: string): number | null {
  if (value == null || value === '') return null;
  const at = Date.parse(String(value));
  if (Number.isNaN(at)) throw badInput(`${label} is not a valid date.`);
  return at;
}

const liveRecords = (ctx: Context, collection: string, schoolId: string) =>
  ctx.services.storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 100_000 }).items;

const newestFirst = (field: string) => (a: { data: Data }, b: { data: Data }) =>
  String(b.data[field] ?? '').localeCompare(String(a.data[field] ?? ''));

function healthVisits(_: unknown, args: QueryHealthVisitsArgs, ctx: Context) {
  const { schoolId } = requirePermission(ctx, HEALTH_KEYS);
  const from = instantOf(args.from, 'The start date');
  const to = instantOf(args.to, 'The end date');
  const search = (args.search ?? '').trim().toLowerCase();
  if (search.length > MAX_SEARCH) throw badInput('The search is too long.');
  return liveRecords(ctx, HEALTH_VISITS, schoolId)
    .filter(({ data }) => {
      const at = Date.parse(String(data.visitedAt ?? ''));
      if (from !== null && !(at >= from)) return false;
      if (to !== null && !(at <= to)) return false;
      if (!search) return true;
      return [data.patientName, data.complaint].some((v) =>
        String(v ?? '')
          .toLowerCase()
          .includes(search),
      );
    })
    .sort(newestFirst('visitedAt'))
    .slice(0, MAX_LISTED)
    .map(visitAnswer);
}

/** The patient a new visit is about: a staff member for STAFF, else a student, of the caller's school. */
function patientOf(ctx: Context, schoolId: string, input: HealthVisitInput): Data {
  const id = typeof input.patientId === 'string' ? input.patientId : null;
  if (!id) throw badInput('Choose who came in.');
  const storage = ctx.services.storage;
  const staff = input.patientType === 'STAFF';
  const person = staff ? schoolStaff(storage, schoolId, id) : schoolStudent(storage, schoolId, id);
  if (!person)
    throw badInput(staff ? 'No member of staff of your school has that id.' : 'No student of your school has that id.');
  return {
    patientType: person.kind,
    patientId: person.id,
    patientName: person.name,
    classLabel: staff ? null : person.detail,
  };
}

function saveHealthVisit(_: unknown, args: MutationSaveHealthVisitArgs, ctx: Context) {
  const identity = requirePermission(ctx, HEALTH_KEYS);
  const { schoolId } = identity;
  const storage = ctx.services.storage;
  const values = checkedChanges(visitChanges, args.input);
  return storage.transaction(() => {
    if (args.id) {
      const stored = liveOf(storage, HEALTH_VISITS, schoolId, args.id);
      if (!stored) throw notFound('Visit not found.');
      return visitAnswer(storage.saveDocument(HEALTH_VISITS, stored.id, schoolId, { ...stored.data, ...values }));
    }
    if (!values.complaint) throw badInput('Describe the complaint.');
    const data = {
      visitedAt: new Date().toISOString(),
      temperature: null,
      outcome: 'RESTING',
      guardianNotified: false,
      ...values,
      ...patientOf(ctx, schoolId, args.input),
      recordedByName: callerName(storage, identity),
      recordedBy: recorderOf(identity),
      schoolId,
    };
    return visitAnswer(storage.saveDocument(HEALTH_VISITS, newId(), schoolId, data));
  });
}

const recorderOf = (identity: Identity) => ({ id: identity.userId, role: identity.role });

function deleteOwn(ctx: Context, keys: string[], collection: string, id: string, missing: string): boolean {
  const { schoolId } = requirePermission(ctx, keys);
  const storage = ctx.services.storage;
  const stored = liveOf(storage, collection, schoolId, id);
  if (!stored) throw notFound(missing);
  storage.transaction(() => markDeleted(storage, stored));
  return true;
}

function supportRequests(_: unknown, args: QuerySupportRequestsArgs, ctx: Context) {
  const { schoolId } = requirePermission(ctx, SUPPORT_KEYS);
  const status = args.status || null;
  if (status && !(SUPPORT_STATUSES as readonly string[]).includes(status)) throw badInput('Unknown status.');
  return liveRecords(ctx, SUPPORT_REQUESTS, schoolId)
    .filter(({ data }) => !status || (data.status ?? 'OPEN') === status)
    .sort(newestFirst('createdAt'))
    .slice(0, MAX_LISTED)
    .map(requestAnswer);
}

/** The assignee as kept: null for nobody; refused unless a member of the school's staff. */
function assigneeOf(ctx: Context, schoolId: string, value: unknown): Data | null {
  if (value == null || value === '') return null;
  const person = schoolStaff(ctx.services.storage, schoolId, String(value));
  if (!person) throw badInput('A request can be given only to a member of staff of your school.');
  return { id: person.id, kind: person.kind, name: person.name, detail: person.detail };
}

function saveSupportRequest(_: unknown, args: MutationSaveSupportRequestArgs, ctx: Context) {
  const identity = requirePermission(ctx, SUPPORT_KEYS);
  const { schoolId } = identity;
  const storage = ctx.services.storage;
  const values = checkedChanges(requestChanges, args.input);
  if (Object.hasOwn(args.input, 'assignedTo')) values.assignedTo = assigneeOf(ctx, schoolId, args.input.assignedTo);
  const now = new Date().toISOString();
  return storage.transaction(() => {
    const stored = args.id ? liveOf(storage, SUPPORT_REQUESTS, schoolId, args.id) : null;
    if (args.id && !stored) throw notFound('Request not found.');
    const base: Data = stored
      ? stored.data
      : {
          category: 'OTHER',
          priority: 'NORMAL',
          status: 'OPEN',
          assignedTo: null,
          loggedByName: callerName(storage, identity),
          loggedBy: recorderOf(identity),
          schoolId,
        };
    const next = { ...base, ...values };
    if (!next.title) throw badInput('Say what is needed.');
    next.resolvedAt = resolvedAtOf(stored?.data ?? null, String(next.status), now);
    return requestAnswer(storage.saveDocument(SUPPORT_REQUESTS, stored?.id ?? newId(), schoolId, next));
  });
}

/** The welfare desks' operations. */
export function welfareModule(): TypedFeatureModule {
  return {
    typeDefs,
    typed: true,
    resolvers: {
      Query: { healthVisits, supportRequests },
      Mutation: {
        saveHealthVisit,
        deleteHealthVisit: (_, { id }, ctx) => deleteOwn(ctx, HEALTH_KEYS, HEALTH_VISITS, id, 'Visit not found.'),
        saveSupportRequest,
        deleteSupportRequest: (_, { id }, ctx) =>
          deleteOwn(ctx, SUPPORT_KEYS, SUPPORT_REQUESTS, id, 'Request not found.'),
      },
    },
  };
}
