import { describe, expect, it } from 'vitest';
import { applyMark, boardDateOf, dateFieldValue, groupByTeacher, type BoardRow } from './periodBoard';
import { useTimeZone } from '@/testing/timeZone';

const row = (id: string, teacher: [string, string, string], period: number | null, status = 'SCHEDULED'): BoardRow => ({
  id,
  day: 'MONDAY',
  period,
  status,
  teacher: { id: teacher[0], firstName: teacher[1], lastName: teacher[2] },
});

describe.each(['America/Los_Angeles', 'Pacific/Kiritimati'])('in %s', (zone) => {
  useTimeZone(zone);

  it.each([
    ['2025-03-14', '2025-03-14T00:00:00.000Z'],
    ['2024-02-29', '2024-02-29T00:00:00.000Z'],
    ['', null],
    ['14/03/2025', null],
  ])('the date field %j gives the board date %s and shows it back', (key, iso) => {
    expect(boardDateOf(key)).toBe(iso);
    if (iso) expect(dateFieldValue(iso)).toBe(key);
  });
});

describe('the board', () => {
  it('groups rows by teacher, teachers sharing a first name by last name, rows by period', () => {
    const groups = groupByTeacher([
      row('a2', ['t-ojo', 'Ada', 'Ojo'], 3),
      row('b1', ['t-bello', 'Ada', 'Bello'], 2),
      row('a1', ['t-ojo', 'Ada', 'Ojo'], null),
      row('c1', ['t-chi', 'Chidi', 'Okeke'], 1),
    ]);
    expect(groups.map((g) => [g.teacher?.lastName, g.rows.map((r) => r.id)])).toEqual([
      ['Bello', ['b1']],
      ['Ojo', ['a1', 'a2']],
      ['Okeke', ['c1']],
    ]);
  });

  const rows = [row('r1', ['t', 'Ada', 'Ojo'], 1), row('r2', ['t', 'Ada', 'Ojo'], 2)];
  it.each([
    ['no filter: the answer replaces its row', '', 'ABSENT', ['r1:ABSENT', 'r2:SCHEDULED']],
    ['"Not marked": a marked row leaves', 'SCHEDULED', 'PRESENT', ['r2:SCHEDULED']],
    ['a filter the answer still matches keeps it', 'PRESENT', 'PRESENT', ['r1:PRESENT', 'r2:SCHEDULED']],
  ])('%s', (_name, filter, status, expected) => {
    const next = applyMark(rows, { ...rows[0], status }, filter);
    expect(next.map((r) => `${r.id}:${r.status}`)).toEqual(expected);
  });
});
