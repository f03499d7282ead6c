// The analytics report rendered in Node and read back with poppler.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import type { AnalyticsSection } from '@/core/data/analytics/schoolAnalytics';
import { renderReactPdf } from '@/core/ui/documents/reactPdf';
import { analyticsPdf, pdfClean, type AnalyticsPdfProps } from './AnalyticsPdfDocument';

const folder = mkdtempSync(join(tmpdir(), 'analytics-pdf-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

async function render(props: AnalyticsPdfProps) {
  const file = join(folder, `${Math.random()}.pdf`);
  writeFileSync(file, await renderReactPdf(analyticsPdf(props)));
  return {
    text: execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' }),
    info: execFileSync('pdfinfo', [file], { encoding: 'utf8' }),
  };
}

const fees: AnalyticsSection = {
  key: 'finance',
  title: 'Fees and finance',
  note: 'Money in (₦) this term',
  tiles: [
    { label: 'Fees collected', value: '₦1,250', tone: 'green' },
    { label: 'Outstanding', value: '₦ 300', hint: 'JSS 1 · A', tone: 'red' },
    { label: 'Rate', value: '—' },
  ],
  bests: [{ label: 'Best paying class', name: 'JSS 1 A', value: '98%', tone: 'best' }],
  charts: [
    {
      type: 'bar',
      title: 'Collected by week',
      labels: Array.from({ length: 14 }, (_, i) => `Week ${i + 1}`),
      series: [{ label: 'Paid %', data: Array.from({ length: 14 }, (_, i) => i + 0.25) }],
      percent: true,
    },
  ],
  details: {
    payers: {
      title: 'Payers',
      columns: [
        { key: 'name', label: 'Student' },
        { key: 'paid', label: 'Paid', align: 'right' },
      ],
      rows: Array.from({ length: 1000 }, (_, i) => ({ name: `Student ${i + 1}`, paid: i % 3 ? `₦${i}` : null })),
    },
  },
};

describe('AnalyticsPdfDocument', () => {
  it('prints the header, headline, tables cut short with their closing line, and the page footer', async () => {
    const { text, info } = await render({
      schoolName: 'Mirevald College',
      filterLabel: '2024/2025 · First Term',
      headline: [{ label: 'Students', value: '1,204' }],
      sections: [fees],
    });
    expect(info).toMatch(/Title:\s+Analytics - Mirevald College/);
    expect(info).toMatch(/Page size:\s+595\.\d+ x 841\.\d+ pts \(A4\)/);
    const printed = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'long', year: 'numeric' }).format(
      new Date(),
    );
    expect(text).toContain(`School analytics - 2024/2025 - First Term - printed ${printed}`);
    expect(text).toContain('NGN 1,250');
    expect(text).toContain('Money in (NGN) this term');
    expect(text).not.toContain('₦');
    expect(text).toContain('Student 10');
    expect(text).not.toContain('Student 11');
    expect(text).toContain('First 10 of 1,000 rows. The full list is on the Analytics page.');
    expect(text).toContain('Week 12');
    expect(text).not.toContain('Week 13');
    expect(text).toContain('First 12 of 14 rows. The full list is on the Analytics page.');
    expect(text).toContain('11.3%');
    expect(text).toMatch(/QEN analytics\s+Page 1 of \d+/);
  });

  it('names a school without a name "School" and prints an empty report', async () => {
    const { text, info } = await render({ filterLabel: 'All sessions' });
    expect(info).toMatch(/Title:\s+Analytics - School/);
    expect(text).toContain('School analytics - All sessions - printed');
    expect(text).toContain('Page 1 of 1');
  });

  it.each<[unknown, string]>([
    [null, '-'],
    ['', '-'],
    ['(₦)', '(NGN)'],
    ['₦ 1,000', 'NGN 1,000'],
    ['A — B · C', 'A - B - C'],
    [0, '0'],
  ])('cleans %j to %j', (value, text) => {
    expect(pdfClean(value)).toBe(text);
  });
});
