import { describe, expect, it } from 'vitest';
import { STORE_DEFINITIONS, checkStoreDefinitions, type StoreDefinition } from './storeDefinitions';

const students: StoreDefinition = { name: 'students', encrypted: ['admin'], json: ['guardians'] };
const payments: StoreDefinition = { name: 'payments' };

describe('store definitions', () => {
  it('the shipped list passes its own checks', () => {
    expect(checkStoreDefinitions(STORE_DEFINITIONS)).toBe(STORE_DEFINITIONS);
  });

  it.each([
    ['a name given twice', [students, { name: 'students' }], 'Store "students" is defined twice'],
    [
      'a borrowed table no store owns',
      [{ name: 'pupil', table: 'pupils' }],
      'Store "pupil": no store owns table "pupils"',
    ],
    [
      'a borrowed table of a view',
      [
        { name: 'v', view: {} },
        { name: 'w', table: 'v' },
      ],
      'Store "w": no store owns table "v"',
    ],
    [
      'a borrowed table with columns of its own',
      [students, { name: 'pupils', table: 'students', json: ['notes'] }],
      'Store "pupils": the columns of "students" belong to that store',
    ],
    [
      'a sealed view',
      [{ name: 'students_view', view: {}, encrypted: ['admin'] }],
      'Store "students_view": a view is neither sealed nor synced',
    ],
    [
      'a synced view',
      [{ name: 'students_view', view: {}, sync: { admin: {} } }],
      'Store "students_view": a view is neither sealed nor synced',
    ],
    [
      'a view laying over a store that is not sealed',
      [payments, { name: 'payments_view', view: { sources: ['payments'] } }],
      'Store "payments_view": source "payments" is not a sealed store with its own table',
    ],
    [
      'a view laying over a store that does not exist',
      [{ name: 'students_view', view: { sources: ['students'] } }],
      'Store "students_view": source "students" is not a sealed store with its own table',
    ],
    [
      "two stores at the same place in a teacher's re-pull",
      [
        { name: 'students', teacherScoped: 1 },
        { name: 'attendance', teacherScoped: 1 },
      ],
      'Stores "students" and "attendance" take the same place in a teacher\'s re-pull',
    ],
  ] as const)('refuses %s', (_case, definitions, message) => {
    expect(() => checkStoreDefinitions(definitions as readonly StoreDefinition[])).toThrow(message);
  });
});
