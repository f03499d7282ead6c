import { describe, expect, it } from 'vitest';
import {
  EMPTY_FACILITY_FORM,
  addFeature,
  availabilityBadge,
  facilityCountText,
  filterByName,
  mergeFacility,
  newFacilityInput,
  parseCapacity,
  profileFields,
  statusChange,
  stepWithin,
} from './facilityRules';

describe('the availability badge', () => {
  it.each([
    ['operational and available', { status: 'OPERATIONAL', isAvailable: 1 }, 'Available', true],
    ['operational, available as a flag', { status: 'OPERATIONAL', isAvailable: true }, 'Available', true],
    ['operational and unavailable', { status: 'OPERATIONAL', isAvailable: 0 }, 'Unavailable', false],
    // Only OPERATIONAL reads "Available"; any other status shows as stored, inactive.
    ['available as a status', { status: 'AVAILABLE', isAvailable: 1 }, 'AVAILABLE', false],
    ['under maintenance', { status: 'UNDER_MAINTENANCE', isAvailable: 0 }, 'UNDER_MAINTENANCE', false],
  ])('%s', (_, facility, text, active) => {
    expect(availabilityBadge(facility)).toEqual({ text, active });
  });
});

describe('the count and the search', () => {
  it.each([
    [1, '1 facility'],
    [0, '0 facilities'],
    [5, '5 facilities'],
  ])('%i reads %s', (count, text) => expect(facilityCountText(count)).toBe(text));

  const loaded = [{ name: 'Main Hall' }, { name: 'Science Lab' }, { name: 'Hall of Fame' }];
  it.each([
    ['', ['Main Hall', 'Science Lab', 'Hall of Fame']],
    ['hall', ['Main Hall', 'Hall of Fame']],
    ['  LAB ', ['Science Lab']],
    // Only what is loaded is searched: a facility on a later page is not found.
    ['Sports Field', []],
  ])('"%s" keeps %j', (search, names) => {
    expect(filterByName(loaded, search).map((f) => f.name)).toEqual(names);
  });
});

describe('a status change', () => {
  it.each([
    ['IN_USE', false],
    ['OPERATIONAL', true],
    ['AVAILABLE', true],
    ['UNDER_MAINTENANCE', false],
    ['CLOSE', false],
  ])('%s stores isAvailable %s', (status, isAvailable) => {
    expect(statusChange(status)).toEqual({ status, isAvailable });
  });
});

describe('the capacity and the features a form sends', () => {
  it.each([
    ['blank', '', {}],
    ['spaces', '  ', {}],
    ['zero', '0', { value: 0 }],
    ['a number', ' 45 ', { value: 45 }],
    ['negative', '-3', { error: expect.any(String) }],
    ['a fraction', '2.5', { error: expect.any(String) }],
  ])('%s', (_, text, parsed) => expect(parseCapacity(text)).toEqual(parsed));

  it('sends no capacity for a blank field and 0 for zero, and leaves empty texts out', () => {
    const base = { ...EMPTY_FACILITY_FORM, name: '  Hall B ', description: '  ' };
    expect(newFacilityInput({ ...base, capacity: '' }, 'school-1', [], [])).toEqual({
      school: 'school-1',
      name: 'Hall B',
      status: 'AVAILABLE',
      shared: false,
      isAvailable: true,
    });
    expect(newFacilityInput({ ...base, capacity: '0' }, 'school-1', ['AC'], ['/img/a.png'])).toMatchObject({
      capacity: 0,
      features: ['AC'],
      images: ['/img/a.png'],
    });
    expect(profileFields({ ...base, capacity: '' })).not.toHaveProperty('capacity');
  });

  it.each([
    ['a new feature', ['AC'], ' Projector ', ['AC', 'Projector']],
    ['a blank one', ['AC'], '   ', ['AC']],
    ['one already there', ['AC', 'Projector'], 'Projector ', ['AC', 'Projector']],
  ])('adding %s', (_, list, text, after) => expect(addFeature(list, text)).toEqual(after));
});

describe('the merged facility of the detail page', () => {
  const local = {
    id: 'f1',
    name: 'Main Hall',
    capacity: 400,
    status: 'AVAILABLE',
    groupName: 'Halls',
    images: ['/a.png'],
    upcomingBookings: [{ id: 'e1', title: 'Local' }],
    bookingCount: 7,
    maintenanceLogs: [{ id: 'm1' }],
    openMaintenanceCount: 1,
    _deleted: 0,
    school: { id: 's1', name: 'Local School' },
  };
  const server = {
    id: 'f1',
    name: 'Main Hall (renamed)',
    capacity: null,
    status: 'IN_USE',
    group: null,
    images: ['/b.png', '/c.png'],
    bookings: [{ id: 'e2', title: 'Server' }],
    _deleted: true,
    school: { id: 's1', name: 'Demo School' },
  };

  it('takes the server’s present values, else the local ones', () => {
    const merged = mergeFacility(local, server)!;
    expect(merged).toMatchObject({
      name: 'Main Hall (renamed)',
      // null on the server is not a value: the local one stays.
      capacity: 400,
      status: 'IN_USE',
      group: 'Halls',
      images: ['/b.png', '/c.png'],
      features: [],
      bookings: [{ id: 'e2', title: 'Server' }],
      // The local view's count wins whenever it has one.
      bookingCount: 7,
      maintenanceLogs: [{ id: 'm1' }],
      openMaintenanceCount: 1,
      deleted: true,
      school: { id: 's1', name: 'Demo School' },
    });
  });

  it.each([
    ['only a local copy', local, null, { bookings: local.upcomingBookings, bookingCount: 7, deleted: false }],
    ['only the server’s', null, server, { bookings: server.bookings, bookingCount: 1, openMaintenanceCount: 0 }],
  ])('with %s', (_, l, s, expected) => {
    expect(mergeFacility(l, s)).toMatchObject(expected);
  });

  it('is nothing when neither side knows the facility', () => expect(mergeFacility(null, null)).toBeNull());
});

describe('the image carousel', () => {
  it.each([
    [0, -1, 3, 0],
    [0, 1, 3, 1],
    [2, 1, 3, 2],
    [1, 1, 1, 0],
  ])('from %i a step of %i in %i images lands on %i', (index, step, count, landed) => {
    expect(stepWithin(index, step, count)).toBe(landed);
  });
});
