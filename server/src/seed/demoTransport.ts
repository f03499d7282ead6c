/**
 * The demo school's fleet: two school buses and a staff shuttle with their drivers and attendants,
 * this morning's trip of the first bus under way with its positions near the school, yesterday's
 * runs of both buses, and completed trips over the last month with fuel and odometer readings. The
 * shuttle is in the workshop and has never reported a position. Also the maintenance issues logged
 * on facilities, vehicles and a whole equipment item (units and a hostel room have their own).
 * Kept small: every administrator's first sync carries it.
 */
import { DAY_MS } from '@qen/contract';
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

const MINUTE_MS = 60_000;

/** The school's gate, where the buses end their morning runs. */
const SCHOOL = { latitude: 6.6018, longitude: 3.3515 };
/** Where the first bus's route starts, south-east of the school. */
const ROUTE_START = { latitude: 6.5872, longitude: 3.3689 };

const STOPS = ['Allen Avenue junction', 'Opebi Road', 'Toyin Street', 'Obafemi Awolowo Way', 'School gate'];

export interface DemoTransportPlace {
  schoolId: string;
  today: Date;
  /** The buses' drivers, then the attendants. */
  driverIds: readonly [string, string, string];
  attendantIds: readonly [string, string];
}

/** A point a fraction `f` of the way from the route's start to the school. */
const along = (f: number, description: string) => ({
  latitude: Number((ROUTE_START.latitude + (SCHOOL.latitude - ROUTE_START.latitude) * f).toFixed(5)),
  longitude: Number((ROUTE_START.longitude + (SCHOOL.longitude - ROUTE_START.longitude) * f).toFixed(5)),
  description,
});

/** Seeds the fleet with its staff, trips and positions; answers the vehicles' ids in order. */
export function seedDemoTransport(put: Put, place: DemoTransportPlace): string[] {
  const { schoolId, today, driverIds, attendantIds } = place;
  const school = { id: schoolId };
  const now = today.getTime();
  const midnight = Date.UTC(today.getUTCFullYear(), today.getUTCMonth(), today.getUTCDate());
  const iso = (ms: number) => new Date(ms).toISOString();

  const buses = [
    ['School Bus 1', 'LAG-234-KJA', 33, 'Lekki - School Campus', 'IN_SERVICE', 48_210, 38],
    ['School Bus 2', 'LAG-781-EPE', 29, 'Ikeja GRA - School Campus', 'AVAILABLE', 61_540, 75],
    ['Staff Shuttle', 'KJA-112-AB', 14, 'Staff quarters - School Campus', 'UNDER_MAINTENANCE', 102_330, 160],
  ] as const;
  const ids = buses.map(([name, registrationNumber, seatingCapacity, route, status, odometerReading, inspected]) =>
    put('transportation', {
      school,
      name,
      registrationNumber,
      seatingCapacity,
      route,
      status,
      odometerReading,
      lastInspectionDate: iso(midnight - inspected * DAY_MS),
      description: name === 'Staff Shuttle' ? 'Toyota Hiace, in the workshop for its gearbox.' : 'Yellow school bus.',
      type: 'Transportation',
    }),
  );

  const assign = (vehicle: string, staff: string, role: string, sinceDays: number) =>
    put('vehicle_assignments', {
      school,
      vehicle: { id: vehicle },
      staff: { id: staff },
      role,
      startDate: iso(midnight - sinceDays * DAY_MS),
      status: 'ACTIVE',
    });
  ids.forEach((vehicle, v) => assign(vehicle, driverIds[v], 'DRIVER', 400 - v * 90));
  assign(ids[0], attendantIds[0], 'ATTENDANT', 200);
  assign(ids[1], attendantIds[1], 'ATTENDANT', 120);

  // Completed runs of the last month, every third school day for each bus, mornings and afternoons.
  ids.slice(0, 2).forEach((vehicle, v) => {
    let odometer = buses[v][5] - 12 * 26;
    for (let day = 28; day >= 1; day -= 3) {
      const startMs = midnight - day * DAY_MS + (v === 0 ? 6 * 60 : 14 * 60 + 30) * MINUTE_MS;
      const distance = 24 + ((day * 7 + v * 5) % 9);
      put('trip_sessions', {
        school,
        vehicle: { id: vehicle },
        driver: { id: driverIds[v] },
        route: buses[v][3],
        purpose: v === 0 ? 'Morning pick-up' : 'Afternoon drop-off',
        startTime: iso(startMs),
        endTime: iso(startMs + 70 * MINUTE_MS),
        startOdometer: odometer,
        endOdometer: odometer + distance,
        fuelUsed: Math.round(distance * 0.31 * 10) / 10,
        passengerCount: 18 + ((day + v) % 11),
        status: 'COMPLETED',
        issuesReported: day === 10 && v === 1 ? 'Heavy traffic at the Ikeja roundabout.' : null,
      });
      odometer += distance;
    }
  });

  const report = (vehicle: string, driver: string, at: number, event: string, location: Record<string, unknown>) =>
    put('vehicle_movements', {
      school,
      vehicle: { id: vehicle },
      driver: { id: driver },
      event,
      timestamp: iso(at),
      source: 'mobile_app',
      location,
    });

  // Yesterday: the second bus's afternoon run back to its park; the first bus parked at the school.
  const yesterday = midnight - DAY_MS;
  STOPS.slice()
    .reverse()
    .forEach((stop, s) => {
      const event = s === 0 ? 'TRIP_STARTED' : s === STOPS.length - 1 ? 'TRIP_ENDED' : 'LOCATION_UPDATE';
      report(ids[1], driverIds[1], yesterday + (14 * 60 + 30 + s * 9) * MINUTE_MS, event, {
        ...along(1 - s / (STOPS.length - 1), stop),
        latitude: Number((SCHOOL.latitude + s * 0.004).toFixed(5)),
      });
    });
  report(ids[0], driverIds[0], yesterday + 16 * 60 * MINUTE_MS, 'PARKED', {
    ...SCHOOL,
    description: 'School car park',
  });

  // This morning's pick-up, under way: it set off at 06:30 (earlier in the hour the demo is seeded
  // before then), reporting every eight minutes up to now.
  const startMs = Math.min(midnight + 6.5 * 60 * MINUTE_MS, now - 40 * MINUTE_MS);
  put('trip_sessions', {
    school,
    vehicle: { id: ids[0] },
    driver: { id: driverIds[0] },
    route: buses[0][3],
    purpose: 'Morning pick-up',
    startTime: iso(startMs),
    startOdometer: buses[0][5],
    passengerCount: 21,
    status: 'IN_PROGRESS',
  });
  for (let s = 0; s < STOPS.length - 1 && startMs + s * 8 * MINUTE_MS <= now; s += 1) {
    report(ids[0], driverIds[0], startMs + s * 8 * MINUTE_MS, s === 0 ? 'TRIP_STARTED' : 'LOCATION_UPDATE', {
      ...along(s / (STOPS.length - 1), STOPS[s]),
    });
  }
  return ids;
}

