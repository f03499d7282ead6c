// @vitest-environment jsdom
import { fireEvent, render, screen, within } from '@testing-library/react';
import { Outlet, Route, Routes } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import type { SportsAthlete } from '../api/sportsTypes';
import { ADMIN_ACCESS, house, meetOf, standing } from '../testing/sportsFactories';
import { SportsMeetHouses } from './SportsMeetHouses';
import { SportsMeetProvider } from './SportsMeetProvider';

const red = house('Red');
const blue = house('Blue');
const gone = house('Purple');
const runner: SportsAthlete = {
  id: 'a1',
  studentId: 's1',
  firstName: 'Ada',
  lastName: 'Bello',
  name: 'Ada Bello',
  gender: 'FEMALE',
  guestSchool: null,
  bibNumber: 1,
  house: red,
};

function open() {
  const server = createFakeServer({
    GetSportsMeet: () => ({
      mySportsAccess: ADMIN_ACCESS,
      sportsMeet: meetOf({
        houses: [red, gone],
        athletes: [runner],
        standings: [standing(red, 7), standing(gone, 0, 2)],
      }),
    }),
    GetSportsSchoolHouses: () => ({ sportsSchoolHouses: [red, blue] }),
  });
  const tree = renderTree(server, '/admin/sports/meet-1/houses');
  render(
    tree.wrap(
      <Routes>
        <Route
          path="/admin/sports/:meetId"
          element={
            <SportsMeetProvider>
              <Outlet />
            </SportsMeetProvider>
          }
        >
          <Route path="houses" element={<SportsMeetHouses />} />
        </Route>
      </Routes>,
    ),
  );
  return { server, toast: () => tree.store.getState().notification };
}

describe('SportsMeetHouses', () => {
  it("lists the school's houses, then a meet house the school has since removed", async () => {
    open();
    const table = within(await screen.findByRole('table'));
    const rows = table.getAllByRole('row').slice(1);
    expect(rows.map((row) => row.textContent)).toEqual([
      expect.stringMatching(/^Red.*17Taking part$/),
      expect.stringMatching(/^Blue.*Not in$/),
      expect.stringMatching(/^Purple.*00Taking part$/),
    ]);
  });

  it('refuses to take out a house with athletes, naming it, and sends nothing', async () => {
    const { server, toast } = open();
    fireEvent.click(await screen.findByRole('checkbox', { name: 'Taking part: Red' }));
    expect(toast()).toMatchObject({ result: 'error', message: 'Red has athletes in this meet. Remove them first.' });
    expect(server.calls.filter((c) => c.name === 'UpdateSportsMeet')).toHaveLength(0);
  });
});
