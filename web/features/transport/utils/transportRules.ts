/**
 * The fleet's rules: where a movement says a vehicle was, the dashboard's figures, search, map
 * markers and card lines, the vehicle page's trail, and the vehicle form's checks.
 */
import { humanizeEnum } from '@/core/ui/compact/kitHelpers';

export const VEHICLE_STATUSES = ['AVAILABLE', 'IN_SERVICE', 'UNDER_MAINTENANCE', 'RETIRED'] as const;

/** A chip's colour, as the compact kit's badges take it. */
export type Tone = 'ok' | 'teal' | 'warn' | 'bad' | 'muted';

export const VEHICLE_STATUS_TONES: Record<string, Tone> = {
  AVAILABLE: 'ok',
  IN_SERVICE: 'teal',
  UNDER_MAINTENANCE: 'warn',
  RETIRED: 'bad',
};

/** The staff desk's badges: a retired vehicle is only set aside there. */
export const DESK_VEHICLE_TONES: Record<string, Tone> = {
  AVAILABLE: 'ok',
  IN_SERVICE: 'ok',
  UNDER_MAINTENANCE: 'warn',
  RETIRED: 'muted',
};

export const VEHICLE_ROLES = ['DRIVER', 'CONDUCTOR', 'ATTENDANT', 'SUPERVISOR'] as const;

export const TRIP_STATUS_TONES: Record<string, Tone> = { IN_PROGRESS: 'warn', COMPLETED: 'ok', CANCELLED: 'bad' };

export interface Position {
  latitude: number;
  longitude: number;
  description: string;
}

export interface PersonRef {
  id?: string;
  staffId?: string;
  firstName?: string | null;
  lastName?: string | null;
  role?: string | null;
}

export interface VehicleRow {
  id: string;
  name?: string | null;
  registrationNumber?: string | null;
  seatingCapacity?: number | null;
  route?: string | null;
  status?: string | null;
  lastInspectionDate?: string | null;
  odometerReading?: number | null;
  activeDriver?: PersonRef | null;
  activeAssignments?: PersonRef[] | null;
  lastKnownLocation?: (Record<string, unknown> & { event?: string | null; timestamp?: string | null }) | null;
  currentTrip?: { id?: string; route?: string | null; startTime?: string | null; driverId?: string | null } | null;
  completedTripCount?: number | null;
  openMaintenanceCount?: number | null;
}

export interface TransportStats {
  totalVehicles?: number | null;
  availableVehicles?: number | null;
  inServiceVehicles?: number | null;
  underMaintenanceVehicles?: number | null;
  activeTrips?: number | null;
  totalDistanceInRange?: number | null;
}

const finite = (value: unknown): number | null => {
  if (value === null || value === undefined || value === '') return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
};

/**
 * Where a movement's location puts the vehicle: the location as an object or as JSON text, with
 * both coordinates present and finite; else none.
 */
export function parseMovementLocation(value: unknown): Position | null {
  let location = value;
  if (typeof location === 'string') {
    try {
      location = JSON.parse(location);
    } catch {
      return null;
    }
  }
  if (typeof location !== 'object' || location === null) return null;
  const { latitude, longitude, description } = location as Record<string, unknown>;
  const lat = finite(latitude);
  const lng = finite(longitude);
  if (lat === null || lng === null) return null;
  return { latitude: lat, longitude: lng, description: typeof description === 'string' ? description : '' };
}

/** A person's first and last name. */
export const personName = (person: PersonRef | null | undefined) =>
  `${person?.firstName ?? ''} ${person?.lastName ?? ''}`.trim();

/** A vehicle's name, else its registration number. */
export const vehicleLabel = (vehicle: Pick<VehicleRow, 'name' | 'registrationNumber'>) =>
  vehicle.name || vehicle.registrationNumber || '';

/** A vehicle's status as its chip shows it. */
export const statusText = (status: string | null | undefined) => (status ? humanizeEnum(status) : 'Unknown');

/** The registration, the route when there is one, and the driver (or that there is none). */
export function vehicleLine(vehicle: VehicleRow): string {
  const driver = personName(vehicle.activeDriver);
  return [
    vehicle.registrationNumber ?? '',
    vehicle.route ? ` · ${vehicle.route}` : '',
    driver ? ` · Driver: ${driver}` : ' · No driver assigned',
  ].join('');
}

