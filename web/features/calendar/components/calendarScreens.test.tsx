// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { calendarEvent } from '../testing/calendarEvent';
import { monthGrid } from '../utils/calendarDays';
import { CalendarExportDialog } from './CalendarExportDialog';
import { MonthGrid } from './MonthGrid';

// No database is open here: the dialog's session read fails quietly and offers none.
beforeEach(() => void vi.spyOn(console, 'error').mockImplementation(() => {}));
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function withStore(ui: React.ReactElement) {
  const writer = { put: vi.fn(async () => {}), bulkPut: vi.fn(async () => {}), putTeacher: vi.fn(async () => {}) };
  const { store } = createAppStore({ writer, clearDerivedKey: () => {} });
  return render(<Provider store={store}>{ui}</Provider>);
}

describe('the month grid', () => {
  const renderGrid = (events = [calendarEvent('2026-03-04')], off = new Set<string>()) => {
    const calls = { day: vi.fn(), open: vi.fn(), hover: vi.fn() };
    render(
      <MonthGrid
        weeks={monthGrid(2026, 2)}
        first="2026-03-01"
        last="2026-03-31"
        today="2026-03-10"
        events={events}
        offDays={off}
        onDay={calls.day}
        onOpen={calls.open}
        onHover={calls.hover}
        onLeave={() => {}}
      />,
    );
    return calls;
  };

  it('draws three bars of a busy day and opens the day from "+1 more"', () => {
    const four = ['a', 'b', 'c', 'd'].map((title) => calendarEvent('2026-03-04', { title }));
    const calls = renderGrid(four);
    for (const title of ['a', 'b', 'c']) expect(screen.getByRole('button', { name: title })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'd' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '+1 more' }));
    expect(calls.day).toHaveBeenCalledWith('2026-03-04');
    fireEvent.mouseEnter(screen.getByRole('button', { name: 'a' }));
    expect(calls.hover).toHaveBeenCalledWith(four[0], expect.any(HTMLElement));
    fireEvent.click(screen.getByRole('button', { name: 'b' }));
    expect(calls.open).toHaveBeenCalledWith(four[1]);
  });

  it('names each day, shades off days and passes a click on a day', () => {
    const calls = renderGrid([], new Set(['2026-03-05']));
    const thursday = screen.getByRole('gridcell', { name: 'Thursday 5 March' });
    expect(thursday.getAttribute('data-off')).toBe('true');
    expect(screen.getByRole('gridcell', { name: 'Friday 6 March' }).getAttribute('data-off')).toBeNull();
    fireEvent.click(thursday);
    expect(calls.day).toHaveBeenCalledWith('2026-03-05');
  });
});

describe('the export dialog', () => {
  const renderDialog = (terms: Array<{ id: string; name: string; start?: string; end?: string }> = []) =>
    withStore(
      <CalendarExportDialog
        shown={{ year: 2026, month: 2 }}
        terms={terms}
        events={[calendarEvent('2026-03-04'), calendarEvent('2026-05-04')]}
        filteredEvents={[]}
        filtersOn={false}
        schoolName="Mirevald College"
        termName={() => ''}
        onClose={() => {}}
      />,
    );
  const line = () => screen.getByRole('status').textContent;
  const download = () => screen.getByRole('button', { name: 'Download' }) as HTMLButtonElement;
  const dateField = (label: string) => within(screen.getByText(label)).getByDisplayValue(/.*/) as HTMLInputElement;

  it('counts the shown month and refuses a reversed or empty custom period', () => {
    renderDialog();
    expect(line()).toBe('1 event in this period.');
    expect(download().disabled).toBe(false);
    fireEvent.click(screen.getByRole('radio', { name: 'Choose dates' }));
    expect((dateField('From') as HTMLInputElement).value).toBe('2026-03-01');
    fireEvent.change(dateField('To'), { target: { value: '2026-02-01' } });
    expect(line()).toBe('Choose a start and end date.');
    expect(download().disabled).toBe(true);
  });

  it('refuses a calendar PDF of 25 months but allows the table and the CSV', () => {
    renderDialog();
    fireEvent.click(screen.getByRole('radio', { name: 'Choose dates' }));
    fireEvent.change(dateField('From'), { target: { value: '2026-01-01' } });
    fireEvent.change(dateField('To'), { target: { value: '2028-01-15' } });
    expect(line()).toBe("That's 25 months. A calendar PDF can cover up to 24; choose a shorter period or a table.");
    expect(download().disabled).toBe(true);
    fireEvent.click(screen.getByRole('radio', { name: /Table \(CSV/ }));
    expect(line()).toBe('2 events in this period.');
    expect(download().disabled).toBe(false);
  });

  it('offers a term only when one has both dates, the last by default', () => {
    renderDialog([{ id: 't1', name: 'First Term', start: '2026-01-05T00:00:00.000Z' }]);
    const term = screen.getByRole('radio', { name: 'A term (no term has dates)' }) as HTMLInputElement;
    expect(term.disabled).toBe(true);
    cleanup();
    renderDialog([
      { id: 't1', name: 'First Term', start: '2026-01-05T00:00:00.000Z', end: '2026-03-20T00:00:00.000Z' },
      { id: 't2', name: 'Second Term', start: '2026-04-20T00:00:00.000Z', end: '2026-07-20T00:00:00.000Z' },
    ]);
    fireEvent.click(screen.getByRole('radio', { name: 'A term' }));
    const select = screen.getByRole('combobox') as HTMLSelectElement;
    expect(select.value).toBe('t2');
    expect(select.selectedOptions[0].textContent).toBe('Second Term (20 Apr 2026 – 20 Jul 2026)');
    expect(line()).toBe('1 event in this period.');
  });
});
