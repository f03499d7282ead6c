import { describe, expect, it } from 'vitest';
import {
  filterRows,
  itemDirectory,
  itemEntries,
  itemOptions,
  logDialogProblem,
  logDialogStart,
  maintenanceCounts,
  maintenanceRows,
  reportedText,
  sentDateReported,
  type MaintenanceLog,
} from './maintenanceRules';

const entries = itemEntries({
  facilities: [
    { id: 'f1', name: 'Science Lab' },
    { id: 'f2', name: '' },
  ],
  equipment: [{ id: 'e1', name: 'Projector' }],
  units: [
    { id: 'u1', label: 'Projector B', parentId: 'e1' },
    { id: 'u2', label: '', serialNumber: 'SN-9', parentId: 'gone' },
    { id: 'u3', parentId: 'e1' },
  ],
  vehicles: [
    { id: 'v1', name: 'School Bus 1', registrationNumber: 'LAG-1' },
    { id: 'v2', name: '', registrationNumber: '' },
  ],
  rooms: [{ id: 'r1', roomNumber: 'B4', ward: { id: 'w1', name: 'Unity House' } }],
});
const directory = itemDirectory(entries);

const log = (id: string, model: string, itemId: string, extra: Partial<MaintenanceLog> = {}): MaintenanceLog => ({
  id,
  ref: { id: itemId, model },
  issue: `Issue ${id}`,
  status: 'PENDING',
  ...extra,
});

describe('what a log is about', () => {
  it.each([
    ['a facility', log('1', 'Facility', 'f1'), 'Science Lab', '/admin/assets/facilities/f1', 'Facility'],
    [
      'a facility without a name',
      log('2', 'Facility', 'f2'),
      'Unnamed facility',
      '/admin/assets/facilities/f2',
      'Facility',
    ],
    [
      'a unit with its parent',
      log('3', 'EquipmentUnit', 'u1'),
      'Projector · Projector B',
      '/admin/assets/equipment/e1',
      'Equipment',
    ],
    ['a unit without its parent', log('4', 'EquipmentUnit', 'u2'), 'SN-9', null, 'Equipment'],
    [
      'a unit without label or serial',
      log('5', 'EquipmentUnit', 'u3'),
      'Projector · Unit',
      '/admin/assets/equipment/e1',
      'Equipment',
    ],
    ['a whole equipment item', log('6', 'Equipment', 'e1'), 'Projector', '/admin/assets/equipment/e1', 'Equipment'],
    ['a vehicle', log('7', 'Transportation', 'v1'), 'School Bus 1 · LAG-1', '/admin/assets/transport/v1', 'Vehicle'],
    [
      'a vehicle without name or plate',
      log('8', 'Transportation', 'v2'),
      'Vehicle',
      '/admin/assets/transport/v2',
      'Vehicle',
    ],
    ['a hostel room', log('9', 'Room', 'r1'), 'Unity House · Room B4', '/admin/assets/hostel', 'Hostel room'],
    ['a removed item', log('10', 'Facility', 'deleted'), 'Removed item', null, 'Facility'],
    ['an unknown kind', log('11', 'Locker', 'l1'), 'Removed item', null, 'Asset'],
    [
      'an item named by its columns',
      { id: '12', itemType: 'Facility', itemId: 'f1' },
      'Science Lab',
      '/admin/assets/facilities/f1',
      'Facility',
    ],
    [
      'a reference whose id is an object',
      log('13', 'Facility', { id: 'f1' } as never),
      'Science Lab',
      '/admin/assets/facilities/f1',
      'Facility',
    ],
  ])('%s', (_, entry, itemName, link, typeLabel) => {
    expect(maintenanceRows([entry], directory)[0]).toMatchObject({ itemName, link, typeLabel });
  });

  it('offers the four kinds of a new log, each by name', () => {
    const options = itemOptions(entries);
    expect(Object.keys(options)).toEqual(['Facility', 'EquipmentUnit', 'Transportation', 'Room']);
    expect(options.EquipmentUnit.map((o) => o.name)).toEqual(['Projector · Projector B', 'Projector · Unit', 'SN-9']);
  });
});

