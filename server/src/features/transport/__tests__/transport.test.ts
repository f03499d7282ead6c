import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const VEHICLE =
  'id name registrationNumber seatingCapacity route status lastInspectionDate odometerReading description';
const Q = {
  stats: `query GetTransportStats($schoolId: ID!, $startDate: String, $endDate: String) {
    transportStats(schoolId: $schoolId, startDate: $startDate, endDate: $endDate) {
      totalVehicles availableVehicles inServiceVehicles underMaintenanceVehicles activeTrips completedTripsInRange
      totalFuelUsedInRange totalDistanceInRange } }`,
  create: `mutation CreateTransportation($input: CreateTransportationInput!) { createTransportation(input: $input) { ${VEHICLE} } }`,
  update: `mutation UpdateTransportation($input: UpdateTransportationInput!) { updateTransportation(input: $input) { ${VEHICLE} } }`,
  remove: `mutation DeleteTransportation($id: ID!) { deleteTransportation(id: $id) { success message } }`,
  updateLog: `mutation UpdateMaintenanceLog($input: UpdateMaintenanceLogInput!) {
    updateMaintenanceLog(input: $input) { id issue status dateReported resolutionNote } }`,
  removeLog: `mutation DeleteMaintenanceLog($id: ID!) { deleteMaintenanceLog(id: $id) { success message id } }`,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;

const DAY_MS = 86_400_000;
const storage = () => h.server.services.storage;
const gql = (query: string, variables: Record<string, unknown>, token = admin.token) => h.gql(query, variables, token);
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 1000 }).items;
const stats = async (variables: Record<string, unknown> = {}) =>
  (await gql(Q.stats, { schoolId, ...variables })).data.transportStats;
const push = (field: string, storeName: string, data: Record<string, unknown>, operation = 'create', id?: string) =>
  gql(pushDoc(field), {
    input: {
      storeName,
      changes: [
        { changeId: `c-${Math.random()}`, operation, data, ...(id ? { id } : { tempId: crypto.randomUUID() }) },
      ],
      auth: { id: admin.id, type: 'admin' },
    },
  });
/** A driver's report through the test control, as the phone app would send it. */
async function driverReport(body: Record<string, unknown>) {
  const res = await fetch(`${h.url}/__test/vehicle-report`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  return { status: res.status, body: (await res.json()) as Record<string, string> };
}
const newVehicle = async (registrationNumber: string) =>
  (await gql(Q.create, { input: { name: `Bus ${registrationNumber}`, registrationNumber, seatingCapacity: 20 } })).data
    .createTransportation;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
});
afterAll(() => h.close());

describe('the fleet figures', () => {
  it('counts the demo fleet: three vehicles, one of each status, this morning’s trip and a month of runs', async () => {
    expect(await stats()).toMatchObject({
      totalVehicles: 3,
      availableVehicles: 1,
      inServiceVehicles: 1,
      underMaintenanceVehicles: 1,
      activeTrips: 1,
      completedTripsInRange: 20,
    });
  });

  it('adds to the 30-day figures only the trips completed in the range, a falling odometer as no distance', async () => {
    const vehicle = await newVehicle('STAT-001');
    const before = await stats();
    const trip = (days: number, extra: Record<string, unknown>) =>
      driverReport({
        vehicleId: vehicle.id,
        trip: { driver: { id: admin.id }, startTime: new Date(Date.now() - days * DAY_MS).toISOString(), ...extra },
      });
    await trip(10, { status: 'COMPLETED', startOdometer: 100, endOdometer: 130.5, fuelUsed: 9 });
    await trip(12, { status: 'COMPLETED', startOdometer: 500, endOdometer: 450, fuelUsed: 2 });
    await trip(13, { status: 'COMPLETED', fuelUsed: 1 });
    await trip(40, { status: 'COMPLETED', startOdometer: 0, endOdometer: 1000, fuelUsed: 50 });
    await trip(0, {});
    const after = await stats();
    expect({
      vehicles: after.totalVehicles - before.totalVehicles,
      available: after.availableVehicles - before.availableVehicles,
      active: after.activeTrips - before.activeTrips,
      completed: after.completedTripsInRange - before.completedTripsInRange,
      fuel: after.totalFuelUsedInRange - before.totalFuelUsedInRange,
      distance: after.totalDistanceInRange - before.totalDistanceInRange,
    }).toEqual({ vehicles: 0, available: 0, active: 1, completed: 3, fuel: 12, distance: 30.5 });
    // A range given by the caller replaces the 30 days.
    const old = await stats({
      startDate: new Date(Date.now() - 41 * DAY_MS).toISOString(),
      endDate: new Date(Date.now() - 39 * DAY_MS).toISOString(),
    });
    expect(old).toMatchObject({ completedTripsInRange: 1, totalDistanceInRange: 1000, totalFuelUsedInRange: 50 });
  });

  it('answers the administrator only', async () => {
    expect(codeOf(await gql(Q.stats, { schoolId }, teacher.token))).toBe('FORBIDDEN');
  });
});

