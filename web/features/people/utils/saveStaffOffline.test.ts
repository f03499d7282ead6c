import { describe, expect, it } from 'vitest';
import { staffOfflineRecord } from './saveStaffOffline';

describe('staffOfflineRecord', () => {
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    [
      'undefined fields dropped so the stored value stays',
      { phone: undefined, firstName: 'Ada' },
      { id: 't1', firstName: 'Ada' },
    ],
    ['null and empty text kept', { phone: null, title: '' }, { id: 't1', phone: null, title: '' }],
    ['lists kept whole', { permissions: [] }, { id: 't1', permissions: [] }],
  ])('%s', (_, fields, expected) => {
    expect(staffOfflineRecord('t1', fields)).toEqual(expected);
  });
});
