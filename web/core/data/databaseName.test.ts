import { describe, expect, it } from 'vitest';
import { connectionStringOf, databaseNameFor, InvalidDatabaseNameError, isValidDatabaseName } from './databaseName';

const ID = '65a1f0c2b3d4e5f601234567';

describe('databaseNameFor', () => {
  it.each([
    ['admin', ID, `mirevald-admin-${ID}`],
    ['teacher', ID, `mirevald-teacher-${ID}`],
    ['non-teaching-staff', ID, `mirevald-non-teaching-staff-${ID}`],
    ['admin', ID.toUpperCase(), `mirevald-admin-${ID}`], // hex ids name the same user in either case
  ] as const)('%s with %s gives %s', (role, id, name) => {
    expect(databaseNameFor(role, id)).toBe(name);
  });

  it.each([
    ['a temporary id', 'local_1700000000000'],
    ['a path', '../../../etc/passwd'],
    ['23 digits', ID.slice(1)],
    ['25 digits', `${ID}0`],
    ['a name with a suffix', `${ID}.db`],
    ['an empty text', ''],
    ['a number', 42],
    ['nothing', undefined],
  ])('refuses %s as the user id', (_name, id) => {
    expect(() => databaseNameFor('admin', id)).toThrow(InvalidDatabaseNameError);
  });

  it('refuses an unknown role', () => {
    expect(() => databaseNameFor('parent' as never, ID)).toThrow('Unknown role "parent"');
  });
});

describe('isValidDatabaseName', () => {
  it.each([
    ['mirevald', true],
    [`mirevald-teacher-${ID}`, true],
    [`mirevald-admin-${ID.toUpperCase()}`, false], // the bridge takes lower case only
    [`mirevald-parent-${ID}`, false],
    [`mirevald-admin-${ID}/../x`, false],
    ['mirevald.db', false],
    [null, false],
  ])('%s -> %s', (name, valid) => {
    expect(isValidDatabaseName(name)).toBe(valid);
  });
});

it('builds the connection string from the name', () => {
  expect(connectionStringOf(`mirevald-admin-${ID}`)).toBe(`sqlite:mirevald-admin-${ID}.db`);
});
