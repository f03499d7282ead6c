// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { SportsVoteCategory } from '../api/sportsTypes';
import { openMeetScreen } from '../testing/openMeetScreen';
import { house, meetOf, READER_ACCESS } from '../testing/sportsFactories';
import { SportsMeetAwards } from './SportsMeetAwards';

const [red, blue] = [house('Red', { id: 'red' }), house('Blue', { id: 'blue', color: null })];
const award = (overrides: Partial<SportsVoteCategory> = {}): SportsVoteCategory => ({
  id: 'award-1',
  name: 'Best Marching House',
  description: null,
  isOpen: true,
  whoCanVote: 'SIGNED_IN',
  totalVotes: 0,
  viewerVote: null,
  tallies: [
    { count: 0, house: red },
    { count: 0, house: blue },
  ],
  ...overrides,
});

function open(
  awards: SportsVoteCategory[],
  access = undefined as typeof READER_ACCESS | undefined,
  isPublished = true,
) {
  return openMeetScreen(
    <SportsMeetAwards />,
    () => meetOf({ isPublished, houses: [red, blue], voteCategories: awards }),
    {
      CreateSportsVoteCategory: () => ({ createSportsVoteCategory: { id: 'award-2' } }),
      UpdateSportsVoteCategory: () => ({ updateSportsVoteCategory: { id: 'award-1' } }),
      DeleteSportsVoteCategory: () => ({ deleteSportsVoteCategory: true }),
    },
    access,
  );
}
const lineOf = (name: string) => screen.getByRole('listitem', { name: `${name} votes` }).textContent;

describe('SportsMeetAwards', () => {
  it('reads an award without votes as "0 votes" with every house at 0%', async () => {
    open([award()]);
    await screen.findByText('0 votes · signed-in users only');
    expect(lineOf('Red')).toContain('0 (0%)');
    expect(lineOf('Blue')).toContain('0 (0%)');
  });

  it('shows each house’s share of the votes, and one vote in the singular', async () => {
    open([
      award({
        totalVotes: 3,
        whoCanVote: 'ANYONE',
        tallies: [
          { count: 2, house: blue },
          { count: 1, house: red },
        ],
      }),
      award({ id: 'award-2', name: 'Loudest', totalVotes: 1, tallies: [{ count: 1, house: red }] }),
    ]);
    await screen.findByText('3 votes · anyone can vote');
    screen.getByText('1 vote · signed-in users only');
    expect(lineOf('Blue')).toContain('2 (67%)');
  });

  it('adds an award only with a name, and empties the form once added', async () => {
    const { sent, toast } = open([]);
    await screen.findByText('No awards yet.');
    const add = screen.getByRole('button', { name: 'Add award' });
    expect(add).toHaveProperty('disabled', true);
    fireEvent.change(screen.getByRole('textbox', { name: 'Name' }), { target: { value: '   ' } });
    expect(add).toHaveProperty('disabled', true);
    expect(screen.getByRole('textbox', { name: 'Name' })).toHaveProperty('maxLength', 80);
    fireEvent.change(screen.getByRole('textbox', { name: 'Name' }), { target: { value: ' Best Marching House ' } });
    fireEvent.change(screen.getByRole('combobox', { name: 'Who can vote' }), { target: { value: 'ANYONE' } });
    fireEvent.click(add);
    await waitFor(() => expect(toast()).toMatchObject({ result: 'success', message: 'Award added.' }));
    expect(sent('CreateSportsVoteCategory')[0].variables).toEqual({
      meetId: 'meet-1',
      input: { name: 'Best Marching House', description: '', whoCanVote: 'ANYONE' },
    });
    expect(screen.getByRole('textbox', { name: 'Name' })).toHaveProperty('value', '');
  });

  it('closes voting, changes the audience and deletes after asking', async () => {
    const { sent, toast } = open([award()], undefined, false);
    await screen.findByText('Voting opens to parents, students and staff once the meet is published.');
    const card = screen.getByRole('region', { name: 'Best Marching House' });
    fireEvent.click(within(card).getByRole('button', { name: 'Close voting' }));
    await waitFor(() => expect(toast()).toMatchObject({ message: 'Voting closed.' }));
    fireEvent.change(within(card).getByRole('combobox', { name: 'Who can vote' }), { target: { value: 'ANYONE' } });
    await waitFor(() => expect(sent('UpdateSportsVoteCategory')).toHaveLength(2));
    expect(sent('UpdateSportsVoteCategory').map((c) => c.variables.input)).toEqual([
      { isOpen: false },
      { whoCanVote: 'ANYONE' },
    ]);
    fireEvent.click(within(card).getByRole('button', { name: 'Delete' }));
    screen.getByText('"Best Marching House" and every vote cast for it will be removed.');
    fireEvent.click(screen.getByRole('button', { name: 'Ok' }));
    await waitFor(() => expect(toast()).toMatchObject({ message: 'Award deleted.' }));
  });

  it('gives a reader the tallies without any control', async () => {
    open([], READER_ACCESS);
    await screen.findByText('No awards yet. Your admin can add awards for people to vote on.');
    expect(screen.queryByRole('button', { name: 'Add award' })).toBeNull();
  });
});
