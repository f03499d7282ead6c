import { describe, expect, it } from 'vitest';
import { buildLedgerFilter, NO_FILTER } from './ledgerFilter';

describe('buildLedgerFilter', () => {
  it('has a key only for a field that is set; blank search sends none', () => {
    expect(buildLedgerFilter({ ...NO_FILTER, search: '   ' })).toEqual({});
    expect(buildLedgerFilter({ ...NO_FILTER, group: 'scores', search: " O'Brien ", afterPublished: true })).toEqual({
      group: 'scores',
      search: "O'Brien",
      flag: 'AFTER_REPORT_PUBLISHED',
    });
  });

  it('starts "From" at local midnight and ends "To" at the last second of its local day', () => {
    const filter = buildLedgerFilter({ ...NO_FILTER, from: '2031-03-04', to: '2031-03-04' });
    expect(filter.from).toBe(new Date(2031, 2, 4, 0, 0, 0).toISOString());
    expect(filter.to).toBe(new Date(2031, 2, 4, 23, 59, 59).toISOString());
    expect(buildLedgerFilter({ ...NO_FILTER, from: 'not a date' })).toEqual({});
  });
});
