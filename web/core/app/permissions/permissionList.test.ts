import { describe, expect, it } from 'vitest';
import { memoryStorage } from '@/testing/memoryStorage';
import {
  effectivePermissions,
  PERMISSION_CACHE_PREFIX,
  readCachedPermissions,
  writeCachedPermissions,
} from './permissionList';

describe('effectivePermissions', () => {
  it.each([
    [
      'the server answer first',
      ['VIEW_REPORTS'],
      ['MANAGE_HEALTH'],
      { effectivePermissions: ['EDIT_RESULTS'] },
      ['VIEW_REPORTS'],
    ],
    ['an empty server answer over everything else', [], ['MANAGE_HEALTH'], { permissions: ['EDIT_RESULTS'] }, []],
    [
      'the cache when the server has not answered',
      undefined,
      ['manage_health'],
      { effectivePermissions: ['EDIT_RESULTS'] },
      ['MANAGE_HEALTH'],
    ],
    [
      'the effective list of the record',
      null,
      null,
      { effectivePermissions: ['edit_results'], permissions: ['X'] },
      ['EDIT_RESULTS'],
    ],
    [
      'the plain list of the record',
      undefined,
      null,
      { effectivePermissions: 'oops', permissions: ['manage_library'] },
      ['MANAGE_LIBRARY'],
    ],
    ['nothing at all', undefined, null, null, []],
  ])('takes %s', (_case, answer, cached, record, expected) => {
    expect(effectivePermissions(answer, cached, record)).toEqual(expected);
  });
});

describe('the permission cache', () => {
  it.each([
    ['not JSON', '{oops'],
    ['not a list', '{"MANAGE_FINANCES":true}'],
    ['a bare text', '"MANAGE_FINANCES"'],
  ])('reads an entry that is %s as none', (_case, text) => {
    const storage = memoryStorage({ [`${PERMISSION_CACHE_PREFIX}t1`]: text });
    expect(readCachedPermissions(storage, 't1')).toBeNull();
  });

  it('keeps one list per user and ignores what is not a list', () => {
    const storage = memoryStorage();
    writeCachedPermissions(storage, 't1', ['MANAGE_FINANCES']);
    writeCachedPermissions(storage, 't2', 'MANAGE_FINANCES');
    writeCachedPermissions(storage, null, ['VIEW_REPORTS']);
    expect(readCachedPermissions(storage, 't1')).toEqual(['MANAGE_FINANCES']);
    expect(readCachedPermissions(storage, 't2')).toBeNull();
    expect(storage.length).toBe(1);
  });

  it('survives a storage that refuses writes', () => {
    const full = {
      ...memoryStorage(),
      setItem: () => {
        throw new Error('QuotaExceededError');
      },
    } as Storage;
    expect(() => writeCachedPermissions(full, 't1', ['X'])).not.toThrow();
  });
});