export interface FleetFigures {
  total: number;
  available: number;
  inService: number;
  maintenance: number;
  activeTrips: number;
  /** Kilometres of the last 30 days; only the server knows them. */
  distance: number | null;
}

/** The dashboard's figures: the server's when it answered, else counted from the vehicles read. */
export function fleetFigures(vehicles: readonly VehicleRow[], stats?: TransportStats | null): FleetFigures {
  if (stats) {
    return {
      total: stats.totalVehicles ?? 0,
      available: stats.availableVehicles ?? 0,
      inService: stats.inServiceVehicles ?? 0,
      maintenance: stats.underMaintenanceVehicles ?? 0,
      activeTrips: stats.activeTrips ?? 0,
      distance: typeof stats.totalDistanceInRange === 'number' ? stats.totalDistanceInRange : null,
    };
  }
  const count = (status: string) => vehicles.filter((v) => v.status === status).length;
  return {
    total: vehicles.length,
    available: count('AVAILABLE'),
    inService: count('IN_SERVICE'),
    maintenance: count('UNDER_MAINTENANCE'),
    activeTrips: vehicles.filter((v) => v.currentTrip).length,
    distance: null,
  };
}

/** Whether the trimmed, lower-cased search is part of the vehicle's name, plate or route. */
export function matchesVehicleSearch(vehicle: VehicleRow, search: string): boolean {
  const needle = search.trim().toLowerCase();
  if (!needle) return true;
  return [vehicle.name, vehicle.registrationNumber, vehicle.route].some((field) =>
    String(field ?? '')
      .toLowerCase()
      .includes(needle),
  );
}

export interface MarkerData {
  id: string;
  label: string;
  sublabel: string;
  position: Position;
  moving: boolean;
  timestamp: string | null;
}

/** The fleet map's markers, one per vehicle whose last report gives a position, and how many have none. */
export function fleetMarkers(vehicles: readonly VehicleRow[]): { markers: MarkerData[]; unplaced: number } {
  const markers: MarkerData[] = [];
  for (const vehicle of vehicles) {
    const position = parseMovementLocation(vehicle.lastKnownLocation);
    if (!position) continue;
    const driver = personName(vehicle.activeDriver);
    markers.push({
      id: vehicle.id,
      label: vehicleLabel(vehicle),
      sublabel: driver ? `Driver: ${driver}` : (vehicle.registrationNumber ?? ''),
      position,
      moving: Boolean(vehicle.currentTrip),
      timestamp: vehicle.lastKnownLocation?.timestamp ?? null,
    });
  }
  return { markers, unplaced: vehicles.length - markers.length };
}

/** The note under the fleet map for vehicles it leaves out. */
export const unplacedNote = (count: number) =>
  `${count} ${count === 1 ? 'vehicle' : 'vehicles'} not shown (no GPS position reported yet).`;

/** What a vehicle card says at its side: the trip, where it was last seen or that it is idle, and trouble. */
export function vehicleCardNotes(vehicle: VehicleRow): string[] {
  const notes: string[] = [];
  if (vehicle.currentTrip) notes.push('Trip in progress');
  const last = vehicle.lastKnownLocation;
  if (last) {
    const position = parseMovementLocation(last);
    const description = typeof last.description === 'string' ? last.description : '';
    const where = description || (position ? `${position.latitude.toFixed(3)}, ${position.longitude.toFixed(3)}` : '');
    if (where) notes.push(where);
  } else if (!vehicle.currentTrip) {
    notes.push('Idle');
  }
  if ((vehicle.openMaintenanceCount ?? 0) > 0) notes.push('Needs attention');
  return notes;
}

export interface MovementRow {
  id: string;
  event?: string | null;
  timestamp?: string | null;
  /** The time as the local table's column names it, when read without the store's renaming. */
  timestampVal?: string | null;
  location?: unknown;
}

export interface Movement {
  id: string;
  event: string;
  timestamp: string;
  position: Position | null;
  description: string;
}

/** Movements as the vehicle page uses them. */
export function movementsOf(rows: readonly MovementRow[]): Movement[] {
  return rows.map((row) => {
    const position = parseMovementLocation(row.location);
    let own = '';
    const location = typeof row.location === 'string' ? safeJson(row.location) : row.location;
    if (location && typeof location === 'object') {
      const text = (location as Record<string, unknown>).description;
      if (typeof text === 'string') own = text;
    }
    return {
      id: row.id,
      event: row.event ?? '',
      timestamp: row.timestamp ?? row.timestampVal ?? '',
      position,
      description: position?.description || own,
    };
  });
}

