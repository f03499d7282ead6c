/**
 * The staff transport desk's reads and the vehicle assignments it makes: the school's vehicles,
 * who is assigned to which, assigning a member of staff and ending an assignment. For the
 * administrator and MANAGE_TRANSPORT holders; the school is the token's, and every change reaches
 * the administrator's computer through the sync of the vehicle and assignment stores.
 */
import type { Context } from '../../graphql/context.js';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { schoolStaff } from '../../shared/schoolMember.js';
import { requirePermission } from '../permissions/index.js';
import { VEHICLES, vehicleProfile } from './vehicleRecords.js';

export const TRANSPORT_KEYS = ['MANAGE_TRANSPORT'];
export const VEHICLE_ASSIGNMENTS = 'vehicle_assignments';
export const VEHICLE_ROLES = ['DRIVER', 'CONDUCTOR', 'ATTENDANT', 'SUPERVISOR'] as const;
/** The status of an assignment that has ended; ACTIVE while it is current. */
export const ENDED = 'ENDED';
const MAX_LISTED = 300;

export const staffDeskTypeDefs = `
type DeskAssignmentVehicle { id: ID!, name: String }
type DeskAssignmentStaff { id: ID!, firstName: String, lastName: String }
type DeskVehicleAssignment {
  id: ID!, role: String!, status: String!, startDate: String, endDate: String, notes: String,
  vehicle: DeskAssignmentVehicle, staff: DeskAssignmentStaff
}
type DeskVehicleAssignmentList { items: [DeskVehicleAssignment!]!, total: Int! }
"Filters: status, vehicle (an id); limit at most 300."
scalar VehicleAssignmentQueryInput
"The school is taken from the sign-in; the assignment starts now and is ACTIVE."
input CreateVehicleAssignmentInput { school: ID, vehicle: ID!, staff: ID!, role: String, notes: String }
extend type Query {
  "The signed-in school's vehicles, by name."
  schoolVehicles: [TransportationProfile!]!
  vehicleAssignments(input: VehicleAssignmentQueryInput): DeskVehicleAssignmentList!
}
extend type Mutation {
  createVehicleAssignment(input: CreateVehicleAssignmentInput!): DeskVehicleAssignment!
  "Ends a current assignment: no longer ACTIVE, its end date now."
  endVehicleAssignment(id: ID!): DeskVehicleAssignment!
}
`;

type Data = Record<string, unknown>;

const liveOf = (ctx: Context, collection: string, schoolId: string) =>
  ctx.services.storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 100_000 }).items;

function ownRecord(ctx: Context, collection: string, schoolId: string, id: string | null): StoredRecord | null {
  const found = id ? ctx.services.storage.getRecord(collection, id) : null;
  return found && !found.deleted && found.schoolId === schoolId ? found : null;
}

/** An assignment as the desk reads it, with the vehicle's name and the staff member's names. */
function assignmentAnswer(ctx: Context, record: StoredRecord) {
  const d = record.data;
  const schoolId = record.schoolId!;
  const vehicleId = refId(d.vehicle);
  const vehicle = ownRecord(ctx, VEHICLES, schoolId, vehicleId);
  const staffId = refId(d.staff);
  const staff = schoolStaff(ctx.services.storage, schoolId, staffId);
  return {
    id: record.id,
    role: typeof d.role === 'string' ? d.role : 'DRIVER',
    status: typeof d.status === 'string' ? d.status : 'ACTIVE',
    startDate: d.startDate ?? null,
    endDate: d.endDate ?? null,
    notes: d.notes ?? null,
    vehicle: vehicleId ? { id: vehicleId, name: vehicle?.data.name ?? null } : null,
    staff: staffId ? { id: staffId, firstName: staff?.firstName ?? null, lastName: staff?.lastName ?? null } : null,
  };
}

