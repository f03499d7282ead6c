import { describe, expect, it } from 'vitest';
import {
  NAME_AND_PLATE_REQUIRED,
  SEATS_REQUIRED,
  fleetFigures,
  fleetMarkers,
  matchesVehicleSearch,
  movementsOf,
  parseMovementLocation,
  statusText,
  unplacedNote,
  vehicleCardNotes,
  vehicleFormValues,
  vehicleFromForm,
  vehicleLine,
  vehicleTrail,
  type VehicleRow,
} from './transportRules';

const HERE = { latitude: 6.6018, longitude: 3.3515, description: 'School gate' };

describe('where a movement puts a vehicle', () => {
  it.each([
    ['an object', HERE, HERE],
    ['JSON text', JSON.stringify(HERE), HERE],
    [
      'coordinates as text',
      { latitude: '6.5', longitude: '3.25' },
      { latitude: 6.5, longitude: 3.25, description: '' },
    ],
    ['a latitude without a longitude', { latitude: 6.5 }, null],
    ['malformed JSON text', '{"latitude": 6.5,', null],
    ['a coordinate that is not a number', { latitude: 'north', longitude: 3 }, null],
    ['an empty coordinate', { latitude: '', longitude: 3 }, null],
    ['nothing', null, null],
  ])('%s', (_, location, expected) => {
    expect(parseMovementLocation(location)).toEqual(expected);
  });
});

const bus = (overrides: Partial<VehicleRow> = {}): VehicleRow => ({
  id: 'bus-1',
  name: 'School Bus 1',
  registrationNumber: 'LAG-234-KJA',
  route: 'Lekki - School Campus',
  status: 'AVAILABLE',
  ...overrides,
});

describe('the dashboard figures', () => {
  const fleet = [
    bus({ status: 'IN_SERVICE', currentTrip: { id: 't1' } }),
    bus({ id: 'bus-2', status: 'AVAILABLE' }),
    bus({ id: 'bus-3', status: 'UNDER_MAINTENANCE' }),
    bus({ id: 'bus-4', status: 'RETIRED' }),
  ];

  it.each([
    [
      'counted locally',
      undefined,
      { total: 4, available: 1, inService: 1, maintenance: 1, activeTrips: 1, distance: null },
    ],
    [
      'from the stand-in, missing figures as 0',
      { totalVehicles: 9, availableVehicles: 5, activeTrips: 2, totalDistanceInRange: 1234.4 },
      { total: 9, available: 5, inService: 0, maintenance: 0, activeTrips: 2, distance: 1234.4 },
    ],
    [
      'from the stand-in without a distance',
      { totalVehicles: 1, totalDistanceInRange: null },
      { total: 1, available: 0, inService: 0, maintenance: 0, activeTrips: 0, distance: null },
    ],
  ])('%s', (_, stats, expected) => {
    expect(fleetFigures(fleet, stats)).toEqual(expected);
  });
});

describe('the fleet list', () => {
  it.each([
    ['UNDER_MAINTENANCE', 'Under maintenance'],
    ['IN_SERVICE', 'In service'],
    ['AVAILABLE', 'Available'],
    [null, 'Unknown'],
  ])('names the status %s "%s"', (status, text) => {
    expect(statusText(status)).toBe(text);
  });

  it.each([
    ['part of a plate in another case', 'lag-234', true],
    ['the route', 'lekki', true],
    ['surrounding spaces', '  bus 1 ', true],
    ['something else', 'ikeja', false],
  ])('a search for %s', (_, search, found) => {
    expect(matchesVehicleSearch(bus(), search)).toBe(found);
  });

  it.each([
    [
      'a driver and a route',
      bus({ activeDriver: { firstName: 'Sunday', lastName: 'Akpan' } }),
      'LAG-234-KJA · Lekki - School Campus · Driver: Sunday Akpan',
    ],
    ['neither', bus({ route: '' }), 'LAG-234-KJA · No driver assigned'],
  ])('the card line with %s', (_, vehicle, line) => {
    expect(vehicleLine(vehicle)).toBe(line);
  });

  it.each([
    [
      'a trip and a described position',
      bus({ currentTrip: { id: 't' }, lastKnownLocation: HERE }),
      ['Trip in progress', 'School gate'],
    ],
    [
      'a position without description',
      bus({ lastKnownLocation: { latitude: 6.60184, longitude: 3.35 } }),
      ['6.602, 3.350'],
    ],
    ['no report and no trip', bus({ openMaintenanceCount: 2 }), ['Idle', 'Needs attention']],
    // A report without coordinates or description still counts as located: nothing to say, but not idle.
    ['a report without a position', bus({ lastKnownLocation: { latitude: null, event: 'PARKED' } }), []],
  ])('the card notes with %s', (_, vehicle, notes) => {
    expect(vehicleCardNotes(vehicle)).toEqual(notes);
  });

  it('puts on the map only the vehicles with a position, and counts the others', () => {
    const { markers, unplaced } = fleetMarkers([
      bus({
        currentTrip: { id: 't' },
        activeDriver: { firstName: 'Sunday', lastName: 'Akpan' },
        lastKnownLocation: { ...HERE, timestamp: '2026-03-04T07:10:00Z' },
      }),
      bus({ id: 'bus-2', name: '', lastKnownLocation: JSON.parse(JSON.stringify(HERE)) }),
      bus({ id: 'bus-3', lastKnownLocation: { latitude: 6.6 } }),
      bus({ id: 'bus-4' }),
    ]);
    expect(markers).toEqual([
      {
        id: 'bus-1',
        label: 'School Bus 1',
        sublabel: 'Driver: Sunday Akpan',
        position: HERE,
        moving: true,
        timestamp: '2026-03-04T07:10:00Z',
      },
      { id: 'bus-2', label: 'LAG-234-KJA', sublabel: 'LAG-234-KJA', position: HERE, moving: false, timestamp: null },
    ]);
    expect(unplaced).toBe(2);
    expect([unplacedNote(1), unplacedNote(2)]).toEqual([
      '1 vehicle not shown (no GPS position reported yet).',
      '2 vehicles not shown (no GPS position reported yet).',
    ]);
  });
});

