// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { openMeetScreen } from '../testing/openMeetScreen';
import { athlete, entryOf, eventOf, house, meetOf, READER_ACCESS } from '../testing/sportsFactories';
import { SportsMeetAthletes } from './SportsMeetAthletes';
import { SportsMeetEvents } from './SportsMeetEvents';

const red = house('Red');
const boy = athlete('Bo Red', red);
const girl = athlete('Gia Red', red, { gender: 'FEMALE' });
const sprint = eventOf({ id: 'e1', name: '100m', gender: 'MALE', entries: [entryOf(boy)], entryCount: 1 });
const jump = eventOf({
  id: 'e2',
  name: 'Long jump',
  category: 'FIELD',
  gender: 'MIXED',
  entries: [entryOf(boy, { id: 'x' })],
});
const meet = () => meetOf({ houses: [red], athletes: [boy, girl], events: [sprint, jump] });

describe('SportsMeetEvents', () => {
  it('lists events by kind and offers only eligible athletes for the chosen event', async () => {
    const { sent } = openMeetScreen(<SportsMeetEvents />, meet, {
      AddSportsEntry: () => ({ addSportsEntry: { id: 'new' } }),
    });
    fireEvent.click(await screen.findByRole('tab', { name: 'Field' }));
    expect(screen.queryByText('100m')).toBeNull();
    fireEvent.click(screen.getByRole('tab', { name: 'Novelty' }));
    screen.getByText('No events of this kind.');
    fireEvent.click(screen.getByRole('tab', { name: 'All' }));
    fireEvent.click(screen.getByText('100m'));
    const panel = within(screen.getByRole('region', { name: '100m · Boys' }));
    // The boy is entered already and the girl may not run in a boys' race.
    expect(panel.getAllByRole('option').map((o) => o.textContent)).toEqual(['Choose…']);
    fireEvent.click(screen.getByText('Long jump'));
    const mixed = within(screen.getByRole('region', { name: 'Long jump · Mixed' }));
    fireEvent.change(mixed.getByRole('combobox', { name: 'Enter an athlete' }), { target: { value: girl.id } });
    fireEvent.click(mixed.getByRole('button', { name: 'Enter' }));
    await waitFor(() => expect(sent('AddSportsEntry')).toHaveLength(1));
    expect(sent('AddSportsEntry')[0].variables).toEqual({ eventId: 'e2', athleteId: girl.id });
  });

  it('sends an empty "Athletes per house" as 3', async () => {
    const { sent, toast } = openMeetScreen(<SportsMeetEvents />, meet, {
      CreateSportsEvent: () => ({ createSportsEvent: { id: 'e3' } }),
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Add event' }));
    fireEvent.change(screen.getByRole('textbox', { name: 'Name' }), { target: { value: 'Shot put' } });
    fireEvent.change(screen.getByRole('spinbutton', { name: 'Athletes per house' }), { target: { value: '' } });
    fireEvent.click(
      within(screen.getByRole('region', { name: 'New event' })).getByRole('button', { name: 'Add event' }),
    );
    await waitFor(() => expect(toast()).toMatchObject({ result: 'success', message: 'Event added.' }));
    expect(sent('CreateSportsEvent')[0].variables.input).toMatchObject({
      name: 'Shot put',
      maxParticipantsPerHouse: 3,
    });
    expect(screen.queryByRole('region', { name: 'New event' })).toBeNull();
  });

  it('shows a reader the lists, counting each athlete\u2019s events, with no way to change them', async () => {
    openMeetScreen(<SportsMeetAthletes />, meet, {}, READER_ACCESS);
    const row = await screen.findByRole('row', { name: /Bo Red/ });
    expect(within(row).getAllByRole('cell').at(-1)!.textContent).toBe('2');
    screen.getByText(/Only the admin or a sports official can add or remove athletes\./);
    expect(screen.queryByRole('button', { name: /Remove/ })).toBeNull();
  });
});
