/** One meet screen inside the real provider, answered by a fake server, for the screens' tests. */
import { render } from '@testing-library/react';
import type { ReactElement } from 'react';
import { Outlet, Route, Routes } from 'react-router-dom';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import type { SportsAccess, SportsMeet } from '../api/sportsTypes';
import { SportsMeetProvider } from '../components/SportsMeetProvider';
import { ADMIN_ACCESS } from './sportsFactories';

/**
 * Renders `screen` at /admin/sports/meet-1/screen. `meet` is read on every `GetSportsMeet`, so a test
 * changes what the next reading answers and then announces the change with `announce`.
 */
export function openMeetScreen(
  screen: ReactElement,
  meet: () => SportsMeet,
  handlers: Record<string, OperationHandler> = {},
  access: SportsAccess = ADMIN_ACCESS,
) {
  const server = createFakeServer({
    GetSportsMeet: () => ({ mySportsAccess: access, sportsMeet: meet() }),
    ...handlers,
  });
  const tree = renderTree(server, '/admin/sports/meet-1/screen');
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
          <Route path="screen" element={screen} />
        </Route>
      </Routes>,
    ),
  );
  return {
    server,
    sent: (name: string) => server.calls.filter((c) => c.name === name),
    toast: () => tree.store.getState().notification,
    announce: () =>
      server.push('SportsMeetUpdated', {
        sportsMeetUpdated: { meetId: 'meet-1', kind: 'RESULTS', eventId: null, at: new Date().toISOString() },
      }),
  };
}
