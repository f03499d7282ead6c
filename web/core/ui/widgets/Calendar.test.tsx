// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { Calendar } from './Calendar';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const cell = (key: string) => document.querySelector<HTMLButtonElement>(`[data-day="${key}"]`)!;
const cells = () => [...document.querySelectorAll<HTMLButtonElement>('[data-day]')];
const onDay = (iso: string) => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(iso));
};

describe('Calendar grid', () => {
  it.each([
    ['February 2015 (starts on a Sunday, 28 days)', new Date(2015, 1, 10), 28, '2015-02-01', '2015-02-28'],
    ['March 2026', new Date(2026, 2, 10), 35, '2026-03-01', '2026-04-04'],
    ['August 2026 (starts on a Saturday)', new Date(2026, 7, 10), 42, '2026-07-26', '2026-09-05'],
  ])('%s runs Sunday to Saturday over whole weeks', (_case, active, count, first, last) => {
    render(<Calendar activeDate={active} useActiveDate />);
    const keys = cells().map((c) => c.dataset.day);
    expect([keys.length, keys[0], keys.at(-1)]).toEqual([count, first, last]);
    expect(screen.getAllByText(/^(Su|Mo|Tu|We|Th|Fr|Sa)$/).map((e) => e.textContent)).toEqual([
      'Su',
      'Mo',
      'Tu',
      'We',
      'Th',
      'Fr',
      'Sa',
    ]);
  });

  it('opens on the current month with today marked, and the arrows move by a month or a year', () => {
    onDay('2026-06-10T12:00:00');
    render(<Calendar />);
    expect(cell('2026-06-10').dataset.today).toBe('true');
    expect(cell('2026-05-31').dataset.otherMonth).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: 'Next month' }));
    expect(cells().some((c) => c.dataset.day === '2026-07-31' && !c.dataset.otherMonth)).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Previous year' }));
    screen.getByText('2025');
    expect(cell('2025-07-15').dataset.otherMonth).toBeUndefined();
  });

  it('follows a later active date when asked to', () => {
    const { rerender } = render(<Calendar activeDate={new Date(2026, 0, 5)} useActiveDate />);
    expect(cell('2026-01-05').dataset.active).toBe('true');
    rerender(<Calendar activeDate={new Date(2026, 8, 9)} useActiveDate />);
    expect(cell('2026-09-09').getAttribute('aria-pressed')).toBe('true');
    expect(cell('2026-01-05')).toBeNull();
  });
});

describe('Calendar months and years', () => {
  it('offers a hundred years back and twenty ahead, then the months, then that month', () => {
    onDay('2026-06-10T12:00:00');
    render(<Calendar />);
    fireEvent.click(screen.getByRole('button', { name: '2026, choose a year' }));
    const years = screen.getAllByRole('button', { name: /^\d{4}$/ });
    expect([years.length, years[0].textContent, years.at(-1)!.textContent]).toEqual([121, '1926', '2046']);
    expect(screen.getByRole('button', { name: '2026' }).getAttribute('aria-pressed')).toBe('true');

    fireEvent.click(screen.getByRole('button', { name: '2030' }));
    const months = screen.getAllByRole('button', { name: /^[A-Z][a-z]{2}$/ });
    expect(months.map((m) => m.textContent)).toEqual([
      'Jan',
      'Feb',
      'Mar',
      'Apr',
      'May',
      'Jun',
      'Jul',
      'Aug',
      'Sep',
      'Oct',
      'Nov',
      'Dec',
    ]);
    expect(screen.getByRole('button', { name: 'Jun' }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: 'Feb' }));
    expect(cell('2030-02-28').dataset.otherMonth).toBeUndefined();
  });
});

describe.each(['America/Los_Angeles', 'Africa/Lagos', 'Pacific/Kiritimati'])('Calendar in %s', (zone) => {
  const previousZone = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = zone;
  });
  afterAll(() => {
    process.env.TZ = previousZone;
  });

  it('shows a day stored as UTC midnight, and a picked day at local midnight, on their own days', () => {
    render(
      <Calendar
        useActiveDate
        activeDate={new Date(2026, 2, 20)}
        highlightedDates={['2026-03-14T00:00:00.000Z']}
        invalidDates={[Date.UTC(2026, 2, 16)]}
        fadedDates={[new Date(2026, 2, 18), null, 'not a date']}
      />,
    );
    const marked = (mark: string) =>
      cells()
        .filter((c) => c.dataset[mark])
        .map((c) => c.dataset.day);
    expect(marked('highlighted')).toEqual(['2026-03-14']);
    expect(marked('invalid')).toEqual(['2026-03-16']);
    expect(marked('faded')).toEqual(['2026-03-18']);
    expect(marked('active')).toEqual(['2026-03-20']);
  });

  it('hands a picked day on at local midnight', () => {
    const onClick = vi.fn();
    render(<Calendar useActiveDate activeDate="2026-03-01T00:00:00.000Z" onClick={onClick} />);
    fireEvent.click(cell('2026-03-11'));
    expect(onClick).toHaveBeenCalledWith(new Date(2026, 2, 11));
  });
});

describe('Calendar blocked days', () => {
  it('ignores clicks on a blocked Saturday while a day of the next month can be picked', () => {
    const onClick = vi.fn();
    render(<Calendar useActiveDate activeDate={new Date(2026, 2, 10)} hideWeekEnds onClick={onClick} />);
    expect(cell('2026-03-14').dataset.blocked).toBe('true');
    fireEvent.click(cell('2026-03-14'));
    fireEvent.click(cell('2026-03-15'));
    expect(onClick).not.toHaveBeenCalled();
    fireEvent.click(cell('2026-04-01'));
    expect(onClick).toHaveBeenCalledExactlyOnceWith(new Date(2026, 3, 1));
  });

  it('blocks the days the caller refuses', () => {
    const onClick = vi.fn();
    const outsideTerm = (date: Date) => date < new Date(2026, 2, 9);
    render(<Calendar useActiveDate activeDate={new Date(2026, 2, 10)} disabledDates={outsideTerm} onClick={onClick} />);
    fireEvent.click(cell('2026-03-06'));
    fireEvent.click(cell('2026-03-14'));
    expect(onClick.mock.calls).toEqual([[new Date(2026, 2, 14)]]);
  });
});

describe('Calendar focus', () => {
  it('reports a blur only when the focus leaves the calendar as a whole', () => {
    const onBlur = vi.fn();
    render(
      <>
        <Calendar useActiveDate activeDate={new Date(2026, 2, 10)} onBlur={onBlur} />
        <button type="button">Elsewhere</button>
      </>,
    );
    act(() => cell('2026-03-10').focus());
    act(() => screen.getByRole('button', { name: 'Next month' }).focus());
    act(() => screen.getByRole('button', { name: 'March, choose a month' }).focus());
    fireEvent.click(screen.getByRole('button', { name: 'March, choose a month' }));
    act(() => screen.getByRole('button', { name: 'Apr' }).focus());
    fireEvent.click(screen.getByRole('button', { name: 'Apr' }));
    expect(onBlur).not.toHaveBeenCalled();
    act(() => screen.getByRole('button', { name: 'Elsewhere' }).focus());
    expect(onBlur).toHaveBeenCalledTimes(1);
  });
});
