// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { formatPercent, formatReportDate, ReadOnlySection, ReadOnlyStat, ReportStatusBadge } from './ReadOnlyReports';

afterEach(cleanup);

describe('read-only report pieces', () => {
  it.each<[unknown, number | undefined, string]>([
    [66.666, undefined, '67%'],
    [66.666, 1, '66.7%'],
    ['40', 0, '40%'],
    [null, 0, '—'],
    ['', 0, '—'],
    ['n/a', 0, '—'],
  ])('formatPercent(%j, %j) is %s', (value, decimals, text) => {
    expect(formatPercent(value, decimals)).toBe(text);
  });

  it.each<[unknown, boolean]>([
    ['2025-03-14T00:00:00.000Z', true],
    ['', false],
    [null, false],
    ['someday', false],
  ])('formatReportDate(%j) shows a date: %s', (value, shows) => {
    const text = formatReportDate(value);
    expect(text === '—').toBe(!shows);
    if (shows) expect(text).toMatch(/2025/);
  });

  it.each<[string | null, string | undefined, string | null]>([
    ['ON_LEAVE', undefined, 'On Leave'],
    ['LATE', 'Late arrival', 'Late arrival'],
    ['EXCUSED', undefined, 'Excused'],
    ['SOMETHING_NEW', undefined, 'Something New'],
    [null, undefined, null],
  ])('the badge of %s', (value, children, text) => {
    const { container } = render(<ReportStatusBadge value={value}>{children}</ReportStatusBadge>);
    expect(container.textContent || null).toBe(text);
  });

  it('shows a dash for a stat without a value, and a section with its toolbar', () => {
    render(
      <ReadOnlySection title="Attendance" toolbar={<button type="button">Pick</button>}>
        <ReadOnlyStat name="Present" value={null} />
      </ReadOnlySection>,
    );
    expect(screen.getByRole('heading', { name: 'Attendance' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Pick' })).toBeTruthy();
    expect(screen.getByText('—').nextSibling?.textContent).toBe('Present');
  });

  it.each<[string | undefined, string]>([
    [undefined, 'Nothing recorded.'],
    ['No subject entries this week.', 'No subject entries this week.'],
  ])('a section without content reads its empty text (%s)', (empty, text) => {
    render(<ReadOnlySection title="Subjects" empty={empty} />);
    expect(screen.getByText(text)).toBeTruthy();
  });
});
