import { describe, expect, it } from 'vitest';
import { ageFromBirthDate } from './age';

const on = (iso: string) => new Date(`${iso}T12:00:00.000Z`);

describe('ageFromBirthDate', () => {
  it.each<[string, unknown, string, number]>([
    ['before the birthday month', '2010-06-15', '2026-05-31', 15],
    ['in the birthday month, before the day', '2010-06-15', '2026-06-01', 15],
    ['on the birthday', '2010-06-15', '2026-06-15', 16],
    ['after the birthday month', '2010-06-15', '2026-07-01', 16],
    ['a date-time birth date read in UTC', '2010-06-15T23:30:00.000Z', '2026-06-15', 16],
    ['29 February, the day before 1 March', '2012-02-29', '2026-02-28', 13],
    ['29 February, counted from 1 March', '2012-02-29', '2026-03-01', 14],
    ['29 February in a leap year', '2012-02-29', '2028-02-29', 16],
    ['a Date', new Date(Date.UTC(2010, 5, 15)), '2026-06-15', 16],
  ])('%s', (_case, born, today, expected) => {
    expect(ageFromBirthDate(born as string, on(today))).toBe(expected);
  });

  it.each<[string, unknown]>([
    ['unparseable text', 'not a date'],
    ['empty text', ''],
    ['null', null],
    ['undefined', undefined],
    ['an invalid Date', new Date(NaN)],
  ])('gives not-a-number for %s', (_case, born) => {
    expect(ageFromBirthDate(born as string, on('2026-06-01'))).toBeNaN();
  });
});