describe('the vehicle page’s trail', () => {
  // Local times, as the trail keeps this computer's calendar day.
  const at = (day: number, hour: number, minute = 0) => new Date(2026, 2, day, hour, minute).toISOString();
  const point = (n: number) => ({ latitude: 6.6 + n / 1000, longitude: 3.35, description: `P${n}` });
  const report = (id: string, when: string, n: number | null) => ({
    id,
    event: 'LOCATION_UPDATE',
    timestamp: when,
    location: n === null ? { description: 'No fix' } : JSON.stringify(point(n)),
  });
  const movements = movementsOf([
    report('m5', at(4, 7, 20), 5),
    report('m4', at(4, 7, 0), 4),
    // As the local table reads it: the time under its column's name.
    { ...report('m0', at(4, 6, 50), 0), timestamp: undefined, timestampVal: at(4, 6, 50) },
    report('mx', at(4, 7, 30), null),
    report('m3', at(3, 16, 0), 3),
    report('m2', at(3, 15, 0), 2),
  ]);

  it.each([
    ['a trip since 07:00 keeps the positions from 07:00', at(4, 7), [4, 5]],
    ['a parked vehicle keeps the last report’s day', null, [0, 4, 5]],
    ['a trip begun after the last report keeps the report alone', at(4, 9), [5]],
  ])('%s', (_, tripStart, expected) => {
    const { last, trail } = vehicleTrail(movements, tripStart);
    expect(last?.id).toBe('m5');
    expect(trail).toEqual(expected.map(point));
  });

  it('lists a movement without coordinates with its own description, and draws nothing without positions', () => {
    expect(movements.find((m) => m.id === 'mx')).toMatchObject({ position: null, description: 'No fix' });
    expect(
      vehicleTrail(
        movements.filter((m) => m.id === 'mx'),
        null,
      ),
    ).toEqual({ last: null, trail: [] });
  });
});

describe('the vehicle form', () => {
  const values = {
    ...vehicleFormValues(null),
    name: ' School Bus 4 ',
    registrationNumber: '  lag-555-xy ',
    seats: '30',
  };

  it('keeps the name trimmed, the plate trimmed in upper case, a blank route as empty text', () => {
    expect(vehicleFromForm({ ...values, route: '  ', lastInspection: '2026-02-01', odometer: '1200.5' })).toEqual({
      vehicle: {
        name: 'School Bus 4',
        registrationNumber: 'LAG-555-XY',
        seatingCapacity: 30,
        route: '',
        status: 'AVAILABLE',
        lastInspectionDate: '2026-02-01T00:00:00.000Z',
        odometerReading: 1200.5,
        description: '',
      },
    });
  });

  it.each([
    ['a name of spaces', { name: '   ' }, NAME_AND_PLATE_REQUIRED],
    ['no registration', { registrationNumber: '' }, NAME_AND_PLATE_REQUIRED],
    ['seats of 0', { seats: '0' }, SEATS_REQUIRED],
    ['blank seats', { seats: ' ' }, SEATS_REQUIRED],
    ['seats that are not a number', { seats: 'many' }, SEATS_REQUIRED],
  ])('refuses %s', (_, change, problem) => {
    expect(vehicleFromForm({ ...values, ...change })).toEqual({ problem });
  });

  it('starts an edit from the stored vehicle', () => {
    expect(
      vehicleFormValues({
        name: 'Bus',
        registrationNumber: 'A-1',
        seatingCapacity: 12,
        status: '',
        lastInspectionDate: '2026-01-05T00:00:00.000Z',
        odometerReading: 0,
      }),
    ).toMatchObject({ seats: '12', status: 'AVAILABLE', lastInspection: '2026-01-05', odometer: '0', route: '' });
  });
});
