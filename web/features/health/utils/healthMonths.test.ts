import { describe, expect, it } from 'vitest';
import { monthFromParams, nextMonth, previousMonth } from './healthMonths';

const NOW = new Date(2026, 4, 15); // May 2026

describe('the month in the address', () => {
  it.each([
    ['a past month', 'year=2025&month=3', { year: 2025, month: 3 }],
    ['the current month', 'year=2026&month=5', { year: 2026, month: 5 }],
    ['month 13', 'year=2025&month=13', null],
    ['month 0', 'year=2025&month=0', null],
    ['a year before 2000', 'year=1999&month=6', null],
    ['a future month', 'year=2026&month=6', null],
    ['a month that is not a whole number', 'year=2025&month=3.5', null],
    ['words', 'year=2025&month=march', null],
    ['only the year', 'year=2025', null],
  ])('%s', (_case, query, expected) => {
    expect(monthFromParams(new URLSearchParams(query), NOW)).toEqual(expected);
  });
});

describe('stepping months', () => {
  it.each([
    [previousMonth, { year: 2026, month: 1 }, { year: 2025, month: 12 }],
    [previousMonth, { year: 2026, month: 7 }, { year: 2026, month: 6 }],
    [nextMonth, { year: 2025, month: 12 }, { year: 2026, month: 1 }],
  ])('%o from %o', (step, from, to) => {
    expect(step(from)).toEqual(to);
  });
});