function schoolVehicles(_: unknown, __: unknown, ctx: Context) {
  const { schoolId } = requirePermission(ctx, TRANSPORT_KEYS);
  return liveOf(ctx, VEHICLES, schoolId)
    .map(vehicleProfile)
    .sort((a, b) => String(a.name ?? '').localeCompare(String(b.name ?? '')));
}

function vehicleAssignments(_: unknown, { input }: { input?: unknown }, ctx: Context) {
  const { schoolId } = requirePermission(ctx, TRANSPORT_KEYS);
  const args = (input ?? {}) as Data;
  if (typeof args !== 'object' || Array.isArray(args)) throw badInput('input must be an object.');
  const limit = args.limit == null ? MAX_LISTED : Number(args.limit);
  if (!Number.isInteger(limit) || limit < 1) throw badInput('limit must be a positive whole number.');
  const matching = liveOf(ctx, VEHICLE_ASSIGNMENTS, schoolId)
    .filter(({ data }) => args.status == null || (data.status ?? 'ACTIVE') === args.status)
    .filter(({ data }) => args.vehicle == null || refId(data.vehicle) === refId(args.vehicle))
    .sort((a, b) => String(b.data.startDate ?? '').localeCompare(String(a.data.startDate ?? '')));
  return {
    items: matching.slice(0, Math.min(limit, MAX_LISTED)).map((record) => assignmentAnswer(ctx, record)),
    total: matching.length,
  };
}

function createVehicleAssignment(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = requirePermission(ctx, TRANSPORT_KEYS);
  const vehicle = ownRecord(ctx, VEHICLES, schoolId, refId(input.vehicle));
  if (!vehicle) throw notFound('Vehicle not found.');
  const staff = schoolStaff(ctx.services.storage, schoolId, refId(input.staff));
  if (!staff) throw badInput('Only a member of staff of your school can be assigned to a vehicle.');
  const role = input.role == null || input.role === '' ? 'DRIVER' : String(input.role);
  if (!(VEHICLE_ROLES as readonly string[]).includes(role)) throw badInput(`Unknown role "${role.slice(0, 40)}".`);
  const notes = typeof input.notes === 'string' && input.notes.trim() ? input.notes.trim().slice(0, 500) : null;
  const saved = ctx.services.storage.transaction(() => {
    const already = liveOf(ctx, VEHICLE_ASSIGNMENTS, schoolId).some(
      ({ data }) =>
        (data.status ?? 'ACTIVE') === 'ACTIVE' && refId(data.vehicle) === vehicle.id && refId(data.staff) === staff.id,
    );
    if (already) throw coded('CONFLICT', `${staff.name} is already assigned to ${String(vehicle.data.name)}.`);
    return saveDocument(ctx.services, {
      collection: VEHICLE_ASSIGNMENTS,
      schoolId,
      data: {
        school: { id: schoolId },
        schoolId,
        vehicle: { id: vehicle.id },
        staff: { id: staff.id },
        role,
        notes,
        startDate: new Date().toISOString(),
        endDate: null,
        status: 'ACTIVE',
      },
    });
  });
  return assignmentAnswer(ctx, saved);
}

function endVehicleAssignment(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = requirePermission(ctx, TRANSPORT_KEYS);
  const stored = ownRecord(ctx, VEHICLE_ASSIGNMENTS, schoolId, id);
  if (!stored) throw notFound('Assignment not found.');
  if ((stored.data.status ?? 'ACTIVE') !== 'ACTIVE') return assignmentAnswer(ctx, stored);
  const saved = saveDocument(ctx.services, {
    collection: VEHICLE_ASSIGNMENTS,
    schoolId,
    id: stored.id,
    data: { ...stored.data, status: ENDED, endDate: new Date().toISOString() },
  });
  return assignmentAnswer(ctx, saved);
}

export const staffDeskResolvers = {
  Query: { schoolVehicles, vehicleAssignments },
  Mutation: { createVehicleAssignment, endVehicleAssignment },
};
