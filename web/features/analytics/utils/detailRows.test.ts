import { describe, expect, it } from 'vitest';
import { moneyFigure } from '@/core/data/analytics/analyticsFormat';
import { ShownFigure } from '@/core/format/shownFigure';
import { countLine, nextSort, searchRows, sortRows, sortValue, type DetailSort } from './detailRows';

const columns = [
  { key: 'name', label: 'Name' },
  { key: 'class', label: 'Class' },
  { key: 'owed', label: 'Owed', align: 'right' as const },
];
const rows = [
  { name: 'bola Ade', class: 'JSS 1 A', owed: moneyFigure(900) },
  { name: 'Ada Obi', class: 'SS 2 B', owed: moneyFigure(1200) },
  { name: 'Chidi Jss', class: 'SS 1 A', owed: '—' },
  { name: 'Dayo', class: 'JSS 3 B', owed: 50 },
];

describe('detail rows', () => {
  it('orders money by amount, ₦1,200 before ₦900 descending, and names ignoring case', () => {
    const money = sortRows(rows.slice(0, 2), { key: 'owed', direction: 'desc' }).map((r) => String(r.owed));
    expect(money).toEqual(['₦1,200', '₦900']);
    expect(sortRows(rows, { key: 'name', direction: 'asc' }).map((r) => r.name)).toEqual([
      'Ada Obi',
      'bola Ade',
      'Chidi Jss',
      'Dayo',
    ]);
  });

  it.each<[unknown, number | string]>([
    [12, 12],
    [moneyFigure(1200), 1200],
    // The number beside the text decides, whatever the text says.
    [new ShownFigure('₦1.2m', 1_200_000), 1_200_000],
    // An amount's text alone is text: amounts come with their number, which is what sorts.
    ['₦1,200', '₦1,200'],
    ['₦ 900', '₦ 900'],
    ['₦', '₦'],
    ['87.5%', 87.5],
    [' 1 000 ', 1000],
    ['—', '—'],
    ['', ''],
    ['JSS 1', 'jss 1'],
    [null, ''],
  ])('sorts %j as %j', (value, expected) => {
    expect(sortValue(value)).toEqual(expected);
  });

  it('goes descending, then ascending, then unsorted; another column starts descending again', () => {
    let sort: DetailSort | null = null;
    const seen: Array<DetailSort | null> = [];
    for (const key of ['owed', 'owed', 'owed', 'owed', 'name']) seen.push((sort = nextSort(sort, key)));
    expect(seen).toEqual([
      { key: 'owed', direction: 'desc' },
      { key: 'owed', direction: 'asc' },
      null,
      { key: 'owed', direction: 'desc' },
      { key: 'name', direction: 'desc' },
    ]);
  });

  it('finds "jss" in a class or a name, trimmed and in any case', () => {
    expect(searchRows(rows, columns, '  JsS ').map((r) => r.name)).toEqual(['bola Ade', 'Chidi Jss', 'Dayo']);
    expect(searchRows(rows, columns, '')).toHaveLength(4);
    expect(searchRows(rows, columns, '1,200').map((r) => r.name)).toEqual(['Ada Obi']);
  });

  it.each([
    [4, 4, '4 rows'],
    [3, 4, '3 of 4 rows'],
    [10, 1000, '10 of 1,000 rows'],
  ])('counts %i of %i as "%s"', (shown, total, text) => {
    expect(countLine(shown, total)).toBe(text);
  });
});
