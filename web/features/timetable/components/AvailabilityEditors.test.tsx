// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EditorRow, EditorTimetable } from '../utils/availabilityEditor';
import type { AvailabilityWindow } from '../utils/windows';

const state = vi.hoisted(() => ({ online: true, save: vi.fn() }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => state.online }));
vi.mock('../hooks/useClassSubjectLabels', () => ({
  useClassSubjectLabels: () => ({ section: () => 'JSS 1 A', subject: () => null }),
}));
vi.mock('../hooks/useTeacherAvailabilitySave', () => ({ useTeacherAvailabilitySave: () => state.save }));

const { FacilityAvailabilityEditor } = await import('./FacilityAvailabilityEditor');
const { TeacherAvailabilityEditor } = await import('./TeacherAvailabilityEditor');
const { TEACHER_AVAILABILITY_WORDS } = await import('../utils/availabilityEditor');

const clock = (m: number) =>
  `${String(Math.floor(m / 60) % 12 || 12).padStart(2, '0')}:${String(m % 60).padStart(2, '0')} ${m >= 720 ? 'PM' : 'AM'}`;
const week = (id: string, category: string, minutes: number): EditorTimetable => ({
  id,
  category,
  days: ['MONDAY', 'TUESDAY'].map((day) => ({
    day,
    periods: [0, 1, 2].map((i) => ({
      number: i,
      name: '',
      timeStart: clock(480 + i * minutes),
      timeEnd: clock(480 + (i + 1) * minutes),
      fixed: false,
      locked: false,
      events: [],
    })),
  })),
});
const forty = week('jss', 'junior secondary', 40);
const thirtyFive = week('sss', 'senior secondary', 35);

function Week({
  start = [],
  timetables = [forty, thirtyFive],
}: {
  start?: AvailabilityWindow[];
  timetables?: EditorTimetable[];
}) {
  const [windows, setWindows] = useState(start);
  return (
    <FacilityAvailabilityEditor
      constraints={timetables}
      windows={windows}
      onChange={setWindows}
      words={TEACHER_AVAILABILITY_WORDS}
    />
  );
}

const period = (name: RegExp | string) => screen.getByRole('button', { name });
const statusOf = (name: RegExp) => period(name).getAttribute('data-status');

beforeEach(() => {
  state.online = true;
  state.save.mockReset().mockResolvedValue({ saved: [], failed: [], offline: false });
});
afterEach(cleanup);

describe('the week editor', () => {
  it('clicks periods and day headings in and out, and lists what another timetable only partly takes', () => {
    render(<Week />);
    expect(screen.getByText(/The available times are shared by every timetable/)).toBeTruthy();
    fireEvent.click(period(/^Monday Period 2/));
    expect(statusOf(/^Monday Period 2/)).toBe('OPEN');
    // The 35-minute timetable's periods 2 and 3 are cut by 08:40–09:20: the tab says so.
    expect(within(screen.getByRole('button', { name: /Senior Secondary/ })).getByText('2')).toBeTruthy();
    expect(screen.getByText('2 periods only partly inside the available times')).toBeTruthy();
    fireEvent.click(screen.getAllByRole('button', { name: 'Include whole period' })[0]);
    // Taking 08:35–09:10 whole now cuts the 40-minute first period instead.
    const partly = () =>
      within(screen.getByRole('region', { name: 'Partly covered periods' }))
        .getAllByRole('listitem')
        .map((item) => item.textContent?.split(')')[0]);
    expect(partly()).toEqual([
      'Junior Secondary · Monday · Period 1 (8:00am – 8:40am',
      'Senior Secondary · Monday · Period 3 (9:10am – 9:45am',
    ]);

    // Monday is partly open, so its heading includes all of it; a second click clears it.
    const monday = within(screen.getByRole('group', { name: 'Monday' }));
    fireEvent.click(monday.getByTitle('Include or leave out the whole day'));
    expect([0, 1, 2].map((i) => statusOf(new RegExp(`^Monday Period ${i + 1}`)))).toEqual(['OPEN', 'OPEN', 'OPEN']);
    expect(screen.getByText(/^Monday:/).textContent).toBe('Monday: 8:00am – 10:00am');
    fireEvent.click(monday.getByTitle('Include or leave out the whole day'));
    expect(screen.getByText('None yet — as it stands, no lesson can be given at all.')).toBeTruthy();
  });

  it('disables a period without times', () => {
    const broken: EditorTimetable = {
      ...forty,
      days: [{ day: 'MONDAY', periods: [{ ...forty.days[0].periods[0], timeEnd: '' }] }],
    };
    render(<Week timetables={[broken]} />);
    const button = period(/^Monday Period 1/) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(button.title).toBe('This period has no start and end time');
    expect(screen.queryByRole('group', { name: 'Timetables' })).toBeNull();
  });
});

