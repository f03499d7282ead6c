// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { Outlet, Route, Routes } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import type { SportsMeet } from '../api/sportsTypes';
import { ADMIN_ACCESS, house, meetOf, READER_ACCESS, standing } from '../testing/sportsFactories';
import { SportsMeetOverview } from './SportsMeetOverview';
import { SportsMeetProvider } from './SportsMeetProvider';

function open(
  meet: SportsMeet | (() => SportsMeet),
  access = ADMIN_ACCESS,
  more: Record<string, OperationHandler> = {},
) {
  const server = createFakeServer({
    GetSportsMeet: () => ({ mySportsAccess: access, sportsMeet: typeof meet === 'function' ? meet() : meet }),
    ...more,
  });
  const tree = renderTree(server, '/admin/sports/meet-1');
  render(
    tree.wrap(
      <Routes>
        <Route path="/admin/sports" element={<p>All the meets</p>} />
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
      </Routes>,
    ),
  );
  const sent = (name: string) => server.calls.filter((c) => c.name === name);
  const toast = () => tree.store.getState().notification;
  return { server, sent, toast };
}

const places = () => within(screen.getByRole('region', { name: 'Points for each place' })).getAllByRole('textbox');
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
/** The settings' own Undo: the description's editor has an Undo of its own in its formatting bar. */
const settingsUndo = () =>
  screen.queryAllByRole('button', { name: 'Undo' }).find((b) => !b.closest('[role="toolbar"]')) ?? null;

describe('SportsMeetOverview', () => {
  it('gives the admin the settings: changed only while edited, Undo puts the server back', async () => {
    open(meetOf());
    const venue = (await screen.findByRole('textbox', { name: 'Venue' })) as HTMLInputElement;
    expect(button('Save changes').disabled).toBe(true);
    expect(settingsUndo()).toBeNull();
    fireEvent.change(venue, { target: { value: 'Stadium' } });
    expect(button('Save changes').disabled).toBe(false);
    fireEvent.click(settingsUndo()!);
    expect(venue.value).toBe('School field');
    expect(button('Save changes').disabled).toBe(true);
    expect(settingsUndo()).toBeNull();
  });

  it('keeps only digits in a place and sends a cleared place as 0', async () => {
    const { sent, toast } = open(meetOf(), ADMIN_ACCESS, {
      UpdateSportsMeet: () => ({ updateSportsMeet: { id: 'meet-1' } }),
    });
    await screen.findByText('Points for each place');
    fireEvent.change(places()[0], { target: { value: '1a2' } });
    expect((places()[0] as HTMLInputElement).value).toBe('12');
    fireEvent.change(places()[1], { target: { value: '' } });
    fireEvent.click(button('Save changes'));
    await waitFor(() => expect(toast()).toMatchObject({ result: 'success', message: 'Meet saved.' }));
    expect(sent('UpdateSportsMeet')[0].variables.input).toMatchObject({ pointsTable: [12, 0, 6], endDate: null });
  });

  it('refuses to save without a start day, sending nothing', async () => {
    const { sent, toast } = open(meetOf());
    const starts = (await screen.findByLabelText('Starts')) as HTMLInputElement;
    fireEvent.change(starts, { target: { value: '' } });
    fireEvent.click(button('Save changes'));
    expect(toast()).toMatchObject({ result: 'error', message: 'Choose the day the meet starts.' });
    expect(sent('UpdateSportsMeet')).toHaveLength(0);
  });

  it.each([
    ['one place cannot be shortened', [5], 'Remove last place', 'Add a place'],
    [
      'twelve places cannot be lengthened',
      Array.from({ length: 12 }, (_, i) => 12 - i),
      'Add a place',
      'Remove last place',
    ],
  ])('%s', async (_case, pointsTable, disabled, enabled) => {
    open(meetOf({ pointsTable }));
    await screen.findByText('Points for each place');
    expect(button(disabled).disabled).toBe(true);
    expect(button(enabled).disabled).toBe(false);
  });

  it('shows a reader the state and programme without publishing or settings, and no leader while all have 0', async () => {
    const red = house('Red');
    open(meetOf({ programme: '<p>March past at 9</p>', houses: [red], standings: [standing(red, 0)] }), READER_ACCESS);
    await screen.findByText('March past at 9');
    expect(screen.getByText('Draft: only staff can see it')).toBeTruthy();
    expect(screen.getByText('—')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Publish' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Save changes' })).toBeNull();
  });

  it("follows another user's change of the meet as soon as it is announced", async () => {
    let name = 'Inter-House Sports 2026';
    const { server } = open(() => meetOf({ name }), READER_ACCESS);
    await screen.findByText('Inter-House Sports 2026');
    await waitFor(() => expect(server.subscriberCount('SportsMeetUpdated')).toBe(1));
    name = 'Grand Sports Day';
    server.push('SportsMeetUpdated', {
      sportsMeetUpdated: { meetId: 'meet-1', kind: 'MEET', eventId: null, at: '2026-03-04T10:00:00.000Z' },
    });
    await screen.findByText('Grand Sports Day');
  });

  it('publishes through the server and says where the meet now shows', async () => {
    let published = false;
    const { toast } = open(() => meetOf({ isPublished: published }), ADMIN_ACCESS, {
      PublishSportsMeet: ({ published: to }) => {
        published = to as boolean;
        return { publishSportsMeet: { id: 'meet-1', isPublished: published } };
      },
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Publish' }));
    await waitFor(() =>
      expect(toast()).toMatchObject({ result: 'success', message: 'Published. The meet is now in the Explore feed.' }),
    );
    await screen.findByRole('button', { name: 'Unpublish' });
  });

  it('deletes the meet after asking, and goes back to the list', async () => {
    const { toast } = open(meetOf(), ADMIN_ACCESS, { DeleteSportsMeet: () => ({ deleteSportsMeet: true }) });
    fireEvent.click(await screen.findByRole('button', { name: 'Delete meet' }));
    const dialog = await screen.findByRole('dialog', { name: 'Delete this meet?' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Ok' }));
    await screen.findByText('All the meets');
    expect(toast()).toMatchObject({ result: 'success', message: 'Meet deleted.' });
  });

  it('says so when the server has no such meet', async () => {
    open(meetOf(), ADMIN_ACCESS, { GetSportsMeet: () => ({ mySportsAccess: ADMIN_ACCESS, sportsMeet: null }) });
    await screen.findByText("This meet doesn't exist any more, or you can't open it.");
  });
});
