// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { openMeetScreen } from '../testing/openMeetScreen';
import { athlete, entryOf, eventOf, house, meetOf } from '../testing/sportsFactories';
import { LANE_TAKEN } from './SportsStartList';
import { SportsMeetHeats } from './SportsMeetHeats';

const red = house('Red');
const runners = ['Ada', 'Bea', 'Cy'].map((n) => athlete(`${n} Test`, red));
const heats = [1, 2].map((order) => ({ id: `h${order}`, name: `Heat ${order}`, order, status: 'UPCOMING' }));

function open() {
  const event = eventOf({ heats, entries: runners.map((a) => entryOf(a)), entryCount: 3 });
  return openMeetScreen(<SportsMeetHeats />, () => meetOf({ houses: [red], events: [event], athletes: runners }), {
    SetSportsEventLanes: () => ({ setSportsEventLanes: { id: event.id } }),
    CreateSportsHeat: () => ({ createSportsHeat: { id: 'h3' } }),
  });
}

const lane = (name: string) => screen.getByRole('textbox', { name: `Lane for ${name}` }) as HTMLInputElement;
const heat = (name: string) => screen.getByRole('combobox', { name: `Heat for ${name}` }) as HTMLSelectElement;

describe('SportsMeetHeats', () => {
  it('blocks saving a lane typed twice in one heat, then saves the spread start list', async () => {
    const { sent, toast } = open();
    fireEvent.change(await screen.findByRole('combobox', { name: 'Event' }), { target: { value: 'event-1' } });
    expect(screen.getByRole('option', { name: '100m · Open (3 entered, 2 heats)' })).toBeTruthy();
    fireEvent.change(heat('Ada Test'), { target: { value: 'h1' } });
    fireEvent.change(heat('Bea Test'), { target: { value: 'h1' } });
    fireEvent.change(lane('Ada Test'), { target: { value: '3' } });
    fireEvent.change(lane('Bea Test'), { target: { value: '0x3' } });
    expect(lane('Bea Test').value).toBe('03');
    expect(screen.getAllByText('lane taken', { exact: false })).toHaveLength(2);
    fireEvent.click(screen.getByRole('button', { name: 'Save start list' }));
    expect(toast()).toMatchObject({ result: 'error', message: LANE_TAKEN });
    expect(sent('SetSportsEventLanes')).toHaveLength(0);

    fireEvent.click(screen.getByRole('button', { name: 'Spread across heats' }));
    expect([heat('Ada Test').value, heat('Bea Test').value, heat('Cy Test').value]).toEqual(['h1', 'h2', 'h1']);
    expect([lane('Ada Test').value, lane('Bea Test').value, lane('Cy Test').value]).toEqual(['1', '1', '2']);
    fireEvent.click(screen.getByRole('button', { name: 'Save start list' }));
    await waitFor(() => expect(toast()).toMatchObject({ result: 'success', message: 'Start list saved.' }));
    expect(sent('SetSportsEventLanes')[0].variables.entries).toEqual([
      { entryId: 'entry-athlete-ada-test', heatId: 'h1', lane: 1 },
      { entryId: 'entry-athlete-bea-test', heatId: 'h2', lane: 1 },
      { entryId: 'entry-athlete-cy-test', heatId: 'h1', lane: 2 },
    ]);
  });

  it('adds the suggested heat name when the field is empty, and offers a Final', async () => {
    const { sent } = open();
    fireEvent.change(await screen.findByRole('combobox', { name: 'Event' }), { target: { value: 'event-1' } });
    const card = within(screen.getByRole('region', { name: 'Heats' }));
    fireEvent.click(card.getByRole('button', { name: 'Add heat' }));
    await waitFor(() => expect(sent('CreateSportsHeat')).toHaveLength(1));
    expect(sent('CreateSportsHeat')[0].variables.input).toEqual({ name: 'Heat 3' });
    card.getByRole('button', { name: 'Add a Final' });
  });
});
