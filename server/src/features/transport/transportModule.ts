/**
 * The transport area: the fleet's figures and the administrator's vehicles (create, change,
 * remove), and the push rules that hold an offline-made vehicle to the same checks. Trips and
 * positions are reported by the drivers' phones, never by the administrator's page, so a push of
 * them is refused. The figures are the administrator's; the vehicles also MANAGE_TRANSPORT holders'
 * (with the staff desk's operations in `staffDesk.ts`); the school is always the token's.
 */
import { DAY_MS } from '@qen/contract';
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage } from '../../storage/db.js';
import type { PushRule } from '../../sync/pushRules.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { requirePermission } from '../permissions/index.js';
import { TRANSPORT_KEYS, staffDeskResolvers, staffDeskTypeDefs } from './staffDesk.js';
import {
  TRIPS,
  VEHICLES,
  VEHICLE_WRITABLE,
  duplicatePlateProblem,
  missingVehicleField,
  transportFigures,
  vehicleChanges,
  vehicleProfile,
} from './vehicleRecords.js';

const VEHICLE_FIELDS = `name: String, registrationNumber: String, seatingCapacity: Int, route: String,
  status: String, lastInspectionDate: String, odometerReading: Float, description: String`;

const typeDefs = `
${staffDeskTypeDefs}
type TransportStats {
  totalVehicles: Int!, availableVehicles: Int!, inServiceVehicles: Int!, underMaintenanceVehicles: Int!,
  activeTrips: Int!, completedTripsInRange: Int!, totalFuelUsedInRange: Float!, totalDistanceInRange: Float!
}
type TransportationProfile {
  id: ID!, name: String, description: String, registrationNumber: String, seatingCapacity: Int, route: String,
  status: String!, lastInspectionDate: String, odometerReading: Float
}
type DeleteTransportationResult { success: Boolean!, message: String, id: ID }
"The school is taken from the sign-in; a school named here is not used."
input CreateTransportationInput { school: ID, ${VEHICLE_FIELDS} }
"Only the fields sent change."
input UpdateTransportationInput { id: ID!, ${VEHICLE_FIELDS} }
extend type Query {
  "Figures of the signed-in school's fleet; the range is the last 30 days unless given."
  transportStats(schoolId: ID, startDate: String, endDate: String): TransportStats!
}
extend type Mutation {
  createTransportation(input: CreateTransportationInput!): TransportationProfile!
  updateTransportation(input: UpdateTransportationInput!): TransportationProfile!
  deleteTransportation(id: ID!): DeleteTransportationResult!
}
`;

type Data = Record<string, unknown>;

const RANGE_DAYS = 30;

const administrator = (ctx: Context) => requireIdentity(ctx, ['admin']);
/** The vehicles are kept by the administrator and by the staff holding the transport desk's key. */
const fleetKeeper = (ctx: Context) => requirePermission(ctx, TRANSPORT_KEYS);

const liveOf = (storage: Storage, collection: string, schoolId: string) =>
  storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 100_000 }).items;

/** The writable changes of an input, a refusal of the user's input told as it is. */
function changesOf(input: Data): Data {
  try {
    return vehicleChanges(input);
  } catch (err) {
    if (err instanceof RangeError) throw badInput(err.message);
    throw err;
  }
}

function ownVehicle(ctx: Context, schoolId: string, id: string) {
  const vehicle = ctx.services.storage.getRecord(VEHICLES, id);
  if (!vehicle || vehicle.deleted || vehicle.schoolId !== schoolId) throw notFound('Vehicle not found.');
  return vehicle;
}

function refuseDuplicate(ctx: Context, schoolId: string, plate: unknown, selfId: string | null) {
  if (typeof plate !== 'string') return;
  const problem = duplicatePlateProblem(ctx.services.storage, schoolId, plate, selfId);
  if (problem) throw coded('CONFLICT', problem);
}

/** A date argument as milliseconds, `fallback` when absent; a malformed one is refused. */
function instantOf(value: unknown, fallback: number): number {
  if (value == null || value === '') return fallback;
  const at = Date.parse(String(value));
  if (Number.isNaN(at)) throw badInput('The date range is not valid.');
  return at;
}

