import { describe, expect, it } from 'vitest';
import type { AnalyticsChart } from '@/core/data/analytics/schoolAnalytics';
import {
  chartHeight,
  chartOptions,
  doughnutSlices,
  isHorizontal,
  OTHER_COLOUR,
  sliceShare,
  tooltipLine,
} from './chartOptions';

const labels = (n: number) => Array.from({ length: n }, (_, i) => `L${i + 1}`);
const chart = (
  type: AnalyticsChart['type'],
  n: number,
  series = 1,
  extra: Partial<AnalyticsChart> = {},
): AnalyticsChart => ({
  type,
  title: 'Chart',
  labels: labels(n),
  series: Array.from({ length: series }, (_, s) => ({ label: `S${s + 1}`, data: labels(n).map((_, i) => i + 1) })),
  ...extra,
});

describe('doughnut slices', () => {
  it('cuts ten slices to the seven largest and a grey "Other" holding the rest', () => {
    const slices = doughnutSlices(chart('doughnut', 10));
    expect(slices.map((s) => s.label)).toEqual(['L10', 'L9', 'L8', 'L7', 'L6', 'L5', 'L4', 'Other']);
    expect(slices.at(-1)).toEqual({ label: 'Other', value: 1 + 2 + 3, colour: OTHER_COLOUR });
  });

  it('keeps eight slices as they are, missing values as 0, and shares only of a whole above 0', () => {
    const slices = doughnutSlices({ ...chart('doughnut', 8), series: [{ label: 'S', data: [3, 1] }] });
    expect(slices.map((s) => [s.label, s.value])).toEqual(labels(8).map((l, i) => [l, [3, 1][i] ?? 0]));
    expect(sliceShare(slices[0], slices)).toBe(' (75%)');
    const empty = doughnutSlices({ ...chart('doughnut', 2), series: [] });
    expect(sliceShare(empty[0], empty)).toBe('');
  });
});

describe('chart size and direction', () => {
  it.each<[string, AnalyticsChart, boolean, number]>([
    ['9 labels, 2 series', chart('bar', 9, 2), true, 280.8],
    ['9 labels, 1 series', chart('bar', 9, 1), true, 234],
    ['8 labels stay upright', chart('bar', 8, 3), false, 240],
    ['a line of 20 labels', chart('line', 20, 1), false, 240],
    ['a doughnut', chart('doughnut', 12), false, 240],
  ])('%s', (_, c, horizontal, height) => {
    expect(isHorizontal(c)).toBe(horizontal);
    expect(chartHeight(c)).toBeCloseTo(height, 5);
  });
});

describe('chart options', () => {
  it('stops a percent chart at 100, labels its ticks and tooltips with "%", and shows a legend only for two series', () => {
    const c = chart('line', 3, 2, { percent: true });
    const options = chartOptions(c) as ReturnType<typeof chartOptions> & {
      scales: { y: { max?: number; ticks: { callback: (v: number) => string } } };
      plugins: { legend: { display: boolean } };
    };
    expect(options.scales.y.max).toBe(100);
    expect(options.scales.y.ticks.callback(87.46)).toBe('87.5%');
    expect(options.plugins.legend.display).toBe(true);
    expect(
      (chartOptions(chart('bar', 3, 1)) as { plugins: { legend: { display: boolean } } }).plugins.legend.display,
    ).toBe(false);
    expect(tooltipLine(c, { dataset: { label: 'Present %' }, raw: 1234.56 })).toBe(' Present %: 1,234.6%');
    expect(tooltipLine(chart('doughnut', 2), { dataset: { label: 'Count' }, label: 'Boys', raw: 12 })).toBe(
      ' Boys: 12',
    );
  });

  it('puts the bars of a long list on their side without skipping labels', () => {
    const options = chartOptions(chart('bar', 12, 1)) as {
      indexAxis: string;
      scales: { y: { ticks: { autoSkip: boolean } } };
    };
    expect(options.indexAxis).toBe('y');
    expect(options.scales.y.ticks.autoSkip).toBe(false);
  });
});