describe('vehicles', () => {
  it('creates a vehicle in the caller’s school with its plate trimmed and upper-cased, changes and removes it', async () => {
    const created = await gql(Q.create, {
      input: {
        school: 'another-school',
        name: ' School Bus 9 ',
        registrationNumber: ' lag-900-xy ',
        seatingCapacity: 30,
        route: ' Yaba - Campus ',
        lastInspectionDate: '2026-01-05T00:00:00.000Z',
        odometerReading: 1200.5,
      },
    });
    expect(created.data.createTransportation).toMatchObject({
      name: 'School Bus 9',
      registrationNumber: 'LAG-900-XY',
      route: 'Yaba - Campus',
      status: 'AVAILABLE',
      odometerReading: 1200.5,
    });
    const id = created.data.createTransportation.id;
    expect(storage().getRecord('transportation', id)!.schoolId).toBe(schoolId);
    const updated = await gql(Q.update, { input: { id, status: 'RETIRED', seatingCapacity: 28 } });
    expect(updated.data.updateTransportation).toMatchObject({
      name: 'School Bus 9',
      status: 'RETIRED',
      seatingCapacity: 28,
    });
    expect((await gql(Q.remove, { id })).data.deleteTransportation).toEqual({
      success: true,
      message: 'Vehicle removed',
    });
    expect(storage().getRecord('transportation', id)!.deleted).toBe(true);
    expect(codeOf(await gql(Q.remove, { id }))).toBe('NOT_FOUND');
  });

  it.each([
    [
      'no seats',
      { name: 'Van', registrationNumber: 'V-1', seatingCapacity: 0 },
      'Enter how many seats the vehicle has.',
    ],
    ['seats missing', { name: 'Van', registrationNumber: 'V-2' }, 'Enter how many seats the vehicle has.'],
    ['a name of spaces', { name: '   ', registrationNumber: 'V-3', seatingCapacity: 4 }, 'Vehicle name is required.'],
    ['an unknown status', { name: 'Van', registrationNumber: 'V-4', seatingCapacity: 4, status: 'LOST' }, /status/],
    [
      'a negative odometer',
      { name: 'Van', registrationNumber: 'V-5', seatingCapacity: 4, odometerReading: -1 },
      /0 or more/,
    ],
  ])('refuses %s, storing nothing', async (_, input, message) => {
    const before = live('transportation').length;
    const answer = await gql(Q.create, { input });
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(answer.errors![0].message).toMatch(message);
    expect(live('transportation')).toHaveLength(before);
  });

  it('refuses a registration number the school already uses, by operation and by push, in any letter case', async () => {
    const first = await newVehicle('DUP-100');
    const other = await newVehicle('DUP-200');
    const taken = 'A vehicle with registration number "DUP-100" already exists.';
    const created = await gql(Q.create, {
      input: { name: 'Copy', registrationNumber: 'dup-100 ', seatingCapacity: 9 },
    });
    expect([codeOf(created), created.errors?.[0].message]).toEqual(['CONFLICT', taken]);
    const renamed = await gql(Q.update, { input: { id: other.id, registrationNumber: 'Dup-100' } });
    expect([codeOf(renamed), renamed.errors?.[0].message]).toEqual(['CONFLICT', taken]);
    // Its own number again is no clash.
    expect((await gql(Q.update, { input: { id: first.id, registrationNumber: 'DUP-100' } })).errors).toBeUndefined();

    const pushed = await push('syncTransportation', 'transportation', {
      name: 'Offline copy',
      registrationNumber: ' dup-100',
      seatingCapacity: 12,
    });
    expect(pushed.data.syncTransportation.conflicts[0]).toMatchObject({ kind: 'REJECTED', reason: taken });
    const fresh = await push('syncTransportation', 'transportation', {
      name: 'Offline bus',
      registrationNumber: ' off-321 ',
      seatingCapacity: 12,
      school: { id: 'another-school' },
    });
    expect(fresh.data.syncTransportation.conflicts).toEqual([]);
    const stored = live('transportation').find((v) => v.data.registrationNumber === 'OFF-321')!;
    expect(stored.data).toMatchObject({ name: 'Offline bus', status: 'AVAILABLE', school: { id: schoolId } });
  });

  it('lets only the administrator change vehicles', async () => {
    const answer = await gql(
      Q.create,
      { input: { name: 'X', registrationNumber: 'T-1', seatingCapacity: 2 } },
      teacher.token,
    );
    expect(codeOf(answer)).toBe('FORBIDDEN');
  });
});

