// @vitest-environment jsdom
import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { voteSessionFromServer, type VoteSession } from '../utils/voting';
import { SessionDetail, type SessionDetailProps } from './SessionDetail';

const people = new Map([
  ['a', { firstName: 'Ada', lastName: 'Obi', image: null }],
  ['b', { firstName: 'Bola', lastName: 'Ade', image: null }],
]);

/** A pending session of Ada, Bola and someone in no table, with these counts; closed yesterday. */
const session = (counts: number[], fields: Partial<VoteSession> = {}): VoteSession => ({
  ...voteSessionFromServer({ id: 's', title: 'Head Girl', status: 'PENDING', decidedBy: 'VOTES' }, 'school'),
  duration: { start: '2026-01-01T08:00:00Z', end: '2026-01-02T08:00:00Z' },
  nominees: ['a', 'b', 'c'].map((id, i) => ({ id: `n${i}`, nominee: { id, model: 'Student' }, voteCount: counts[i] })),
  ...fields,
});

function show(value: VoteSession, props: Partial<SessionDetailProps> = {}) {
  const handlers = { onConclude: vi.fn(), onDisqualify: vi.fn() };
  render(
    <SessionDetail
      session={value}
      people={people}
      online
      busy={false}
      onClose={() => {}}
      onCancel={() => {}}
      onDelete={() => {}}
      {...handlers}
      {...props}
    />,
  );
  return handlers;
}

const conclude = () => screen.getByRole('button', { name: 'Conclude & Declare Winner' });

describe('a session’s detail', () => {
  it('shows each nominee’s count and bar, "Unknown" for a person found nowhere', () => {
    show(session([4, 2, 0]));
    const rows = screen.getAllByTestId('nominee-row');
    expect(rows.map((row) => within(row).getByRole('strong').textContent)).toEqual(['Ada Obi', 'Bola Ade', 'Unknown']);
    expect(screen.getAllByTestId('vote-bar').map((bar) => bar.style.width)).toEqual(['100%', '50%', '0%']);
  });

  it('asks for a pick on a tie, and concludes with it', () => {
    const { onConclude } = show(session([3, 3, 1]));
    screen.getByText('The top candidates are tied — an explicit winner is required.');
    screen.getByText('The vote is tied — pick a winner below');
    expect(conclude()).toHaveProperty('disabled', true);
    fireEvent.change(screen.getByRole('combobox', { name: 'Winner' }), { target: { value: 'b' } });
    fireEvent.click(conclude());
    expect(onConclude).toHaveBeenCalledWith('b');
  });

  it('keeps disqualifying offline closed once voting has started, and needs a reason', () => {
    const { onDisqualify } = show(session([1, 0, 0], { duration: { start: '2026-01-01T08:00:00Z', end: null } }), {
      online: false,
    });
    const button = screen.getByRole('button', { name: 'Disqualify Bola Ade' });
    expect([button.title, (button as HTMLButtonElement).disabled]).toEqual([
      'Go online to disqualify after voting has started',
      true,
    ]);
    screen.getByText('Offline conclusion is only allowed after the voting window closes');
    expect(conclude()).toHaveProperty('disabled', true);
    expect(onDisqualify).not.toHaveBeenCalled();
  });

  it('disqualifies with the reason typed', () => {
    const { onDisqualify } = show(session([0, 0, 0]));
    fireEvent.click(screen.getByRole('button', { name: 'Disqualify Ada Obi' }));
    const confirm = screen.getByRole('button', { name: 'Disqualify' });
    expect(confirm).toHaveProperty('disabled', true);
    fireEvent.change(screen.getByPlaceholderText('Required — shown in the session record'), {
      target: { value: ' Left the school ' },
    });
    fireEvent.click(confirm);
    expect(onDisqualify).toHaveBeenCalledWith(expect.objectContaining({ id: 'n0' }), 'Left the school');
  });

  it('marks the winner of a concluded session and offers no conclusion', () => {
    show(session([1, 5, 0], { status: 'CONCLUDED', result: [{ result: { id: 'b', model: 'Student' } }] }));
    expect(within(screen.getAllByTestId('nominee-row')[1]).getByText('Winner')).toBeTruthy();
    screen.getByText('Session is not pending');
    expect(screen.queryByRole('button', { name: 'Conclude & Declare Winner' })).toBeNull();
  });
});
