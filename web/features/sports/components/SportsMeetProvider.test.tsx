// @vitest-environment jsdom
import { fireEvent, render, screen } from '@testing-library/react';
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
});
