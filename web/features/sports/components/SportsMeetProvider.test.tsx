// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Outlet, Route, Routes, useNavigate } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { READER_ACCESS, meetOf } from '../testing/sportsFactories';
import { SportsMeetOverview } from './SportsMeetOverview';
import { SportsMeetProvider } from './SportsMeetProvider';

function GoTo({ path }: { path: string }) {
  const navigate = useNavigate();
  return (
    <button type="button" onClick={() => navigate(path)}>
      Go
    </button>
  );
}

/** A meet's routes: the provider around the overview. */
function MeetRoutes() {
  return (
    <Routes>
      <Route
        path="/admin/sports/:meetId"
        element={
          <SportsMeetProvider>
            <Outlet />
          </SportsMeetProvider>
        }
      >
        <Route index element={<SportsMeetOverview />} />
      </Route>
    </Routes>
  );
}

describe('SportsMeetProvider', () => {
  it("never shows the last meet's screen while the next meet loads", async () => {
    let answerSecond: (value: unknown) => void = () => undefined;
    const server = createFakeServer({
      GetSportsMeet: ({ id }) =>
        id === 'meet-1'
          ? { mySportsAccess: READER_ACCESS, sportsMeet: meetOf({ name: 'First meet' }) }
          : new Promise((resolve) => (answerSecond = resolve)),
    });
    const tree = renderTree(server, '/admin/sports/meet-1');
    render(
      tree.wrap(
        <>
          <GoTo path="/admin/sports/meet-2" />
          <MeetRoutes />
        </>,
      ),
    );
    await screen.findByText('First meet');
    fireEvent.click(screen.getByRole('button', { name: 'Go' }));
    await screen.findByText('Loading…');
    expect(screen.queryByText('First meet')).toBeNull();
    answerSecond({ mySportsAccess: READER_ACCESS, sportsMeet: meetOf({ id: 'meet-2', name: 'Second meet' }) });
    await screen.findByText('Second meet');
  });

  it('reads the meet again after a read that left before the last announced change', async () => {
    const pending: Array<() => void> = [];
    let name = 'Tally 1';
    const server = createFakeServer({
      GetSportsMeet: () => {
        const answer = { mySportsAccess: READER_ACCESS, sportsMeet: meetOf({ name }) };
        // The first read answers at once; later ones wait, as a reload does while votes keep coming.
        return pending.length === 0 && server.calls.filter((c) => c.name === 'GetSportsMeet').length === 1
          ? answer
          : new Promise((resolve) => pending.push(() => resolve(answer)));
      },
    });
    const tree = renderTree(server, '/admin/sports/meet-1');
    render(tree.wrap(<MeetRoutes />));
    await screen.findByText('Tally 1');
    await waitFor(() => expect(server.subscriberCount('SportsMeetUpdated')).toBe(1));
    const announce = () =>
      server.push('SportsMeetUpdated', {
        sportsMeetUpdated: { meetId: 'meet-1', kind: 'VOTES', eventId: null, at: new Date().toISOString() },
      });
    const reads = () => server.calls.filter((c) => c.name === 'GetSportsMeet').length;

    name = 'Tally 2';
    announce();
    await waitFor(() => expect(pending).toHaveLength(1));
    // Three more votes land while that read is on its way; it has read "Tally 2".
    name = 'Tally 5';
    announce();
    announce();
    announce();
    pending[0]();
    await screen.findByText('Tally 2');
    await waitFor(() => expect(pending).toHaveLength(2));
    pending[1]();
    await screen.findByText('Tally 5');
    expect(reads()).toBe(3);
  });
});
