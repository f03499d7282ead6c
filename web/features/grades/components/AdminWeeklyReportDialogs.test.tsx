// @vitest-environment jsdom
import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { GenerateSchoolReportsDialog } from './GenerateSchoolReportsDialog';
import { GenerationResultBanner } from './GenerationResultBanner';
import { WeeklyReportDrawer } from './WeeklyReportDrawer';

vi.mock('@/features/ledger', () => ({
  HistoryButton: ({ model, title }: { model: string; title: string }) => (
    <button type="button" title={`${model}: ${title}`}>
      History
    </button>
  ),
}));

const sessions = [
  { id: 's1', year: 2024, terms: [{ id: 't1', name: 'First Term' }] },
  {
    id: 's2',
    year: 2025,
    terms: [
      { id: 't4', name: 'First Term' },
      { id: 't5', name: 'Second Term' },
    ],
  },
  { id: 's3', year: 2026, terms: [] },
];

describe('the generation dialog', () => {
  const open = () => {
    const onConfirm = vi.fn();
    render(
      <GenerateSchoolReportsDialog sessions={sessions} onClose={() => {}} onConfirm={onConfirm} generating={false} />,
    );
    return onConfirm;
  };
  const session = () => screen.getAllByRole('combobox')[0];
  const generate = () => screen.getByRole('button', { name: '⚡ Generate Reports' });

  it('picks the first term of the session chosen, and sends the overwrite choice', () => {
    const onConfirm = open();
    fireEvent.change(session(), { target: { value: 's2' } });
    expect((screen.getAllByRole('combobox')[1] as HTMLSelectElement).value).toBe('t4');
    fireEvent.click(screen.getByRole('switch'));
    expect(
      screen.getByText('⚠️ Existing auto-generated and draft reports for this week will be overwritten.'),
    ).toBeTruthy();
    fireEvent.click(generate());
    expect(onConfirm).toHaveBeenCalledWith({ termId: 't4', referenceDate: expect.any(String), force: true });
  });

  it('cannot generate for a session without terms', () => {
    open();
    fireEvent.change(session(), { target: { value: 's3' } });
    expect(screen.getByRole('option', { name: 'Select a session first…' })).toBeTruthy();
    expect(generate()).toHaveProperty('disabled', true);
  });
});

describe('the generation banner', () => {
  it.each([
    [
      { generated: 4, skipped: 1, errors: [{ error: 'a' }, { error: 'b' }] },
      'Generation completed with errors',
      /2 error\(s\)$/,
    ],
    [{ generated: 4, skipped: 1, errors: [] }, 'Reports generated successfully', /1 skipped$/],
  ])('%j shows "%s"', (result, title, line) => {
    render(<GenerationResultBanner result={result} onClose={() => {}} />);
    expect(screen.getByText(title)).toBeTruthy();
    expect(screen.getByText(line)).toBeTruthy();
  });

  it('shows nothing without a result', () => {
    const { container } = render(<GenerationResultBanner result={null} onClose={() => {}} />);
    expect(container.textContent).toBe('');
  });
});

describe('the drawer', () => {
  const show = (report: Parameters<typeof WeeklyReportDrawer>[0]['report']) => {
    const acts = Object.fromEntries(
      ['onClose', 'onReview', 'onAcknowledge', 'onSend', 'onDownload', 'onPrint', 'onEdit', 'onDelete'].map((k) => [
        k,
        vi.fn(),
      ]),
    ) as unknown as Parameters<typeof WeeklyReportDrawer>[0];
    render(<WeeklyReportDrawer {...acts} report={report} />);
  };
  const drawer = (status: string, isSent: boolean) => {
    show({ id: 'r1', status, isSent, student: { firstName: 'Ada', lastName: 'Obi' }, weekStart: '2025-03-03' });
    return screen.getAllByRole('button').map((b) => b.textContent);
  };

  it.each([
    ['SUBMITTED', false, ['✓ Approve'], ['Acknowledge', '✉ Send to Parents', 'Delete']],
    ['REVIEWED', false, ['Acknowledge', '✉ Send to Parents'], ['✓ Approve', 'Delete']],
    ['ACKNOWLEDGED', true, [], ['✓ Approve', 'Acknowledge', '✉ Send to Parents', 'Delete']],
    ['DRAFT', false, ['Delete'], ['✓ Approve', '✉ Send to Parents']],
  ])('a %s report (sent %s) offers %j and not %j', (status, sent, shown, hidden) => {
    const buttons = drawer(status, sent);
    for (const label of shown) expect(buttons).toContain(label);
    for (const label of hidden) expect(buttons).not.toContain(label);
    // The record's history sits after the approval and before every other action.
    const footer = buttons.slice(buttons.indexOf(status === 'SUBMITTED' ? '✓ Approve' : 'History'));
    expect(footer[status === 'SUBMITTED' ? 1 : 0]).toBe('History');
    expect(footer).toEqual(expect.arrayContaining(['↓ Download PDF', 'Print', '✎ Edit', 'Close']));
    expect(screen.getByTitle('WeeklyReport: History of this report')).toBeTruthy();
    expect(screen.getByText('No subject data recorded this week.')).toBeTruthy();
  });

  it.each([
    ['NEEDS_IMPROVEMENT', 'Needs improvement'],
    [null, '—'],
  ])('shows the conduct %s as "%s"', (conduct, shown) => {
    show({ id: 'r1', status: 'DRAFT', behavioralNotes: { conduct, behavioralPoints: 0 } });
    const line = screen.getByText(/^Conduct:/);
    expect(line.textContent).toBe(`Conduct: ${shown} · Points: 0`);
  });
});
