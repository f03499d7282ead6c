/**
 * What the drivers' phones report to the school server: a position of a vehicle on the road, or a
 * trip started or ended. The phones are outside this system; the demo school's reports are seeded,
 * and the test controls add one the way the phone app would.
 */
import type { Services } from '../../graphql/context.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { MOVEMENTS, TRIPS, VEHICLES } from './vehicleRecords.js';

type Data = Record<string, unknown>;

const isObject = (value: unknown): value is Data =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const finite = (value: unknown) => typeof value === 'number' && Number.isFinite(value);

/**
 * Stores one report `{ vehicleId, movement }` or `{ vehicleId, trip }` for the vehicle's school:
 * a movement needs an event and a timestamp (a location {latitude, longitude, description} may
 * come with it), a trip a driver and a start time; a trip with the id of a stored one changes it.
 * Answers the stored record's id, or why nothing was stored.
 */
export function recordDriverReport(
  services: Pick<Services, 'storage' | 'bus' | 'emitToSchool'>,
  body: unknown,
): { id: string } | { error: string } {
  if (!isObject(body) || typeof body.vehicleId !== 'string') return { error: 'Send { vehicleId, movement | trip }.' };
  const vehicle = services.storage.getRecord(VEHICLES, body.vehicleId);
  if (!vehicle || vehicle.deleted || !vehicle.schoolId) return { error: 'Vehicle not found.' };
  const schoolId = vehicle.schoolId;
  const base = { vehicle: { id: vehicle.id }, school: { id: schoolId } };
  if (isObject(body.movement)) {
    const { event, timestamp, location, driver } = body.movement;
    if (typeof event !== 'string' || !event || Number.isNaN(Date.parse(String(timestamp))))
      return { error: 'A movement needs an event and a timestamp.' };
    if (location !== undefined && !(isObject(location) && finite(location.latitude) && finite(location.longitude)))
      return { error: 'A location needs a latitude and a longitude.' };
    const saved = saveDocument(services, {
      collection: MOVEMENTS,
      schoolId,
      data: { ...base, event, timestamp, location: location ?? null, driver: driver ?? null, source: 'mobile_app' },
    });
    return { id: saved.id };
  }
  if (isObject(body.trip)) {
    const { id, ...trip } = body.trip;
    const stored = typeof id === 'string' ? services.storage.getRecord(TRIPS, id) : null;
    const data: Data = { status: 'IN_PROGRESS', ...(stored?.data ?? {}), ...trip, ...base };
    if (!data.driver || Number.isNaN(Date.parse(String(data.startTime))))
      return { error: 'A trip needs a driver and a start time.' };
    const saved = saveDocument(services, { collection: TRIPS, schoolId, id: stored?.id, data });
    return { id: saved.id };
  }
  return { error: 'Send a movement or a trip.' };
}
