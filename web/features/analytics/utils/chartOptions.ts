/**
 * How a section's chart is drawn: its slices or series, colours, size and Chart.js options, worked
 * out from the chart record alone so the drawing component only hands them over.
 */
import type { AnalyticsChart } from '@/core/data/analytics/schoolAnalytics';

export const CHART_PALETTE = ['#2a78d6', '#eb6834', '#1baf7a', '#eda100', '#e87ba4', '#008300', '#4a3aa7', '#e34948'];
export const OTHER_COLOUR = '#898781';
const INK = '#0f172a';
const MUTED = '#64748b';
const GRID = '#e2e8f0';

/** Slices and series beyond this many are folded (doughnut) or left out (bar and line). */
const MAX_PARTS = 8;
const HORIZONTAL_FROM = 8;

const VALUE = new Intl.NumberFormat('en-NG', { maximumFractionDigits: 1 });
export const chartValue = (value: number, percent?: boolean) => `${VALUE.format(value)}${percent ? '%' : ''}`;

export interface Slice {
  label: string;
  value: number;
  colour: string;
}

/**
 * A doughnut's slices: the labels with the first series' values; more than eight become the seven
 * largest and one grey "Other" holding the rest.
 */
export function doughnutSlices(chart: AnalyticsChart): Slice[] {
  const data = chart.series[0]?.data ?? [];
  const slices = chart.labels.map((label, i) => ({ label, value: Number(data[i]) || 0 }));
  if (slices.length <= MAX_PARTS) return slices.map((s, i) => ({ ...s, colour: CHART_PALETTE[i] }));
  const sorted = [...slices].sort((a, b) => b.value - a.value);
  const kept = sorted.slice(0, MAX_PARTS - 1).map((s, i) => ({ ...s, colour: CHART_PALETTE[i] }));
  const rest = sorted.slice(MAX_PARTS - 1).reduce((sum, s) => sum + s.value, 0);
  return [...kept, { label: 'Other', value: rest, colour: OTHER_COLOUR }];
}

/** Each slice's share of the whole, rounded to a whole percent; none when the whole is 0. */
export function sliceShare(slice: Slice, slices: readonly Slice[]): string {
  const total = slices.reduce((sum, s) => sum + s.value, 0);
  return total > 0 ? ` (${Math.round((100 * slice.value) / total)}%)` : '';
}

export const isHorizontal = (chart: AnalyticsChart) => chart.type === 'bar' && chart.labels.length > HORIZONTAL_FROM;

/** Pixels: a horizontal bar chart grows with its labels and series, never below 220; others 240. */
export function chartHeight(chart: AnalyticsChart): number {
  if (!isHorizontal(chart)) return 240;
  const series = Math.min(chart.series.length, MAX_PARTS);
  return Math.max(220, 26 * chart.labels.length * Math.max(1, 0.6 * series));
}

const TOOLTIP = {
  backgroundColor: '#ffffff',
  borderColor: GRID,
  borderWidth: 1,
  padding: 10,
  titleColor: INK,
  bodyColor: INK,
};

/** The data Chart.js draws: slices for a doughnut, at most eight coloured series otherwise. */
export function chartData(chart: AnalyticsChart) {
  if (chart.type === 'doughnut') {
    const slices = doughnutSlices(chart);
    return {
      labels: slices.map((s) => s.label),
      datasets: [
        {
          label: chart.series[0]?.label ?? '',
          data: slices.map((s) => s.value),
          backgroundColor: slices.map((s) => s.colour),
          borderColor: '#ffffff',
        },
      ],
    };
  }
  const line = chart.type === 'line';
  return {
    labels: chart.labels,
    datasets: chart.series.slice(0, MAX_PARTS).map((series, i) => ({
      label: series.label,
      data: chart.labels.map((_, j) => Number(series.data[j]) || 0),
      backgroundColor: CHART_PALETTE[i],
      borderColor: CHART_PALETTE[i],
      borderWidth: line ? 2 : 0,
      borderRadius: line ? 0 : 4,
      maxBarThickness: 26,
      pointRadius: 4,
      pointHoverRadius: 6,
      pointBorderColor: '#ffffff',
      pointBorderWidth: 2,
      tension: 0.25,
    })),
  };
}

interface TooltipItem {
  dataset: { label?: string };
  label?: string;
  raw: unknown;
}

/** " <series or slice>: <value>" in en-NG, with "%" for a percent chart. */
export function tooltipLine(chart: AnalyticsChart, item: TooltipItem): string {
  const name = chart.type === 'doughnut' ? item.label : item.dataset.label;
  return ` ${name ?? ''}: ${chartValue(Number(item.raw) || 0, chart.percent)}`;
}

/** The Chart.js options of a section chart. */
export function chartOptions(chart: AnalyticsChart) {
  const tooltip = { ...TOOLTIP, callbacks: { label: (item: TooltipItem) => tooltipLine(chart, item) } };
  if (chart.type === 'doughnut') {
    return {
      responsive: true,
      maintainAspectRatio: false,
      cutout: '62%',
      plugins: { legend: { display: false }, tooltip },
    };
  }
  const horizontal = isHorizontal(chart);
  const valueAxis = {
    beginAtZero: true,
    ...(chart.percent ? { max: 100 } : {}),
    grid: { color: GRID },
    border: { color: GRID },
    ticks: { color: MUTED, callback: (value: number | string) => chartValue(Number(value), chart.percent) },
  };
  const categoryAxis = {
    grid: { display: false },
    border: { color: GRID },
    ticks: { color: MUTED, autoSkip: !horizontal },
  };
  const series = Math.min(chart.series.length, MAX_PARTS);
  return {
    responsive: true,
    maintainAspectRatio: false,
    indexAxis: horizontal ? ('y' as const) : ('x' as const),
    interaction: { mode: 'index' as const, intersect: false },
    scales: horizontal ? { x: valueAxis, y: categoryAxis } : { x: categoryAxis, y: valueAxis },
    plugins: {
      legend: {
        display: series > 1,
        position: 'bottom' as const,
        labels: { color: MUTED, boxWidth: 12, boxHeight: 12 },
      },
      tooltip,
    },
  };
}