describe('what the drivers report', () => {
  it.each([
    [
      'a movement',
      'syncVehicleMovement',
      'vehicle_movements',
      { event: 'LOCATION_UPDATE', timestamp: new Date().toISOString() },
    ],
    ['a trip', 'syncTripSession', 'trip_sessions', { driver: { id: 'x' }, startTime: new Date().toISOString() }],
  ])('refuses %s pushed by the administrator', async (_, field, store, data) => {
    const vehicle = live('transportation')[0];
    const before = live(store).length;
    const answer = await push(field, store, { ...data, vehicle: { id: vehicle.id } });
    expect(answer.data[field].conflicts[0]).toMatchObject({
      kind: 'REJECTED',
      reason: expect.stringMatching(/drivers' app/),
    });
    expect(live(store)).toHaveLength(before);
  });

  it.each([
    [
      'an unknown vehicle',
      { vehicleId: 'nope', movement: { event: 'X', timestamp: new Date().toISOString() } },
      /Vehicle not found/,
    ],
    ['a movement without a time', (v: string) => ({ vehicleId: v, movement: { event: 'X' } }), /timestamp/],
    [
      'a location without a longitude',
      (v: string) => ({
        vehicleId: v,
        movement: { event: 'X', timestamp: new Date().toISOString(), location: { latitude: 6 } },
      }),
      /longitude/,
    ],
  ])('the test control refuses %s', async (_, body, message) => {
    const vehicle = live('transportation')[0];
    const answer = await driverReport(typeof body === 'function' ? body(vehicle.id) : body);
    expect(answer.status).toBe(400);
    expect(answer.body.error).toMatch(message);
  });
});

describe('maintenance logs', () => {
  const logAbout = (issue: string) => live('maintenance_logs').find((l) => l.data.issue === issue)!;

  it('edits a log, keeping who reported it, and deletes it', async () => {
    const log = logAbout('Feedback whine from the left speaker');
    const answer = await gql(Q.updateLog, {
      input: {
        id: log.id,
        status: 'RESOLVED',
        resolutionNote: ' Cable replaced ',
        dateReported: '2026-03-02T00:00:00Z',
      },
    });
    expect(answer.data.updateMaintenanceLog).toMatchObject({
      status: 'RESOLVED',
      resolutionNote: 'Cable replaced',
      dateReported: '2026-03-02T00:00:00.000Z',
    });
    expect(storage().getRecord('maintenance_logs', log.id)!.data).toMatchObject({
      reportedBy: { id: schoolId, model: 'School' },
      ref: log.data.ref,
    });
    const removed = await gql(Q.removeLog, { id: log.id });
    expect(removed.data.deleteMaintenanceLog).toEqual({
      success: true,
      message: 'Maintenance log deleted',
      id: log.id,
    });
    expect(codeOf(await gql(Q.updateLog, { input: { id: log.id, status: 'PENDING' } }))).toBe('NOT_FOUND');
  });

  it.each([
    ['a blank issue', { issue: '  ' }, 'Describe the issue.'],
    ['an unknown status', { status: 'DONE' }, /status/],
  ])('refuses an edit with %s', async (_, change, message) => {
    const log = logAbout('Two ceiling fans do not turn on');
    const answer = await gql(Q.updateLog, { input: { id: log.id, ...change } });
    expect(answer.errors![0].message).toMatch(message);
    expect(storage().getRecord('maintenance_logs', log.id)!.data.issue).toBe('Two ceiling fans do not turn on');
  });
});

describe('map tiles', () => {
  it('serves one PNG at every tile address and nothing beside', async () => {
    const tile = await fetch(`${h.url}/tiles/14/9345/7890.png`);
    expect([tile.status, tile.headers.get('content-type')]).toEqual([200, 'image/png']);
    expect(
      Buffer.from(await tile.arrayBuffer())
        .subarray(1, 4)
        .toString('ascii'),
    ).toBe('PNG');
    expect((await fetch(`${h.url}/tiles/../../etc/passwd`)).status).toBe(404);
  });
});
