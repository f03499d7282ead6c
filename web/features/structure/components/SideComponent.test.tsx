// @vitest-environment jsdom
import { cleanup, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { BirthdayGroups } from '../utils/classDashboard';
import { SideComponent } from './SideComponent';

afterEach(cleanup);

const NONE: BirthdayGroups = { today: [], upcoming: [], recent: [] };
const person = (id: string, firstName: string, lastName: string, dayMonth: string) => ({
  id,
  firstName,
  lastName,
  dob: '',
  dayMonth,
});

describe('SideComponent', () => {
  it('lists each event with its title, date, time and facility, and counts them', () => {
    render(
      <SideComponent
        birthdays={NONE}
        events={[
          { id: 'e1', title: 'Sports Day', startDate: '2027-01-05', startTime: '9:00 am', facility: 'Main field' },
          { id: 'e2', title: '', startDate: null, startTime: null },
          { id: 'e3', title: 'PTA', startDate: 'next term', startTime: '2027-01-05T14:05:00' },
        ]}
      />,
    );
    const events = screen.getByRole('region', { name: 'School Events' });
    expect(within(events).getByRole('heading', { level: 2 }).textContent).toBe('School Events 3');
    expect(within(events).getByText('05 Jan 2027 · 9:00 am')).toBeTruthy();
    expect(within(events).getByText('Main field')).toBeTruthy();
    expect(within(events).getByText('Untitled')).toBeTruthy();
    expect(within(events).getByText('—')).toBeTruthy();
    expect(within(events).getByText('next term · 14:05')).toBeTruthy();
  });

  it('says so when there are no events and no birthdays in a group', () => {
    render(<SideComponent birthdays={NONE} events={[]} />);
    expect(screen.getByText('No upcoming events')).toBeTruthy();
    for (const text of ['No birthdays today', 'No upcoming birthdays', 'No recent birthdays']) {
      expect(screen.getByText(text)).toBeTruthy();
    }
  });

  it('groups the birthdays with an initial, the name, the day and the badge for today', () => {
    render(
      <SideComponent
        events={[]}
        birthdays={{
          today: [person('s1', 'ada', 'obi', '14 Dec')],
          upcoming: [person('s2', '', 'bello', '16 Dec')],
          recent: [person('s3', '', '', '10 Dec')],
        }}
      />,
    );
    const birthdays = screen.getByRole('region', { name: 'Student Birthdays' });
    expect(within(birthdays).getByRole('heading', { level: 2 }).textContent).toBe('Student Birthdays 3');
    const rows = within(birthdays)
      .getAllByRole('listitem')
      .map((row) => row.textContent);
    expect(rows).toEqual(['AAda Obi14 Dec🎂 Today', 'BBello16 Dec', '?10 Dec']);
  });

  it('shows placeholders while loading', () => {
    const { container } = render(<SideComponent birthdays={NONE} events={[]} loading />);
    expect(screen.queryByText('No upcoming events')).toBeNull();
    expect(container.querySelectorAll('[aria-hidden="true"]').length).toBe(6);
  });
});