describe('the list’s counts and filters', () => {
  const rows = maintenanceRows(
    [
      log('a', 'Facility', 'f1', { issue: 'Leaking roof', status: 'IN_PROGRESS' }),
      log('b', 'EquipmentUnit', 'u1', { issue: 'Lamp flickers', status: null }),
      log('c', 'Equipment', 'e1', { issue: 'Speaker hum', status: 'RESOLVED', resolutionNote: 'Cable replaced' }),
      log('d', 'Transportation', 'v1', { issue: 'Gearbox', status: 'PENDING' }),
    ],
    directory,
  );

  it('counts a log without a status as pending', () => {
    expect(maintenanceCounts(rows)).toEqual({ ALL: 4, PENDING: 2, IN_PROGRESS: 1, RESOLVED: 1 });
  });

  it.each([
    ['all', { status: 'ALL', type: '', search: '' }, ['a', 'b', 'c', 'd']],
    ['pending', { status: 'PENDING', type: '', search: '' }, ['b', 'd']],
    ['the type Equipment: units and whole items', { status: 'ALL', type: 'Equipment', search: '' }, ['b', 'c']],
    ['the resolution note', { status: 'ALL', type: '', search: 'CABLE' }, ['c']],
    ['the item name', { status: 'ALL', type: '', search: 'bus 1' }, ['d']],
    ['all three at once', { status: 'PENDING', type: 'Equipment', search: 'lamp' }, ['b']],
    ['nothing matching', { status: 'RESOLVED', type: 'Vehicle', search: '' }, []],
  ] as const)('filters by %s', (_, filters, ids) => {
    expect(filterRows(rows, filters).map((row) => row.log.id)).toEqual(ids);
  });

  it.each([
    ['2026-03-04T09:30:00.000Z', 'Reported 04 Mar 2026'],
    ['not a date', 'Reported on an unknown date'],
    [null, 'Reported on an unknown date'],
  ])('dates %s', (date, text) => {
    expect(reportedText(date)).toBe(text);
  });
});

describe('the log dialog', () => {
  const now = new Date(2026, 2, 4, 10, 15);

  it.each([
    ['today: the moment of saving', '2026-03-04', '2026-03-01', now.toISOString()],
    ['an earlier day: 00:00 UTC', '2026-02-20', '2026-03-04', '2026-02-20T00:00:00.000Z'],
    ['unchanged: not sent', '2026-03-01', '2026-03-01', undefined],
    ['blank: not sent', '', '2026-03-01', undefined],
  ])('sends the date reported %s', (_, date, start, sent) => {
    expect(sentDateReported(date, start, now)).toBe(sent);
  });

  it('starts a new log on a facility today, and an edit of a whole item as an equipment unit', () => {
    expect(logDialogStart(null, now)).toEqual({
      type: 'Facility',
      itemId: '',
      issue: '',
      status: 'PENDING',
      date: '2026-03-04',
      note: '',
    });
    expect(
      logDialogStart(log('x', 'Equipment', 'e1', { status: '', dateReported: '2026-01-09T08:00:00Z' }), now),
    ).toEqual({
      type: 'EquipmentUnit',
      itemId: 'e1',
      issue: 'Issue x',
      status: 'PENDING',
      date: '2026-01-09',
      note: '',
    });
  });

  it.each([
    ['no item', { itemId: '', issue: 'Broken' }, 'Choose what the issue is about.'],
    ['a blank issue', { itemId: 'f1', issue: '   ' }, 'Describe the issue.'],
    ['neither', { itemId: '', issue: '' }, 'Choose what the issue is about.'],
    ['both', { itemId: 'f1', issue: 'Broken' }, null],
  ])('checks %s', (_, change, problem) => {
    expect(logDialogProblem({ ...logDialogStart(null, now), ...change })).toBe(problem);
  });
});