export interface DemoMaintenancePlace {
  schoolId: string;
  today: Date;
  vehicleIds: readonly string[];
}

/**
 * Issues logged on facilities, on the buses and on the PA system as a whole; with those of the
 * equipment units and the hostel room, the maintenance page shows ten.
 */
export function seedDemoMaintenance(storage: Storage, put: Put, { schoolId, today, vehicleIds }: DemoMaintenancePlace) {
  const idOf = (collection: string, name: string) =>
    storage
      .listLive({ collection, schoolId, where: [{ paths: ['$.name'], value: name }], offset: 0, limit: 1 })
      .items.at(0)?.id;
  const log = (
    model: string,
    id: string | undefined,
    issue: string,
    days: number,
    extra: Record<string, unknown> = {},
  ) => {
    if (!id) return;
    put('maintenance_logs', {
      ref: { id, model },
      itemId: id,
      itemType: model,
      issue,
      status: 'PENDING',
      dateReported: new Date(today.getTime() - days * DAY_MS).toISOString(),
      reportedBy: { id: schoolId, model: 'School' },
      school: { id: schoolId },
      ...extra,
    });
  };
  log('Facility', idOf('facilities', 'Music Room'), 'Two ceiling fans do not turn on', 2);
  log('Facility', idOf('facilities', 'Art Studio'), 'Sink drains slowly and smells', 9, { status: 'IN_PROGRESS' });
  log('Facility', idOf('facilities', 'Basketball Court'), 'Broken backboard on the east hoop', 33, {
    status: 'RESOLVED',
    resolutionNote: 'Backboard replaced by the contractor.',
  });
  log('Transportation', vehicleIds[2], 'Gearbox grinds when shifting into third', 5, { status: 'IN_PROGRESS' });
  log('Transportation', vehicleIds[0], 'Rear door seal worn, lets rain in', 21, {
    status: 'RESOLVED',
    resolutionNote: 'Seal replaced at the last service.',
  });
  log('Equipment', idOf('equipment', 'PA System'), 'Feedback whine from the left speaker', 1);
}
