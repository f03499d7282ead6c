/** The record an analytics section loader returns, and its constructors. */
import { ShownFigure } from '@/core/format/shownFigure';
import { enumLabel, toNumber } from './analyticsFormat';

export type TileTone = 'green' | 'amber' | 'red';

export interface AnalyticsTile {
  label: string;
  value: string;
  /** The number `value` shows, where it shows an amount: what a spreadsheet gets. */
  figure?: number;
  hint?: string;
  tone?: TileTone;
  detail?: string;
  to?: string;
}

export interface AnalyticsBest {
  label: string;
  name: string;
  value: string;
  /** The number `value` shows, where it shows an amount: what a spreadsheet gets. */
  figure?: number;
  tone: 'best' | 'worst';
  neutral?: boolean;
  to?: string;
}

export interface AnalyticsChart {
  type: 'bar' | 'line' | 'doughnut';
  title: string;
  labels: string[];
  series: Array<{ label: string; data: number[] }>;
  percent?: boolean;
}

export interface DetailColumn {
  key: string;
  label: string;
  align?: 'right';
}

export type DetailRow = Record<string, unknown> & { to?: string };

export interface DetailTable {
  title: string;
  columns: DetailColumn[];
  rows: DetailRow[];
}

export interface AnalyticsHeadline {
  students?: number;
  staff?: number;
  attendanceRate?: number;
  average?: number;
  passRate?: number;
  collected?: number;
  outstanding?: number;
  atRisk?: number;
}

export interface AnalyticsSection {
  key: string;
  title: string;
  note?: string;
  route?: string;
  routeLabel?: string;
  tiles: AnalyticsTile[];
  bests?: Array<AnalyticsBest | null | undefined>;
  charts?: Array<AnalyticsChart | null | undefined>;
  details: Record<string, DetailTable>;
  extraLinks?: Array<{ label: string; detail: string }>;
  headline?: AnalyticsHeadline;
}

type Extras<T> = Partial<Omit<T, 'label' | 'value' | 'name' | 'figure'>>;

/** The text a tile or best shows, and the number beside it when it is a figure. */
const shownValue = (value: string | ShownFigure): { value: string; figure?: number } =>
  value instanceof ShownFigure ? { value: value.text, figure: value.value } : { value };

export const tile = (
  label: string,
  value: string | ShownFigure,
  extras: Extras<AnalyticsTile> = {},
): AnalyticsTile => ({
  label,
  ...shownValue(value),
  ...extras,
});

export const best = (
  label: string,
  name: string,
  value: string | ShownFigure,
  extras: Extras<AnalyticsBest> = {},
): AnalyticsBest => ({
  label,
  name,
  ...shownValue(value),
  ...extras,
  tone: 'best',
});

export const worst = (
  label: string,
  name: string,
  value: string | ShownFigure,
  extras: Extras<AnalyticsBest> = {},
): AnalyticsBest => ({ label, name, ...shownValue(value), ...extras, tone: 'worst' });

export const detailTable = (title: string, columns: DetailColumn[], rows: DetailRow[]): DetailTable => ({
  title,
  columns,
  rows,
});

export interface LabelCount {
  label: string;
  count: unknown;
}

/** One series of counts over the items' labels. */
export function countChart(
  type: AnalyticsChart['type'],
  title: string,
  items: readonly LabelCount[],
  seriesLabel = 'Count',
  extras: Partial<Pick<AnalyticsChart, 'percent'>> = {},
): AnalyticsChart {
  return {
    type,
    title,
    labels: items.map((item) => item.label),
    series: [{ label: seriesLabel, data: items.map((item) => toNumber(item.count)) }],
    ...extras,
  };
}

export const labelCounts = (rows: ReadonlyArray<{ label?: string | null; count?: unknown }>) =>
  rows.map((row) => ({ label: enumLabel(row.label), count: toNumber(row.count) }));

type SectionDraft = Omit<AnalyticsSection, 'tiles' | 'details'> & Partial<Pick<AnalyticsSection, 'tiles' | 'details'>>;

/** Fills the lists a screen expects and drops bests without a name and charts without labels. */
export function finishSection(section: SectionDraft): AnalyticsSection {
  return {
    ...section,
    tiles: section.tiles ?? [],
    details: section.details ?? {},
    ...(section.bests ? { bests: section.bests.filter((b): b is AnalyticsBest => !!b && !!b.name) } : {}),
    ...(section.charts
      ? { charts: section.charts.filter((c): c is AnalyticsChart => !!c && c.labels.length > 0) }
      : {}),
  };
}
