// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it } from 'vitest';
import { createNoticesStore } from '@/core/ui/notices/testing';
import type { TimetableDay } from '../utils/week';
import { Period } from './Period';
import { keepInside } from './TimePickerContainer';

afterEach(cleanup);

const SUBJECTS = [
  { id: 's2', name: 'physics', assignments: [] },
  { id: 's1', name: 'mathematics', assignments: [{ teacher: { id: 't1', firstName: 'ada', lastName: 'obi' } }] },
];
const TEACHERS = [
  { id: 't1', firstName: 'ada', lastName: 'obi' },
  { id: 't2', firstName: 'bola', lastName: 'ade' },
];
const FACILITIES = [{ id: 'f1', name: 'science lab' }];

/** The periods of one day, kept in state as the editor keeps its week. */
function Day({ start, onWeek }: { start: TimetableDay[]; onWeek: (week: TimetableDay[]) => void }) {
  const [week, setWeek] = useState(start);
  return (
    <>
      {week[0].periods.map((period, index) => (
        <Period
          key={index}
          period={period}
          dayIndex={0}
          periodIndex={index}
          updateTimetables={(next) => {
            setWeek(next);
            onWeek(next);
          }}
          timeTable={week}
          teachers={TEACHERS}
          facilities={FACILITIES}
          subjects={SUBJECTS}
        />
      ))}
    </>
  );
}

function open(periods: TimetableDay['periods']) {
  const store = createNoticesStore();
  let latest: TimetableDay[] = [{ day: 'MONDAY', periods }];
  render(
    <Provider store={store}>
      <Day start={latest} onWeek={(week) => (latest = week)} />
    </Provider>,
  );
  return { toast: () => store.getState().notification, week: () => latest };
}

const click = (name: string) => fireEvent.click(screen.getByRole('button', { name }));

describe('Period', () => {
  it('refuses to open a period whose previous period has no end', () => {
    const { toast } = open([
      { name: '', timeStart: '08:00 AM', timeEnd: '08:40 AM' },
      { name: '', timeStart: '08:40 AM', timeEnd: '' },
      { name: '', timeStart: '', timeEnd: '' },
    ]);
    click('Time of Monday period 2');
    expect(toast()).toMatchObject({ result: 'error', message: 'Set the time for the previous period first' });
    expect(screen.queryByRole('dialog', { name: 'Period time' })).toBeNull();
  });

  it('refuses to delete the day’s only period', () => {
    const { toast, week } = open([{ name: '', timeStart: '08:00 AM', timeEnd: '08:40 AM' }]);
    click('Delete Monday period 0');
    expect(toast()).toMatchObject({ result: 'error', message: 'Cannot delete the last period of the day' });
    expect(week()[0].periods).toHaveLength(1);
  });

  it('sets the first period from the picker, corrects an end before the start and re-times the next', () => {
    const { toast, week } = open([
      { name: '', timeStart: '08:00 AM', timeEnd: '08:40 AM' },
      { name: 'maths', timeStart: '08:40 AM', timeEnd: '09:20 AM' },
    ]);
    click('Time of Monday period 0');
    const picker = screen.getByRole('dialog', { name: 'Period time' });
    const [startHour, , , endHour, endMinute, endPeriod] = within(picker).getAllByRole('combobox');
    fireEvent.change(startHour, { target: { value: '09' } });
    fireEvent.change(endHour, { target: { value: '08' } });
    fireEvent.change(endMinute, { target: { value: '30' } });
    fireEvent.change(endPeriod, { target: { value: 'AM' } });
    click('Set time');
    expect(toast()).toMatchObject({ result: 'error', message: 'End time must be greater than start time' });
    expect(week()[0].periods.map((p) => `${p.name}: ${p.timeStart} - ${p.timeEnd}`)).toEqual([
      'period 0: 09:00 AM - 10:00 AM',
      'maths: 10:00 AM - 11:00 AM',
    ]);
  });

  it('adds a lecture with subject, teacher and facility as the first event', () => {
    const { week } = open([{ name: '', timeStart: '08:00 AM', timeEnd: '08:40 AM', events: [{ event: '' }] }]);
    click('Add event of Monday period 0');
    const form = screen.getByRole('dialog', { name: 'Add event' });
    fireEvent.change(within(form).getByRole('combobox', { name: 'Type' }), { target: { value: 'lecture' } });
    const subject = within(form).getByRole('combobox', { name: 'Subject' });
    expect(
      within(subject)
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual(['None', 'Mathematics', 'Physics']);
    fireEvent.change(subject, { target: { value: 's2' } });
    expect(within(form).getByText('No teacher is assigned to this subject yet.')).toBeTruthy();
    fireEvent.change(subject, { target: { value: 's1' } });
    fireEvent.change(within(form).getByRole('combobox', { name: 'Teacher' }), { target: { value: 't1' } });
    fireEvent.change(within(form).getByRole('combobox', { name: 'Facility' }), { target: { value: 'f1' } });
    click('Add Event');
    expect(week()[0].periods[0].events).toEqual([
      { event: '', type: 'lecture', subject: 's1', teacher: 't1', facility: 'f1' },
    ]);
  });

  it('a custom event offers every teacher and clearing its text clears the rest', () => {
    open([{ name: '', timeStart: '08:00 AM', timeEnd: '08:40 AM', events: [{ event: '' }] }]);
    click('Add event of Monday period 0');
    const form = screen.getByRole('dialog', { name: 'Add event' });
    fireEvent.change(within(form).getByRole('combobox', { name: 'Type' }), { target: { value: 'custom' } });
    const text = within(form).getByRole('textbox', { name: 'Event' });
    expect(document.activeElement).toBe(text);
    fireEvent.change(text, { target: { value: 'club' } });
    const teacher = within(form).getByRole('combobox', { name: 'Teacher' });
    expect(within(teacher).getAllByRole('option')).toHaveLength(3);
    fireEvent.change(teacher, { target: { value: 't2' } });
    fireEvent.change(text, { target: { value: '' } });
    expect((within(form).getByRole('combobox', { name: 'Teacher' }) as HTMLSelectElement).value).toBe('');
    expect(within(form).queryByRole('combobox', { name: 'Facility' })).toBeNull();
  });
});

describe('keepInside', () => {
  const view = { width: 1024, height: 700 };
  it.each([
    ['inside', { left: 100, right: 400, top: 100, bottom: 300 }, { x: 0, y: 0 }],
    ['past the right edge', { left: 900, right: 1100, top: 100, bottom: 300 }, { x: -116, y: 0 }],
    ['off the left edge', { left: -30, right: 170, top: 100, bottom: 300 }, { x: 40, y: 0 }],
    ['past the bottom', { left: 100, right: 400, top: 600, bottom: 760 }, { x: 0, y: -70 }],
    ['above the top', { left: 100, right: 400, top: -20, bottom: 140 }, { x: 0, y: 30 }],
  ])('%s', (_case, box, shift) => {
    expect(keepInside(box, view)).toEqual(shift);
  });
});