describe('the teacher editor', () => {
  const times = (restricted: boolean, windows: AvailabilityWindow[] = []) => ({
    timesRestricted: restricted,
    timesWindows: JSON.stringify(windows),
  });
  const rows: EditorRow[] = [
    { teacherId: 'a', name: 'Ann', record: { id: 'ra', ...times(true, [{ day: 'MONDAY', start: 480, end: 520 }]) } },
    { teacherId: 'b', name: 'Ben', record: { id: 'rb', ...times(false) } },
  ];
  const saveButton = () => screen.getByRole('button', { name: /^Save/ }) as HTMLButtonElement;

  it('rows that disagree start restricted with no windows, say so, and can be saved at once', () => {
    render(<TeacherAvailabilityEditor teachers={rows} constraints={[forty]} />);
    expect(
      screen.getByText('These teachers have different times. Saving gives them all the times below.'),
    ).toBeTruthy();
    expect((screen.getByRole('checkbox', { name: 'Only give lessons at set times' }) as HTMLInputElement).checked).toBe(
      true,
    );
    expect(saveButton().textContent).toBe('Save for 2 teachers');
    expect(saveButton().disabled).toBe(false);
    fireEvent.click(saveButton());
    expect(state.save).toHaveBeenCalledWith(rows, { restricted: true, windows: [] });
  });

  it('rows that agree start unchanged; "Copy times from…" takes another teacher\'s times', () => {
    const source: EditorRow = {
      teacherId: 'c',
      name: 'Cleo',
      record: { id: 'rc', ...times(true, [{ day: 'TUESDAY', start: 480, end: 560 }]) },
    };
    render(
      <TeacherAvailabilityEditor teachers={rows.slice(0, 1)} constraints={[forty]} copySources={[...rows, source]} />,
    );
    expect(saveButton().disabled).toBe(true);
    const copy = screen.getByRole('combobox', { name: 'Copy times from another teacher' });
    // Only restricted teachers who are not being edited can be copied.
    expect(
      within(copy)
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual(['Copy times from…', 'Cleo']);
    fireEvent.change(copy, { target: { value: 'c' } });
    expect(screen.getByText(/^Tuesday:/).textContent).toBe('Tuesday: 8:00am – 9:20am');
    expect(saveButton().textContent).toBe('Save availability');
    expect(saveButton().disabled).toBe(false);
    fireEvent.click(screen.getByRole('button', { name: 'Reset' }));
    expect(saveButton().disabled).toBe(true);
  });

  it('shows the lessons the new times would leave out', () => {
    const withLesson: EditorRow = {
      teacherId: 'd',
      name: 'Dan',
      record: {
        id: 'rd',
        ...times(false),
        fixedSchedules: [
          {
            day: 'TUESDAY',
            period: 1,
            timeStart: '08:40 AM',
            timeEnd: '09:20 AM',
            class: { id: 'x' },
            sourceTimetable: { id: 't' },
          },
        ],
      },
    };
    render(<TeacherAvailabilityEditor teachers={[withLesson]} constraints={[forty]} />);
    fireEvent.click(screen.getByRole('checkbox', { name: 'Only give lessons at set times' }));
    expect(screen.getByText('1 lesson already on a timetable outside the new times')).toBeTruthy();
    expect(screen.getByText(/If you save, their class teachers are told/)).toBeTruthy();
  });

  it('offline, says where the save goes', () => {
    state.online = false;
    render(<TeacherAvailabilityEditor teachers={rows} constraints={[forty]} />);
    expect(screen.getByText("Offline: saved on this computer and sent when you're back online.")).toBeTruthy();
  });
});
