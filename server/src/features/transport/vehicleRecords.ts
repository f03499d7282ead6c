/**
 * The vehicle record as the administrator writes it, by operation or by push: which fields are
 * theirs, how each is kept, and the one rule across records (a registration number once per school).
 * Trips, positions and staff assignments come from elsewhere and are not written here.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';

export const VEHICLES = 'transportation';
export const TRIPS = 'trip_sessions';
export const MOVEMENTS = 'vehicle_movements';

export const VEHICLE_STATUSES = ['AVAILABLE', 'IN_SERVICE', 'UNDER_MAINTENANCE', 'RETIRED'] as const;

/** What the administrator sets of a vehicle; the school is the token's. */
export const VEHICLE_WRITABLE = [
  'name',
  'registrationNumber',
  'seatingCapacity',
  'route',
  'status',
  'lastInspectionDate',
  'odometerReading',
  'description',
] as const;

export const SEATS_REQUIRED = 'Enter how many seats the vehicle has.';

type Data = Record<string, unknown>;

const has = (input: Data, field: string) => Object.hasOwn(input, field) && input[field] !== undefined;
const text = (value: unknown) => (value == null ? null : String(value).trim());

/** A registration number as the school keeps it: trimmed, upper case. */
export const plateOf = (value: unknown) => (typeof value === 'string' ? value.trim().toUpperCase() : '');

/**
 * The vehicle fields present in `input`, in the shape the store keeps; fields not sent stay out,
 * so an update changes only those. Throws a RangeError with the user's message on a value that
 * cannot be kept.
 */
export function vehicleChanges(input: Data): Data {
  const out: Data = {};
  if (has(input, 'name')) {
    const name = typeof input.name === 'string' ? input.name.trim() : '';
    if (!name) throw new RangeError('Vehicle name is required.');
    out.name = name;
  }
  if (has(input, 'registrationNumber')) {
    const plate = plateOf(input.registrationNumber);
    if (!plate) throw new RangeError('Registration number is required.');
    out.registrationNumber = plate;
  }
  if (has(input, 'seatingCapacity')) {
    const seats = input.seatingCapacity;
    if (typeof seats !== 'number' || !Number.isInteger(seats) || seats < 1) throw new RangeError(SEATS_REQUIRED);
    out.seatingCapacity = seats;
  }
  if (has(input, 'status')) {
    if (!(VEHICLE_STATUSES as readonly string[]).includes(String(input.status)))
      throw new RangeError(`Unknown vehicle status "${String(input.status).slice(0, 40)}".`);
    out.status = input.status;
  }
  for (const field of ['route', 'description'] as const) if (has(input, field)) out[field] = text(input[field]);
  if (has(input, 'lastInspectionDate')) {
    const value = input.lastInspectionDate;
    if (value === null || value === '') out.lastInspectionDate = null;
    else {
      const at = Date.parse(String(value));
      if (Number.isNaN(at)) throw new RangeError('The last inspection is not a valid date.');
      out.lastInspectionDate = new Date(at).toISOString();
    }
  }
  if (has(input, 'odometerReading')) {
    const km = input.odometerReading;
    if (km === null || km === '') out.odometerReading = null;
    else if (typeof km !== 'number' || !Number.isFinite(km) || km < 0)
      throw new RangeError('The odometer reading must be a number, 0 or more.');
    else out.odometerReading = km;
  }
  return out;
}

/** What a new vehicle must carry besides its optional fields, or why it cannot be kept. */
export function missingVehicleField(record: Data): string | null {
  if (typeof record.name !== 'string' || !record.name) return 'Vehicle name is required.';
  if (typeof record.registrationNumber !== 'string' || !record.registrationNumber)
    return 'Registration number is required.';
  if (typeof record.seatingCapacity !== 'number') return SEATS_REQUIRED;
  return null;
}

/** Why the registration number cannot be used for this vehicle of the school (another has it), or null. */
export function duplicatePlateProblem(storage: Storage, schoolId: string, plate: string, selfId: string | null) {
  const taken = storage
    .listLive({ collection: VEHICLES, schoolId, where: [], offset: 0, limit: 100_000 })
    .items.some((other) => other.id !== selfId && plateOf(other.data.registrationNumber) === plate);
  return taken ? `A vehicle with registration number "${plate}" already exists.` : null;
}

const numberOrNull = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : null);

/** The vehicle as `createTransportation` and `updateTransportation` answer it. */
export function vehicleProfile(record: StoredRecord) {
  const d = record.data;
  return {
    id: record.id,
    name: d.name ?? null,
    description: d.description ?? null,
    registrationNumber: d.registrationNumber ?? null,
    seatingCapacity: numberOrNull(d.seatingCapacity),
    route: d.route ?? null,
    status: d.status ?? 'AVAILABLE',
    lastInspectionDate: d.lastInspectionDate ?? null,
    odometerReading: numberOrNull(d.odometerReading),
  };
}

export interface TransportFigures {
  totalVehicles: number;
  availableVehicles: number;
  inServiceVehicles: number;
  underMaintenanceVehicles: number;
  activeTrips: number;
  completedTripsInRange: number;
  totalFuelUsedInRange: number;
  totalDistanceInRange: number;
}

/**
 * The fleet's figures: vehicles by status and trips under way now; trips completed with a start
 * time in [from, to), with the fuel they used and the distance their odometer readings give (a
 * reading that went down counts as none).
 */
export function transportFigures(vehicles: readonly Data[], trips: readonly Data[], from: number, to: number) {
  const withStatus = (status: string) => vehicles.filter((v) => (v.status ?? 'AVAILABLE') === status).length;
  const inRange = trips.filter((trip) => {
    const at = Date.parse(String(trip.startTime ?? ''));
    return trip.status === 'COMPLETED' && at >= from && at < to;
  });
  const sum = (values: number[]) => values.reduce((total, value) => total + value, 0);
  const figures: TransportFigures = {
    totalVehicles: vehicles.length,
    availableVehicles: withStatus('AVAILABLE'),
    inServiceVehicles: withStatus('IN_SERVICE'),
    underMaintenanceVehicles: withStatus('UNDER_MAINTENANCE'),
    activeTrips: trips.filter((trip) => trip.status === 'IN_PROGRESS').length,
    completedTripsInRange: inRange.length,
    totalFuelUsedInRange: sum(inRange.map((trip) => numberOrNull(trip.fuelUsed) ?? 0)),
    totalDistanceInRange: sum(
      inRange.map((trip) => {
        const start = numberOrNull(trip.startOdometer);
        const end = numberOrNull(trip.endOdometer);
        return start === null || end === null ? 0 : Math.max(end - start, 0);
      }),
    ),
  };
  return figures;
}
