import { describe, expect, it } from 'vitest';
import {
  equipmentCountText,
  equipmentPage,
  initialUnits,
  mergeEquipment,
  newEquipmentInput,
  openIssuesText,
  parseQuantity,
  profileChanges,
  quantityBadge,
  quickEquipmentRecord,
  unitChanges,
  usedText,
  EMPTY_EQUIPMENT_FORM,
} from './equipmentRules';
import { isPendingSync } from './facilityRules';

const rows = (n: number) =>
  Array.from({ length: n }, (_, i) => ({ id: `e${i + 1}`, name: `Item ${i + 1}`, isDirty: 0 }));

describe('the list', () => {
  it.each([
    [0, 0, false],
    [15, 15, false],
    [16, 15, true],
  ])('a read of %i rows shows %i and says more exist: %s', (read, shown, more) => {
    const page = equipmentPage(rows(read));
    expect(page.items).toHaveLength(shown);
    expect(page.hasMore).toBe(more);
  });

  it.each([
    ['a dirty row without a mark', { isDirty: 1 }, 'pending', true],
    ['a clean row without a mark', { isDirty: 0 }, 'synced', false],
    ['a clean row already marked pending', { isDirty: 0, syncStatus: 'pending' }, 'pending', true],
  ])('marks %s', (_, fields, status, pending) => {
    const [item] = equipmentPage([{ id: 'x', ...fields }]).items;
    expect(item.syncStatus).toBe(status);
    expect(isPendingSync(item)).toBe(pending);
  });

  it.each([
    [{ quantity: 3 }, 'Qty: 3', true],
    [{ quantity: 0 }, 'Out of stock', false],
    [{}, 'Out of stock', false],
    // A quick-created item with the quantity field left blank.
    [
      quickEquipmentRecord(
        { name: ' Rope ', type: '', quantity: ' ', description: '', isGrouped: false },
        'q',
        new Date(),
      ),
      'Out of stock',
      false,
    ],
  ])('badges %j as %s', (item, text, active) => {
    expect(quantityBadge(item)).toEqual({ text, active });
  });

  it.each([
    [0, '0 items'],
    [1, '1 item'],
    [2, '2 items'],
  ])('counts %i as "%s"', (n, text) => expect(equipmentCountText(n)).toBe(text));
});

describe('the forms', () => {
  it.each([
    ['', 1, 1, undefined],
    ['4', 1, 4, undefined],
    ['0', 1, 0, undefined],
    ['-2', 1, 1, 'Quantity must be a whole number, 0 or more.'],
    ['2.5', 0, 0, 'Quantity must be a whole number, 0 or more.'],
  ])('reads the quantity "%s" (blank %i) as %i', (text, blank, value, error) => {
    expect(parseQuantity(text, blank)).toEqual(error ? { value, error } : { value });
  });

  it('sends a new item with its name trimmed, empty texts and no images left out, quantity 1 when blank', () => {
    const form = { ...EMPTY_EQUIPMENT_FORM, name: '  Globe ', quantity: '' };
    expect(newEquipmentInput(form, 'school-1', [])).toEqual({
      school: 'school-1',
      name: 'Globe',
      quantity: 1,
      isGrouped: false,
    });
    expect(newEquipmentInput({ ...form, type: 'Geography' }, undefined, ['/img/a.png'])).toMatchObject({
      type: 'Geography',
      images: ['/img/a.png'],
    });
    expect(profileChanges({ ...form, quantity: ' ' })).toEqual({ name: '  Globe ', isGrouped: false });
  });

  it('makes units of the rows with a label only, in order', () => {
    const units = initialUnits(
      [
        { key: 'a', label: ' Projector A ', serialNumber: '' },
        { key: 'b', label: '   ', serialNumber: '' },
        { key: 'c', label: '', serialNumber: 'SN-9' },
        { key: 'd', label: 'Projector B', serialNumber: ' SN-2 ' },
      ],
      'eq-1',
    );
    expect(units).toEqual([
      { parent: 'eq-1', label: 'Projector A', status: 'AVAILABLE', isAvailable: true },
      { parent: 'eq-1', label: 'Projector B', serialNumber: 'SN-2', status: 'AVAILABLE', isAvailable: true },
    ]);
  });

  it.each([
    ['IN_USE', false],
    ['AVAILABLE', true],
    ['UNDER_MAINTENANCE', false],
  ])('a unit set to %s is available: %s, and a cleared location is not sent', (status, available) => {
    const changes = unitChanges({ status, condition: 'GOOD', location: '  ', serialNumber: '', image: '' });
    expect(changes).toEqual({ status, condition: 'GOOD', isAvailable: available });
  });
});

describe('the detail', () => {
  const serverUnits = [
    { id: 'u1', status: 'AVAILABLE', isAvailable: true },
    { id: 'u2', status: 'IN_USE', isAvailable: false },
    { id: 'u3', status: 'UNDER_MAINTENANCE', isAvailable: false },
  ];

  it('takes the server’s fields where present, else the local ones', () => {
    const merged = mergeEquipment(
      { id: 'e', name: 'Old name', type: 'Electronics', quantity: 2, images: ['/a.png'], units: [], totalUnits: 0 },
      { id: 'e', name: 'Projector', type: null, quantity: 3, school: { id: 's', name: 'Demo' }, units: serverUnits },
    )!;
    expect(merged).toMatchObject({ name: 'Projector', type: 'Electronics', quantity: 3, images: ['/a.png'] });
    expect(merged.school).toEqual({ id: 's', name: 'Demo' });
  });

  it.each([
    [
      'local units win with their figures',
      { id: 'e', units: [{ id: 'l1' }], totalUnits: 1, availableUnits: 1, inUseUnits: 0, underMaintenanceUnits: 0 },
      { id: 'e', units: serverUnits },
      { units: [{ id: 'l1' }], totalUnits: 1, availableUnits: 1, inUseUnits: 0, underMaintenanceUnits: 0 },
    ],
    [
      'no local units: the server’s, counted',
      { id: 'e', units: [], totalUnits: 0, availableUnits: null, inUseUnits: null, underMaintenanceUnits: null },
      { id: 'e', units: serverUnits },
      { units: serverUnits, totalUnits: 0, availableUnits: 1, inUseUnits: 1, underMaintenanceUnits: 1 },
    ],
    [
      'only the server’s copy',
      null,
      { id: 'e', units: serverUnits },
      { units: serverUnits, totalUnits: 3, availableUnits: 1, inUseUnits: 1, underMaintenanceUnits: 1 },
    ],
    [
      'offline without units: figures blank',
      { id: 'e', units: [], totalUnits: 0, availableUnits: null },
      null,
      { units: [], totalUnits: 0, availableUnits: null, inUseUnits: null, underMaintenanceUnits: null },
    ],
  ])('%s', (_, local, server, expected) => {
    expect(mergeEquipment(local, server)).toMatchObject(expected);
  });

  it('is nothing without either copy', () => expect(mergeEquipment(null, null)).toBeNull());

  it.each([
    [usedText(1), 'Used 1 time'],
    [usedText(2), 'Used 2 times'],
    [usedText(undefined), 'Used 0 times'],
    [openIssuesText(1), '1 open maintenance issue'],
    [openIssuesText(2), '2 open maintenance issues'],
  ])('reads "%s"', (text, expected) => expect(text).toBe(expected));
});
