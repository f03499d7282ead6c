// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { setSchool } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import { CassScoreRulesSettings } from './CassScoreRulesSettings';

afterEach(cleanup);

const SCHOOL_ID = 'school-1';
const DEFAULTS = { missing: 'ZERO', absent: 'ZERO', excused: 'LEAVE_OUT', publishWhenMissing: 'WARN' };
const LEAVE_OUT = 'Left out (total worked out from the other scores)';

function open(handlers: Record<string, OperationHandler>) {
  const server = createFakeServer(handlers);
  const tree = renderTree(server, '/admin/settings', (store) => store.dispatch(setSchool({ id: SCHOOL_ID })));
  render(tree.wrap(<CassScoreRulesSettings />));
  return { server, store: tree.store };
}

const group = (name: string) => screen.getByRole('group', { name });
const choice = (groupName: string, label: string) =>
  within(group(groupName)).getByRole('radio', { name: label }) as HTMLInputElement;
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const loaded = () => waitFor(() => expect(group("A score that isn't entered")).not.toHaveProperty('disabled', true));

describe('CassScoreRulesSettings', () => {
  it("loads the school's rule, with defaults for values it doesn't allow", async () => {
    const { server } = open({
      CassScoreRules: () => ({
        cassScoreRules: { missing: 'LEAVE_OUT', absent: 'leave_out', excused: 'SKIP', publishWhenMissing: 'BLOCK' },
      }),
    });
    expect(screen.getByText('Loading…')).toBeTruthy();
    await loaded();
    expect(server.calls[0]).toEqual({ name: 'CassScoreRules', variables: { school: SCHOOL_ID } });
    expect(choice("A score that isn't entered", LEAVE_OUT).checked).toBe(true);
    expect(choice('A score marked Absent (ABS)', 'Counts as 0').checked).toBe(true);
    expect(choice('A score marked Excused (EX)', LEAVE_OUT).checked).toBe(true);
    expect(
      choice(
        'Publishing a report with scores not entered',
        'Stop it unless a reason is given (the reason is kept in the Ledger)',
      ).checked,
    ).toBe(true);
    expect(button('Save').disabled).toBe(true);
  });

  it('enables Save only while the choices differ from the saved rule', async () => {
    open({ CassScoreRules: () => ({ cassScoreRules: DEFAULTS }) });
    await loaded();
    fireEvent.click(choice('A score marked Absent (ABS)', LEAVE_OUT));
    expect(button('Save').disabled).toBe(false);
    fireEvent.click(choice('A score marked Absent (ABS)', 'Counts as 0'));
    expect(button('Save').disabled).toBe(true);
    fireEvent.click(button('Use the defaults'));
    expect(button('Save').disabled).toBe(true);
  });

  it('puts back the defaults without saving, which makes a saved non-default rule savable', async () => {
    const { server } = open({ CassScoreRules: () => ({ cassScoreRules: { ...DEFAULTS, missing: 'LEAVE_OUT' } }) });
    await loaded();
    fireEvent.click(button('Use the defaults'));
    expect(choice("A score that isn't entered", 'Counts as 0').checked).toBe(true);
    expect(button('Save').disabled).toBe(false);
    expect(server.calls.map((c) => c.name)).toEqual(['CassScoreRules']);
  });

  it('saves exactly the four fields and takes the answer as the saved rule', async () => {
    const { server, store } = open({
      CassScoreRules: () => ({ cassScoreRules: DEFAULTS }),
      UpdateCassScoreRules: ({ input }) => ({ updateCassScoreRules: input }),
    });
    await loaded();
    fireEvent.click(choice('A score marked Absent (ABS)', LEAVE_OUT));
    fireEvent.click(button('Save'));
    await waitFor(() =>
      expect(store.getState().notification.message).toBe(
        'Saved. Generate the terminal reports again for the new totals.',
      ),
    );
    expect(server.calls[1]).toEqual({
      name: 'UpdateCassScoreRules',
      variables: { input: { ...DEFAULTS, absent: 'LEAVE_OUT' } },
    });
    expect(button('Save').disabled).toBe(true);
    expect(choice('A score marked Absent (ABS)', LEAVE_OUT).checked).toBe(true);
  });

  it('keeps the edits and shows the message when a save fails', async () => {
    const { store } = open({
      CassScoreRules: () => ({ cassScoreRules: DEFAULTS }),
      UpdateCassScoreRules: () => {
        throw new Error('Your account may not use this operation.');
      },
    });
    await loaded();
    fireEvent.click(choice('A score marked Excused (EX)', 'Counts as 0'));
    fireEvent.click(button('Save'));
    await waitFor(() => expect(store.getState().notification.result).toBe('error'));
    expect(store.getState().notification.message).toContain('Your account may not use this operation.');
    expect(choice('A score marked Excused (EX)', 'Counts as 0').checked).toBe(true);
    expect(button('Save').disabled).toBe(false);
  });

  it('shows a failed load and stays disabled', async () => {
    open({
      CassScoreRules: () => {
        throw new Error('Failed to fetch');
      },
    });
    await screen.findByRole('alert');
    expect(screen.getByRole('alert').textContent).toContain('Failed to fetch');
    for (const name of ["A score that isn't entered", 'Publishing a report with scores not entered']) {
      expect(group(name)).toHaveProperty('disabled', true);
    }
    expect(button('Save').disabled).toBe(true);
    expect(button('Use the defaults').disabled).toBe(true);
    expect(screen.queryByText('Loading…')).toBeNull();
  });
});
