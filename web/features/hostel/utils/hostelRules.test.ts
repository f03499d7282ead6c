import { describe, expect, it } from 'vitest';
import { canAllocate, hostelFigures, parseBeds, roomCountText, wardLine, withPhoto } from './hostelRules';

const wards = [
  { id: 'w1', totalRooms: 2, totalCapacity: 10, currentOccupancy: 7 },
  { id: 'w2', totalRooms: 1, totalCapacity: 4, currentOccupancy: 0 },
];

describe('the dashboard figures', () => {
  it.each([
    [
      'the server’s figures when it answered',
      {
        totalWards: 5,
        totalRooms: 9,
        totalCapacity: 40,
        currentOccupancy: 12,
        openMaintenanceCount: 3,
        scheduledDutiesToday: 2,
      },
      { wards: 5, rooms: 9, occupancy: 12, capacity: 40, maintenance: 3, duties: 2 },
    ],
    [
      'the local sums when it did not',
      null,
      { wards: 2, rooms: 3, occupancy: 7, capacity: 14, maintenance: 0, duties: 0 },
    ],
    [
      'a zero from the server kept as zero',
      { totalWards: 0, currentOccupancy: 0 },
      { wards: 0, rooms: 3, occupancy: 0, capacity: 14, maintenance: 0, duties: 0 },
    ],
  ])('%s', (_, stats, figures) => {
    expect(hostelFigures(stats, wards)).toEqual(figures);
  });
});

describe('texts', () => {
  it.each([
    [0, '0 rooms'],
    [1, '1 room'],
    [2, '2 rooms'],
  ])('%i rooms read "%s"', (n, text) => expect(roomCountText(n)).toBe(text));

  it.each([
    [
      { id: 'w', sex: 'FEMALE', totalRooms: 1, warden: { firstName: 'Ada', lastName: 'Obi' } },
      'Female · Warden: Ada Obi · 1 room',
    ],
    [{ id: 'w', sex: 'MALE', totalRooms: 2, warden: null }, 'Male · No warden assigned · 2 rooms'],
  ])('a ward line', (ward, text) => expect(wardLine(ward)).toBe(text));
});

describe('when a bed may be allocated', () => {
  it.each([
    ['an open room with a free bed', { status: 'AVAILABLE', capacity: 4, currentOccupancy: 3 }, true],
    ['an open room at capacity', { status: 'AVAILABLE', capacity: 4, currentOccupancy: 4 }, false],
    ['a full room', { status: 'FULL', capacity: 4, currentOccupancy: 2 }, false],
    ['a room under maintenance', { status: 'UNDER_MAINTENANCE', capacity: 6, currentOccupancy: 0 }, false],
    ['a closed room', { status: 'CLOSED', capacity: 6, currentOccupancy: 0 }, false],
  ])('%s: %s', (_, room, offered) => expect(canAllocate(room)).toBe(offered));

  it.each([
    ['6', 6],
    ['0', 1],
    ['x', 1],
    ['', 1],
    ['-2', 1],
  ])('beds typed as "%s" are sent as %i', (text, beds) => expect(parseBeds(text)).toBe(beds));
});

describe('room photos', () => {
  it.each([
    ['a new address, appended', ['a.png'], 'b.png', ['a.png', 'b.png']],
    ['an address already there, nothing to save', ['a.png', 'b.png'], 'a.png', null],
    ['the first photo', null, 'a.png', ['a.png']],
  ])('%s', (_, images, address, saved) => expect(withPhoto(images, address)).toEqual(saved));
});
