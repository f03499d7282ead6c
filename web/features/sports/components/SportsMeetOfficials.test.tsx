// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { Route, Routes } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import type { SportsOfficial } from '../api/officials';
import { ADMIN_ACCESS, meetOf, READER_ACCESS } from '../testing/sportsFactories';
import { SportsMeetLayout } from './SportsMeetLayout';
import { SportsMeetOfficials } from './SportsMeetOfficials';
import { SportsMeetProvider } from './SportsMeetProvider';

const person = (firstName: string, lastName: string, overrides: Partial<SportsOfficial> = {}): SportsOfficial => ({
  id: firstName.toLowerCase(),
  firstName,
  lastName,
  staffType: 'Teacher',
  isOfficial: false,
  onDuty: false,
  ...overrides,
});

function open(access: typeof ADMIN_ACCESS) {
  const staff = [
    person('Grace', 'Adebayo'),
    person('Musa', 'Ibrahim', { isOfficial: true }),
    person('Ngozi', 'Okeke', { staffType: 'NonTeachingStaff', onDuty: true }),
  ];
  const server = createFakeServer({
    GetSportsMeet: () => ({ mySportsAccess: access, sportsMeet: meetOf() }),
    GetSportsOfficials: () => ({ sportsOfficials: staff.map((s) => ({ ...s })) }),
    SetSportsOfficial: ({ staffId, enabled }) => {
      const changed = staff.find((s) => s.id === staffId)!;
      changed.isOfficial = enabled as boolean;
      return { setSportsOfficial: { id: changed.id, isOfficial: changed.isOfficial, onDuty: changed.onDuty } };
    },
  });
  const tree = renderTree(server, '/admin/sports/meet-1/officials');
  render(
    tree.wrap(
      <Routes>
        <Route
          path="/admin/sports/:meetId"
          element={
            <SportsMeetProvider>
              <SportsMeetLayout />
            </SportsMeetProvider>
          }
        >
          <Route path="officials" element={<SportsMeetOfficials />} />
        </Route>
      </Routes>,
    ),
  );
  return { server, toast: () => tree.store.getState().notification };
}

describe('SportsMeetOfficials', () => {
  it('counts officials and those on duty, finds staff by name, and makes someone an official', async () => {
    const { toast } = open(ADMIN_ACCESS);
    await screen.findByRole('heading', { name: 'Sports officials (2)' });
    expect(screen.getByText('On sports duty today')).toBeTruthy();
    expect(screen.getByText('Non-teaching staff')).toBeTruthy();
    fireEvent.change(screen.getByRole('textbox', { name: 'Search staff' }), { target: { value: '  GRACE ad ' } });
    const rows = within(screen.getByRole('table')).getAllByRole('row').slice(1);
    expect(rows.map((row) => row.textContent)).toEqual([expect.stringContaining('Grace Adebayo')]);
    fireEvent.click(screen.getByRole('checkbox', { name: 'Not an official: Grace Adebayo' }));
    await waitFor(() =>
      expect(toast()).toMatchObject({ result: 'success', message: 'Grace can now run sports meets.' }),
    );
    await screen.findByRole('heading', { name: 'Sports officials (3)' });
    fireEvent.change(screen.getByRole('textbox', { name: 'Search staff' }), { target: { value: 'nobody' } });
    expect(screen.getByText('No staff match.')).toBeTruthy();
  });

  it('tells anyone but the admin that only the admin chooses, without asking for the staff or showing the entry', async () => {
    const { server } = open(READER_ACCESS);
    await screen.findByText('Only the school admin can choose officials.');
    expect(server.calls.some((c) => c.name === 'GetSportsOfficials')).toBe(false);
    expect(screen.queryByRole('button', { name: 'Officials' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Scoreboard' })).toBeTruthy();
  });
});
