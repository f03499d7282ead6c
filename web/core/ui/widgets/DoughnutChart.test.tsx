// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { DoughnutChart, drawChartColours } from './DoughnutChart';

afterEach(cleanup);

const centre = (container: HTMLElement) => [...container.querySelectorAll('svg text')].map((t) => t.textContent);

describe('DoughnutChart', () => {
  const items = [
    { name: 'Present', value: 12 },
    { name: 'Late', value: 3 },
    { name: 'Absent', value: 5 },
  ];

  it.each([
    ['no total: the sum', undefined, undefined, ['Total:', '20']],
    ['a total of 0: still the sum', undefined, 0, ['Total:', '20']],
    ['a total given: that total', 'Students', 30, ['Students:', '30']],
  ])('centre with %s', (_case, label, total, expected) => {
    const { container } = render(<DoughnutChart data={items} label={label} total={total} />);
    expect(centre(container)).toEqual(expected);
  });

  it('draws one segment per item and lists each under the ring in its colour', () => {
    const { container } = render(<DoughnutChart data={items} className="mine" />);
    expect(container.firstElementChild!.classList.contains('mine')).toBe(true);
    const rows = screen.getAllByRole('listitem');
    expect(rows.map((row) => row.textContent)).toEqual(['Present - 12', 'Late - 3', 'Absent - 5']);
    const sectors = [...container.querySelectorAll('.recharts-pie-sector path')].map((p) => p.getAttribute('fill'));
    const swatches = rows.map((row) => (row.firstElementChild as HTMLElement).style.background);
    expect(sectors).toHaveLength(3);
    expect(sectors.every((colour) => /^#[0-9a-f]{6}$/.test(colour!))).toBe(true);
    expect(swatches.map((s) => s !== '')).toEqual([true, true, true]);
  });

  it('with no items shows an empty ring, "Total:" and 0', () => {
    const { container } = render(<DoughnutChart data={[]} />);
    expect(centre(container)).toEqual(['Total:', '0']);
    expect(screen.queryAllByRole('listitem')).toEqual([]);
  });
});

describe('drawChartColours', () => {
  const drawing =
    (...colours: string[]) =>
    () =>
      colours.shift()!;

  it.each([
    ['distinct draws kept', drawing('#000001', '#000002'), ['#000001', '#000002']],
    ['a taken colour drawn once more', drawing('#000001', '#000001', '#000003'), ['#000001', '#000003']],
    ['the third draw kept unchecked', drawing('#000001', '#000001', '#000001', '#000001'), ['#000001', '#000001']],
  ])('%s', (_case, draw, expected) => {
    expect(drawChartColours(2, draw)).toEqual(expected);
  });

  it('draws six lower-case hexadecimal digits by default', () => {
    expect(drawChartColours(20).every((colour) => /^#[0-9a-f]{6}$/.test(colour))).toBe(true);
  });
});
