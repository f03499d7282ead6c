// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { moneyFigure, type AnalyticsSection } from '@/core/data/analytics/schoolAnalytics';

vi.mock('@/core/ui/charts/Chart', () => ({
  Chart: ({ type }: { type: string }) => <canvas data-type={type} />,
}));
const downloadCsv = vi.hoisted(() => vi.fn());
vi.mock('@/features/csv', () => ({ downloadCsv }));

const { AnalyticsSectionView } = await import('./AnalyticsSectionView');
const { AnalyticsDetailDrawer } = await import('./AnalyticsDetailDrawer');

afterEach(() => {
  cleanup();
  downloadCsv.mockClear();
});

function Where() {
  return <output aria-label="where">{useLocation().pathname}</output>;
}

function show(element: JSX.Element) {
  return render(
    <MemoryRouter initialEntries={['/admin/analytics']}>
      <Routes>
        <Route
          path="*"
          element={
            <>
              {element}
              <Where />
            </>
          }
        />
      </Routes>
    </MemoryRouter>,
  );
}

const section = (tiles: AnalyticsSection['tiles'], extra: Partial<AnalyticsSection> = {}): AnalyticsSection => ({
  key: 'gate',
  title: 'Gate scans',
  tiles,
  details: {},
  ...extra,
});

const NOTHING = 'Nothing recorded here for this filter yet.';

describe('AnalyticsSectionView', () => {
  it.each<[string, AnalyticsSection['tiles'], boolean]>([
    [
      'all nothing',
      [
        { label: 'A', value: '0' },
        { label: 'B', value: '₦0' },
        { label: 'C', value: '0%' },
        { label: 'D', value: '—' },
      ],
      true,
    ],
    [
      'one reads 1',
      [
        { label: 'A', value: '0' },
        { label: 'B', value: '1' },
      ],
      false,
    ],
  ])('notes nothing recorded when %s', (_, tiles, shown) => {
    show(<AnalyticsSectionView title="Gate" state={{ key: 'gate', data: section(tiles) }} />);
    expect(!!screen.queryByText(NOTHING)).toBe(shown);
  });

  it.each([
    ['loading', { loading: true }, 'Counting…'],
    ['failed', { error: 'no such table: gate' }, "Couldn't load this section: no such table: gate"],
    ['offline', { offline: true }, 'Needs a connection. These numbers are kept on the server only.'],
  ])('says so when %s', (_, state, text) => {
    show(<AnalyticsSectionView title="Gate scans and absence texts" state={{ key: 'gate', ...state }} />);
    expect(screen.getByRole('region', { name: 'Gate scans and absence texts' }).id).toBe('analytics-gate');
    expect(screen.getByText(text)).toBeTruthy();
  });

  it('opens a tile’s table, goes to the route and a best’s person, and draws its charts', () => {
    const onOpenDetail = vi.fn();
    const data = section(
      [
        { label: 'Late', value: '3', detail: 'late' },
        { label: 'Scans', value: '9' },
      ],
      {
        route: '/admin/attendance/reports',
        routeLabel: 'Open attendance reports',
        bests: [{ label: 'Most late', name: 'Ada Obi', value: '3 times', tone: 'worst', to: '/admin/students/s1' }],
        charts: [
          { type: 'doughnut', title: 'Texts', labels: ['Sent', 'Failed'], series: [{ label: 'Texts', data: [3, 1] }] },
        ],
        details: { late: { title: 'Late at the gate', columns: [], rows: [] } },
      },
    );
    show(<AnalyticsSectionView title="Gate" state={{ key: 'gate', data }} onOpenDetail={onOpenDetail} />);
    fireEvent.click(screen.getByTitle('Show the records'));
    expect(onOpenDetail).toHaveBeenCalledWith(expect.objectContaining({ key: 'late', title: 'Late at the gate' }));
    expect(screen.getByText('Sent: 3 (75%)')).toBeTruthy();
    expect(screen.getByRole('figure').querySelector('canvas')?.dataset.type).toBe('doughnut');
    fireEvent.click(screen.getByRole('button', { name: /Ada Obi/ }));
    expect(screen.getByLabelText('where').textContent).toBe('/admin/students/s1');
    fireEvent.click(screen.getByRole('button', { name: 'Open attendance reports' }));
    expect(screen.getByLabelText('where').textContent).toBe('/admin/attendance/reports');
  });
});

describe('AnalyticsDetailDrawer', () => {
  const detail = {
    title: 'Fees owed',
    columns: [
      { key: 'name', label: 'Student' },
      { key: 'class', label: 'Class' },
      { key: 'owed', label: 'Owed', align: 'right' as const },
    ],
    rows: [
      { name: 'Bola', class: 'JSS 1 A', owed: moneyFigure(900), to: '/admin/students/b' },
      { name: 'ada', class: 'SS 1 A', owed: moneyFigure(1200) },
      { name: 'Chidi', class: 'JSS 2 B', owed: null },
    ],
  };
  const names = () =>
    screen
      .getAllByRole('row')
      .slice(1)
      .map((r) => within(r).getAllByRole('cell')[0].textContent);

  it('searches, sorts by a header, counts, saves what it shows and closes on Escape', () => {
    const onClose = vi.fn();
    show(<AnalyticsDetailDrawer detail={detail} fileBase="analytics-2024-2025-first-term" onClose={onClose} />);
    const search = screen.getByPlaceholderText('Search');
    expect(document.activeElement).toBe(search);
    expect(screen.getByText('3 rows')).toBeTruthy();
    expect(screen.getAllByRole('cell').map((c) => c.textContent)).toContain('—');
    fireEvent.click(screen.getByRole('button', { name: 'Owed' }));
    expect(names()).toEqual(['ada', 'Bola', 'Chidi']);
    fireEvent.click(screen.getByRole('button', { name: 'Owed' }));
    fireEvent.click(screen.getByRole('button', { name: 'Owed' }));
    expect(names()).toEqual(['Bola', 'ada', 'Chidi']);
    fireEvent.change(search, { target: { value: 'jss' } });
    expect(screen.getByText('2 of 3 rows')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'CSV' }));
    expect(downloadCsv).toHaveBeenCalledWith(
      'Student,Class,Owed\r\nBola,JSS 1 A,900\r\nChidi,JSS 2 B,',
      'analytics-2024-2025-first-term-fees-owed.csv',
    );
    fireEvent.change(search, { target: { value: 'nobody' } });
    expect(screen.getByText('Nothing to show.')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'CSV' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(onClose).toHaveBeenCalled();
  });

  it('closes when the backdrop is pressed, and when a row opens its record', () => {
    const onClose = vi.fn();
    show(<AnalyticsDetailDrawer detail={detail} onClose={onClose} />);
    fireEvent.mouseDown(screen.getByRole('dialog'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(screen.getByRole('dialog').parentElement!);
    expect(onClose).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByText('Bola'));
    expect(screen.getByLabelText('where').textContent).toBe('/admin/students/b');
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
