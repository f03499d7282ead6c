// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Route, Routes } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import type { SportsMeetSummary } from '../api/sportsTypes';
import { ADMIN_ACCESS, house, meetOf, READER_ACCESS, standing } from '../testing/sportsFactories';
import { SportsMeets } from './SportsMeets';

const summary = (overrides: Partial<SportsMeetSummary>): SportsMeetSummary => {
  const { id, schoolId, name, description, status, isPublished, isPublic, startDate, endDate, venue, coverImage } =
    meetOf();
  return {
    ...{ id, schoolId, name, description, status, isPublished, isPublic, startDate, endDate, venue, coverImage },
    eventCount: 4,
    completedEventCount: 1,
    standings: [],
    ...overrides,
  };
};

function open(meets: SportsMeetSummary[], access = ADMIN_ACCESS, more: Record<string, OperationHandler> = {}) {
  const server = createFakeServer({ GetSportsMeets: () => ({ mySportsAccess: access, sportsMeets: meets }), ...more });
  const tree = renderTree(server, '/admin/sports');
  render(
    tree.wrap(
      <Routes>
        <Route path="/admin/sports" element={<SportsMeets />} />
        <Route path="/admin/sports/:meetId/overview" element={<p>The new meet</p>} />
      </Routes>,
    ),
  );
  return { server, toast: () => tree.store.getState().notification };
}

describe('SportsMeets', () => {
  it('shows the leader only once a house has points', async () => {
    const red = house('Red');
    const blue = house('Blue');
    open([
      summary({ id: 'a', name: 'Nobody scored', standings: [standing(red, 0), standing(blue, 0, 1)] }),
      summary({ id: 'b', name: 'Blue ahead', standings: [standing(blue, 14), standing(red, 9, 2)] }),
    ]);
    const scored = await screen.findByRole('button', { name: 'Blue ahead' });
    expect(scored.textContent).toContain('Leading: Blue (14 pts)');
    expect(screen.getByRole('button', { name: 'Nobody scored' }).textContent).not.toContain('Leading');
    expect(scored.textContent).toContain('1/4 events done');
  });

  it('tells a reader with no meets that the admin has not set one up, with no form', async () => {
    open([], READER_ACCESS);
    await screen.findByText(/No meets yet\. Your admin hasn't set one up\./);
    expect(screen.queryByRole('region', { name: 'New meet' })).toBeNull();
  });

  it('creates a meet and opens it; without a start day nothing is sent', async () => {
    const { server, toast } = open([], ADMIN_ACCESS, { CreateSportsMeet: () => ({ createSportsMeet: { id: 'new' } }) });
    await screen.findByText(/Create one above to get started\./);
    fireEvent.change(screen.getByRole('textbox', { name: 'Name' }), { target: { value: 'Sports Day' } });
    fireEvent.click(screen.getByRole('button', { name: 'Create meet' }));
    expect(toast()).toMatchObject({ result: 'error', message: 'Choose the day the meet starts.' });
    fireEvent.change(screen.getByLabelText('Starts'), { target: { value: '2026-03-04' } });
    fireEvent.click(screen.getByRole('button', { name: 'Create meet' }));
    await screen.findByText('The new meet');
    expect(toast()).toMatchObject({ message: 'Meet created. Choose its houses and add events next.' });
    await waitFor(() =>
      expect(server.calls.find((c) => c.name === 'CreateSportsMeet')?.variables.input).toEqual({
        name: 'Sports Day',
        startDate: '2026-03-04T00:00:00.000Z',
        endDate: null,
        venue: '',
      }),
    );
  });
});