function transportStats(_: unknown, args: { startDate?: string; endDate?: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const storage = ctx.services.storage;
  const to = instantOf(args.endDate, Date.now());
  const from = instantOf(args.startDate, to - RANGE_DAYS * DAY_MS);
  const vehicles = liveOf(storage, VEHICLES, schoolId).map((v) => v.data);
  const trips = liveOf(storage, TRIPS, schoolId).map((t) => t.data);
  return transportFigures(vehicles, trips, from, to);
}

function createTransportation(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = fleetKeeper(ctx);
  const { school: _ignored, ...fields } = input;
  const values = changesOf(fields);
  const missing = missingVehicleField(values);
  if (missing) throw badInput(missing);
  return ctx.services.storage.transaction(() => {
    refuseDuplicate(ctx, schoolId, values.registrationNumber, null);
    const saved = saveDocument(ctx.services, {
      collection: VEHICLES,
      schoolId,
      data: { status: 'AVAILABLE', type: 'Transportation', ...values, schoolId, school: { id: schoolId } },
    });
    return vehicleProfile(saved);
  });
}

function updateTransportation(_: unknown, { input }: { input: Data & { id: string } }, ctx: Context) {
  const { schoolId } = fleetKeeper(ctx);
  const { id, ...fields } = input;
  const values = changesOf(fields);
  return ctx.services.storage.transaction(() => {
    const stored = ownVehicle(ctx, schoolId, id);
    refuseDuplicate(ctx, schoolId, values.registrationNumber, stored.id);
    const saved = saveDocument(ctx.services, {
      collection: VEHICLES,
      schoolId,
      id: stored.id,
      data: { ...stored.data, ...values },
    });
    return vehicleProfile(saved);
  });
}

function deleteTransportation(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = fleetKeeper(ctx);
  const storage = ctx.services.storage;
  const stored = ownVehicle(ctx, schoolId, id);
  if (ctx.services.testControls?.faults.vehicleDeleteRefuses)
    return { success: false, message: 'This vehicle cannot be deleted right now.', id: stored.id };
  storage.transaction(() => markDeleted(storage, stored));
  ctx.services.bus.publish({ schoolId, collections: [VEHICLES] });
  return { success: true, message: 'Vehicle removed', id: stored.id };
}

/**
 * A pushed vehicle: the administrator's fields only, checked as the operations check them, with
 * a registration number no other vehicle of the school has; the school is the token's.
 */
const vehiclePushRule: PushRule = {
  schoolFromToken: true,
  validate: ({ identity, operation, data, stored, record, storage }) => {
    if (identity.role !== 'admin') return 'Only the administrator keeps the vehicles.';
    if (operation === 'delete') return null;
    let values: Data;
    try {
      values = vehicleChanges(
        Object.fromEntries(
          Object.entries(data).filter(([field]) => (VEHICLE_WRITABLE as readonly string[]).includes(field)),
        ),
      );
    } catch (err) {
      if (err instanceof RangeError) return err.message;
      throw err;
    }
    const kept: Data = stored ? { ...stored.data } : { status: 'AVAILABLE', type: 'Transportation' };
    const next = { ...kept, ...values };
    const missing = missingVehicleField(next);
    if (missing) return missing;
    const duplicate = duplicatePlateProblem(
      storage,
      identity.schoolId,
      String(next.registrationNumber),
      stored?.id ?? null,
    );
    if (duplicate) return duplicate;
    for (const field of Object.keys(record)) delete record[field];
    Object.assign(record, next, { schoolId: identity.schoolId, school: { id: identity.schoolId } });
    return null;
  },
};

/** A store only the drivers' phones report to. */
const reportedByDrivers = (what: string): PushRule => ({
  validate: () => `${what} are reported by the drivers' app, not changed here.`,
});

/** The fleet's figures and vehicles. */
export function transportModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { transportStats, ...staffDeskResolvers.Query },
      Mutation: {
        createTransportation,
        updateTransportation,
        deleteTransportation,
        ...staffDeskResolvers.Mutation,
      },
    },
    pushRules: {
      transportation: vehiclePushRule,
      vehicle_movements: reportedByDrivers('Vehicle movements'),
      trip_sessions: reportedByDrivers('Trips'),
      // Who is put on which vehicle: a vehicle and a staff member of the school.
      vehicle_assignments: { refs: { vehicle: 'transportation', staff: ['teachers', 'non_teaching_staff'] } },
    },
  };
}
