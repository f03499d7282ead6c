// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import { CassFromAssignments } from './CassFromAssignments';

afterEach(cleanup);

const SCOPE = { school: 'sc1', subject: 'sub1', classLevel: 7, term: 't1' };
const CHOICE = (id: string, title: string) => ({
  id,
  title,
  dueDate: '2031-03-07T12:00:00.000Z',
  className: 'JSS 1 A',
  gradedCount: 3,
});

function mount(
  handlers: Record<string, OperationHandler>,
  casses = [{ id: 'c1', name: 'first test', percentage: 20 }],
) {
  const server = createFakeServer(handlers);
  const onApply = vi.fn();
  const onClose = vi.fn();
  render(
    renderTree(server).wrap(<CassFromAssignments casses={casses} scope={SCOPE} onApply={onApply} onClose={onClose} />),
  );
  return { server, onApply, onClose };
}

const fillButton = () => screen.getByRole('button', { name: /Fill scores|Working it out…/ });

describe('CassFromAssignments', () => {
  it('preselects the only component, shows its weight and lists each assignment with its line', async () => {
    mount({ CassAssignmentChoices: () => ({ cassAssignmentChoices: [CHOICE('a1', 'Fractions')] }) });
    expect(screen.getByRole('combobox')).toHaveProperty('value', 'c1');
    expect(screen.getByRole('option').textContent).toBe('First Test (out of 20)');
    await screen.findByText('Fractions');
    expect(screen.getByText('JSS 1 A · due 07 Mar · 3 marked')).toBeTruthy();
    // With one assignment there is nothing to tick all of.
    expect(screen.queryByRole('button', { name: 'Select all' })).toBeNull();
    expect(fillButton()).toHaveProperty('disabled', true);
  });

  it('ticks all and clears all with more than one assignment', async () => {
    mount({
      CassAssignmentChoices: () => ({ cassAssignmentChoices: [CHOICE('a1', 'Fractions'), CHOICE('a2', 'Decimals')] }),
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Select all' }));
    expect(screen.getAllByRole('checkbox', { checked: true })).toHaveLength(2);
    fireEvent.click(screen.getByRole('button', { name: 'Clear all' }));
    expect(screen.queryAllByRole('checkbox', { checked: true })).toHaveLength(0);
  });

  it('fills from marks of one whole local day when from and to are the same, and not when from is after to', async () => {
    const answer = {
      proposals: [{ student: 's1', percentage: 75, graded: 2, counted: 2 }],
      assignmentCount: 2,
      skippedStudents: 0,
    };
    const { server, onApply } = mount({
      CassAssignmentChoices: () => ({ cassAssignmentChoices: [] }),
      CassFromAssignments: () => ({ cassFromAssignments: answer }),
    });
    await screen.findByText('There are no assignments in this subject for this class and term.');
    fireEvent.click(screen.getByRole('radio', { name: /Marks given between two dates/ }));
    const [from, to] = document.querySelectorAll('input[type="date"]');
    fireEvent.change(from, { target: { value: '2031-03-06' } });
    fireEvent.change(to, { target: { value: '2031-03-05' } });
    expect(fillButton()).toHaveProperty('disabled', true);
    fireEvent.change(from, { target: { value: '2031-03-05' } });
    fireEvent.click(fillButton());
    await waitFor(() => expect(onApply).toHaveBeenCalledWith('c1', answer));
    expect(server.calls.find((c) => c.name === 'CassFromAssignments')?.variables.input).toEqual({
      ...SCOPE,
      missingAsZero: false,
      from: new Date(2031, 2, 5, 0, 0, 0, 0).toISOString(),
      to: new Date(2031, 2, 5, 23, 59, 59, 999).toISOString(),
    });
  });

  it.each([
    [
      'no proposals from some assignments',
      { proposals: [], assignmentCount: 2, skippedStudents: 4 },
      'None of the students has a mark for these assignments.',
    ],
    [
      'no proposals and no assignments',
      { proposals: [], assignmentCount: 0, skippedStudents: 0 },
      'No marked assignments were found for that choice.',
    ],
    ['a failure', new Error('The term is closed.'), 'The term is closed.'],
  ])('stays open with its choices after %s', async (_, outcome, text) => {
    const { onApply, onClose } = mount({
      CassAssignmentChoices: () => ({ cassAssignmentChoices: [CHOICE('a1', 'Fractions')] }),
      CassFromAssignments: () => {
        if (outcome instanceof Error) throw outcome;
        return { cassFromAssignments: outcome };
      },
    });
    fireEvent.click(await screen.findByRole('checkbox', { name: /Fractions/ }));
    fireEvent.click(fillButton());
    await screen.findByText(text);
    expect(screen.getByRole('checkbox', { name: /Fractions/ })).toHaveProperty('checked', true);
    expect(onApply).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
  });

  it('refuses to close while the fill is worked out, and closes on a click outside afterwards', async () => {
    let answer: (value: unknown) => void = () => undefined;
    const { onClose } = mount({
      CassAssignmentChoices: () => ({ cassAssignmentChoices: [CHOICE('a1', 'Fractions')] }),
      CassFromAssignments: () => new Promise((resolve) => (answer = resolve)),
    });
    fireEvent.click(await screen.findByRole('checkbox', { name: /Fractions/ }));
    fireEvent.click(fillButton());
    await screen.findByRole('button', { name: 'Working it out…' });
    const backdrop = screen.getByRole('dialog').parentElement!;
    fireEvent.click(backdrop);
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onClose).not.toHaveBeenCalled();
    answer({ cassFromAssignments: { proposals: [], assignmentCount: 0, skippedStudents: 0 } });
    await screen.findByText('No marked assignments were found for that choice.');
    fireEvent.click(screen.getByRole('dialog'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(backdrop);
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
