// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SchemeWeek } from '../utils/schemeOfWork';
import { SchemeWeekCard } from './SchemeWeekCard';

const pending = { id: 't1', title: 'Fractions', objective: null, status: 'PENDING_REVIEW' };
const lockedBy = { id: 't2', firstName: 'Musa', lastName: 'Ibrahim' };
const week = (overrides: Partial<SchemeWeek> = {}): SchemeWeek => ({
  id: 'w3',
  weekNumber: 3,
  topics: [{ strand: null, topic: pending }],
  topic: pending,
  status: 'DRAFT',
  syncStatus: 'SYNCED',
  lockedBy,
  lockedAt: '2030-01-01T10:00:00.000Z',
  ...overrides,
});

afterEach(cleanup);

describe('a week card', () => {
  it.each([
    ['a week being written', week(), ['New Entry', 'Musa editing…'], []],
    [
      'a week in conflict, whatever its topics and lock',
      week({ syncStatus: 'CONFLICT' }),
      ['Conflict — admin review'],
      ['New Entry', 'Musa editing…'],
    ],
    [
      'its single topic without a list',
      week({ topics: [], lockedBy: null }),
      ['New Entry'],
      ['Musa editing…', 'Conflict — admin review'],
    ],
  ])('%s shows its own marks', (_, shown, present, absent) => {
    render(<SchemeWeekCard week={shown} editable flagged={false} onOpen={() => undefined} />);
    for (const text of present) screen.getByText(text);
    for (const text of absent) expect(screen.queryByText(text)).toBeNull();
  });

  it('counts failed changes, and discards them without opening the week', () => {
    const onOpen = vi.fn();
    const onDiscard = vi.fn();
    render(
      <SchemeWeekCard
        week={week()}
        editable
        flagged={false}
        onOpen={onOpen}
        editStatus={{ pending: 0, failed: 2, failedRows: [] }}
        onDiscardFailedEdits={onDiscard}
      />,
    );
    screen.getByText("Couldn't sync (2)");
    fireEvent.click(screen.getByRole('button', { name: 'Discard' }));
    expect(onDiscard).toHaveBeenCalledWith('w3');
    expect(onOpen).not.toHaveBeenCalled();
    fireEvent.click(screen.getByText('Week 3'));
    expect(onOpen).toHaveBeenCalledWith(week());
  });
});
