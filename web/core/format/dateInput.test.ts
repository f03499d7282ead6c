import { describe, expect, it } from 'vitest';
import { toDateInputValue, todayDateValue, toNoonUtc } from './dateInput';
import { formatWholePercent } from './percent';

describe('date box values', () => {
  it.each([
    ['2025-03-05T12:00:00.000Z', '2025-03-05'],
    // Late in the evening west of Greenwich is already the next UTC day: the box shows the UTC day.
    ['2025-03-05T23:30:00.000-02:00', '2025-03-06'],
    // The server may send a time as millisecond digits.
    ['1741176000000', '2025-03-05'],
    ['', ''],
    [null, ''],
    ['not a date', ''],
    // Digits past what a date can hold read as no date, rather than throwing.
    ['99999999999999999999', ''],
  ])('toDateInputValue(%j) is %j', (value, day) => {
    expect(toDateInputValue(value)).toBe(day);
  });

  it.each([
    ['2025-03-05', '2025-03-05T12:00:00.000Z'],
    ['', null],
    [null, null],
  ])('toNoonUtc(%j) is %j', (day, time) => {
    expect(toNoonUtc(day)).toBe(time);
  });

  it('gives today as the UTC day', () => {
    expect(todayDateValue(new Date('2025-12-31T23:59:00.000Z'))).toBe('2025-12-31');
  });
});

describe('whole percentages', () => {
  it.each([
    [66.6, '67%'],
    [0, '0%'],
    [49.5, '50%'],
    [null, '—'],
    [undefined, '—'],
    [Number.NaN, '—'],
  ])('formatWholePercent(%j) is %j', (value, text) => {
    expect(formatWholePercent(value)).toBe(text);
  });
});
