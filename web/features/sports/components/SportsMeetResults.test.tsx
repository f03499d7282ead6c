// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { SportsEvent, SportsResult } from '../api/sportsTypes';
import { openMeetScreen } from '../testing/openMeetScreen';
import { athlete, entryOf, eventOf, house, meetOf, READER_ACCESS } from '../testing/sportsFactories';
import { RESULTS_SAVED } from './SportsResultsEntry';
import { SportsMeetResults } from './SportsMeetResults';

const red = house('Red');
const [ada, bea, guest] = [athlete('Ada Obi', red), athlete('Bea Ude', red), athlete('Cy Guest', null)];
const entries = [ada, bea, guest].map((a) => entryOf(a));
const resultOf = (i: number, position: number): SportsResult => ({
  id: `r${i}`,
  entryId: entries[i].id,
  position,
  value: null,
  pointsEarned: 0,
  medal: null,
});

type SentResult = { entryId: string; position: number; value: number | null };

function open(results: SportsResult[] = [], access = undefined as typeof READER_ACCESS | undefined) {
  let event: SportsEvent = eventOf({ entries, results, entryCount: 3, resultCount: results.length });
  const meet = () => meetOf({ houses: [red], pointsTable: [10, 8, 6], events: [event], athletes: [ada, bea, guest] });
  const setResults = (next: SportsResult[]) => {
    event = { ...event, results: next, resultCount: next.length };
  };
  // The server keeps what is saved as numbers, so a time typed 12.50 comes back as 12.5.
  const save = (v: Record<string, unknown>) => {
    setResults(
      (v.results as SentResult[]).map((r, i) => ({
        ...resultOf(
          entries.findIndex((e) => e.id === r.entryId),
          r.position,
        ),
        id: `s${i}`,
        value: r.value,
      })),
    );
    return { saveSportsEventResults: { id: 'event-1', status: 'COMPLETED' } };
  };
  const rig = openMeetScreen(<SportsMeetResults />, meet, { SaveSportsEventResults: save }, access);
  return { ...rig, setResults };
}

const choose = async () =>
  fireEvent.change(await screen.findByRole('combobox', { name: 'Event' }), { target: { value: 'event-1' } });
const position = (name: string) => screen.getByRole('combobox', { name: `Position of ${name}` }) as HTMLSelectElement;
const pointsOf = (name: string) =>
  within(screen.getByRole('row', { name: new RegExp(name) }))
    .getAllByRole('cell')
    .at(-1)!;

describe('SportsMeetResults', () => {
  it('previews a tie for 1st as gold with the 1st-place points, a guest as gold with 0, and offers up to 8th', async () => {
    const { sent, toast } = open();
    await choose();
    expect(
      within(position('Ada Obi'))
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toHaveLength(9);
    fireEvent.change(position('Ada Obi'), { target: { value: '1' } });
    fireEvent.change(position('Bea Ude'), { target: { value: '1' } });
    fireEvent.change(position('Cy Guest'), { target: { value: '1' } });
    expect(pointsOf('Ada Obi').textContent).toBe('\u{1F947} 10');
    expect(pointsOf('Bea Ude').textContent).toBe('\u{1F947} 10');
    expect(pointsOf('Cy Guest').textContent).toBe('\u{1F947} 0');
    screen.getByText(/3 of 3 placed\. Saving marks the event completed\./);
    fireEvent.change(screen.getByRole('spinbutton', { name: 'Value of Ada Obi' }), { target: { value: '12.5' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save results' }));
    await waitFor(() => expect(toast()).toMatchObject({ result: 'success', message: RESULTS_SAVED }));
    expect(sent('SaveSportsEventResults')[0].variables.results).toEqual([
      { entryId: entries[0].id, position: 1, value: 12.5 },
      { entryId: entries[1].id, position: 1, value: null },
      { entryId: entries[2].id, position: 1, value: null },
    ]);
  });

  it('keeps unsaved positions through a live refresh, and shows a refresh at once when nothing was edited', async () => {
    const { announce, setResults, sent } = open();
    await choose();
    fireEvent.change(position('Ada Obi'), { target: { value: '2' } });
    setResults([resultOf(1, 1)]);
    announce();
    await waitFor(() => expect(sent('GetSportsMeet').length).toBeGreaterThan(1));
    await screen.findByText(/\(1\/3\)/);
    expect(position('Ada Obi').value).toBe('2');
    expect(position('Bea Ude').value).toBe('');
    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    expect(position('Bea Ude').value).toBe('1');
    setResults([resultOf(1, 1), resultOf(0, 3)]);
    announce();
    await waitFor(() => expect(position('Ada Obi').value).toBe('3'));
  });

  it('follows the server again once saved, though it keeps a time typed 12.50 as 12.5', async () => {
    const { announce, setResults } = open();
    await choose();
    fireEvent.change(position('Ada Obi'), { target: { value: '1' } });
    fireEvent.change(screen.getByRole('spinbutton', { name: 'Value of Ada Obi' }), { target: { value: '12.50' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save results' }));
    await waitFor(() => expect(screen.queryByRole('button', { name: 'Undo' })).toBeNull());
    setResults([{ ...resultOf(0, 2), value: 12.5 }]);
    announce();
    await waitFor(() => expect(position('Ada Obi').value).toBe('2'));
  });

  it('shows a reader the saved positions without controls', async () => {
    open([resultOf(0, 2)], READER_ACCESS);
    await choose();
    expect(screen.queryByRole('button', { name: 'Save results' })).toBeNull();
    expect(screen.getByRole('row', { name: /Ada Obi/ }).textContent).toContain('2nd');
    screen.getByText(/Only the admin or a sports official can enter results\./);
  });
});