function safeJson(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

const timeOf = (movement: Movement) => Date.parse(movement.timestamp);

const localDay = (ms: number) => {
  const d = new Date(ms);
  return `${d.getFullYear()}-${d.getMonth()}-${d.getDate()}`;
};

/**
 * The vehicle's last report and the trail to draw: the positions since the current trip began,
 * else those of the last report's day (this computer's calendar), else the last report alone;
 * oldest first.
 */
export function vehicleTrail(
  movements: readonly Movement[],
  tripStart: string | null | undefined,
): { last: Movement | null; trail: Position[] } {
  const positioned = movements
    .filter((m) => m.position && Number.isFinite(timeOf(m)))
    .sort((a, b) => timeOf(a) - timeOf(b));
  const last = positioned.at(-1) ?? null;
  if (!last) return { last: null, trail: [] };
  const since = tripStart ? Date.parse(tripStart) : NaN;
  const day = localDay(timeOf(last));
  let kept = Number.isFinite(since)
    ? positioned.filter((m) => timeOf(m) >= since)
    : positioned.filter((m) => localDay(timeOf(m)) === day);
  if (kept.length === 0) kept = [last];
  return { last, trail: kept.map((m) => m.position!) };
}

/** Two-digit day, short month, two-digit hour and minute. */
export function reportTime(value: string | null | undefined): string {
  const at = value ? new Date(value) : null;
  if (!at || Number.isNaN(at.getTime())) return '';
  return at.toLocaleString('en-GB', { day: '2-digit', month: 'short', hour: '2-digit', minute: '2-digit' });
}

/** Two-digit day, short month, numeric year. */
export function calendarDate(value: string | null | undefined): string {
  const at = value ? new Date(value) : null;
  if (!at || Number.isNaN(at.getTime())) return '';
  return at.toLocaleDateString('en-GB', { day: '2-digit', month: 'short', year: 'numeric' });
}

export interface VehicleFormValues {
  name: string;
  registrationNumber: string;
  seats: string;
  status: string;
  route: string;
  odometer: string;
  lastInspection: string;
  description: string;
}

export interface VehicleInput {
  name: string;
  registrationNumber: string;
  seatingCapacity: number;
  route: string;
  status: string;
  lastInspectionDate: string | null;
  odometerReading: number | null;
  description: string;
}

export const NAME_AND_PLATE_REQUIRED = "Enter the vehicle's name and registration number.";
export const SEATS_REQUIRED = 'Enter how many seats the vehicle has.';

/** The vehicle the form describes, or the message of the first thing to put right. */
export function vehicleFromForm(values: VehicleFormValues): { vehicle: VehicleInput } | { problem: string } {
  const name = values.name.trim();
  const registrationNumber = values.registrationNumber.trim().toUpperCase();
  if (!name || !registrationNumber) return { problem: NAME_AND_PLATE_REQUIRED };
  const seats = values.seats.trim() === '' ? NaN : Number(values.seats);
  if (!Number.isFinite(seats) || seats < 1) return { problem: SEATS_REQUIRED };
  const odometer = values.odometer.trim() === '' ? null : Number(values.odometer);
  return {
    vehicle: {
      name,
      registrationNumber,
      seatingCapacity: seats,
      route: values.route.trim(),
      status: values.status || 'AVAILABLE',
      lastInspectionDate: values.lastInspection ? `${values.lastInspection}T00:00:00.000Z` : null,
      odometerReading: odometer !== null && Number.isFinite(odometer) ? odometer : null,
      description: values.description.trim(),
    },
  };
}

/** The form's starting values for a stored vehicle, or a new one. */
export function vehicleFormValues(
  vehicle: (Partial<VehicleRow> & { description?: string | null }) | null,
): VehicleFormValues {
  return {
    name: vehicle?.name ?? '',
    registrationNumber: vehicle?.registrationNumber ?? '',
    seats: vehicle?.seatingCapacity != null ? String(vehicle.seatingCapacity) : '',
    status: vehicle?.status || 'AVAILABLE',
    route: vehicle?.route ?? '',
    odometer: vehicle?.odometerReading != null ? String(vehicle.odometerReading) : '',
    lastInspection: (vehicle?.lastInspectionDate ?? '').slice(0, 10),
    description: vehicle?.description ?? '',
  };
}
