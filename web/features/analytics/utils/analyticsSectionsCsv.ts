/** A whole analytics page as one long spreadsheet: one row per figure, best item or chart point. */
import type { AnalyticsSection } from '@/core/data/analytics/schoolAnalytics';
import { toCsv, type CsvRow } from '@/core/ui/csv/csv';

type CsvSection = Pick<AnalyticsSection, 'title'> & Partial<Pick<AnalyticsSection, 'tiles' | 'bests' | 'charts'>>;

const COLUMNS = ['Section', 'Kind', 'Item', 'Value', 'Note'].map((label) => ({ key: label, label }));

const row = (...cells: unknown[]): CsvRow => Object.fromEntries(COLUMNS.map((c, i) => [c.key, cells[i]]));

export function analyticsSectionsCsv(sections: readonly CsvSection[], filterLabel?: string | null): string {
  const rows: CsvRow[] = [];
  for (const section of sections) {
    for (const tile of section.tiles ?? [])
      rows.push(row(section.title, 'Number', tile.label, tile.figure ?? tile.value, tile.hint ?? ''));
    for (const item of section.bests ?? []) {
      if (!item) continue;
      rows.push(
        row(
          section.title,
          item.tone === 'best' ? 'Best' : 'Needs attention',
          item.label,
          item.name,
          item.figure ?? item.value,
        ),
      );
    }
    for (const chart of section.charts ?? []) {
      if (!chart) continue;
      chart.labels.forEach((label, i) => {
        for (const series of chart.series)
          rows.push(row(section.title, chart.title, label, series.data[i] ?? 0, series.label));
      });
    }
  }
  rows.push(row('', '', 'Filter', filterLabel ?? '', ''));
  return toCsv(COLUMNS, rows);
}
