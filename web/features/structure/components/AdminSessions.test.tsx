// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree, type FakeServer } from '@/core/app/testing/fakeServer';
import { AdminSessions } from './AdminSessions';

afterEach(cleanup);

const term = (id: string, name: string) => ({
  id,
  name,
  start: '2026-09-08',
  end: '2026-12-18',
  holidays: [],
  cass: [{ id: `${id}-exam`, name: 'Exam', percentage: 100, dueDate: null }],
});
const session = (id: string, year: number, isActive: boolean) => ({
  id,
  year,
  description: `${year} year`,
  isActive,
  currentTerm: 0,
  noOfTerms: 1,
  terms: [term(`${id}-t1`, 'First Term')],
});

function renderScreen(server: FakeServer, sessions: Array<Record<string, unknown>>) {
  const { store, wrap } = renderTree(server, '/admin/sessions', (preloaded) => {
    preloaded.dispatch(schoolActions.setSchool({ id: 'sch' }));
    preloaded.dispatch(schoolActions.setSessions(sessions));
  });
  render(wrap(<AdminSessions />));
  return store;
}

describe('saving a session', () => {
  it('keeps what was typed when the server refuses, so it can be sent again', async () => {
    const server = createFakeServer({
      sessionUpdate: () => {
        throw new Error('The academic year must be a whole number from 2000 to 2100.');
      },
    });
    const store = renderScreen(server, [session('s1', 2026, true)]);
    fireEvent.click(screen.getByRole('button', { name: 'Edit description' }));
    fireEvent.change(screen.getByLabelText('Description'), { target: { value: 'Typed by hand' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    fireEvent.click(screen.getByRole('button', { name: 'Save Session' }));

    await waitFor(() =>
      expect(store.getState().notification.message).toBe('The academic year must be a whole number from 2000 to 2100.'),
    );
    expect(screen.getByRole('button', { name: 'Edit description' }).textContent).toContain('Typed by hand');
    expect(screen.getByRole('button', { name: 'Save Session' })).toBeTruthy();
    expect(server.calls.find((call) => call.name === 'sessionUpdate')?.variables.input).toMatchObject({
      id: 's1',
      description: 'Typed by hand',
    });
  });

  it('tells the administrator when an older session becomes active again, and marks the other inactive', async () => {
    const server = createFakeServer({
      sessionUpdate: () => ({ sessionUpdate: { ...session('s0', 2024, true) } }),
    });
    const store = renderScreen(server, [session('s1', 2026, true), session('s0', 2024, false)]);
    fireEvent.click(screen.getByRole('button', { name: /^2024\/2025/ }));
    fireEvent.click(screen.getByRole('button', { name: 'Set as Active Session' }));
    const saves = screen.getAllByRole('button', { name: 'Save Session' });
    fireEvent.click(saves[saves.length - 1]);

    await waitFor(() =>
      expect(store.getState().notification.message).toBe(
        'Switched back to the 2024 session. If classes were promoted when 2026 started, that promotion has been undone.',
      ),
    );
    const stored = store.getState().school.sessions as Array<{ id: string; isActive: boolean }>;
    expect(stored.map(({ id, isActive }) => [id, isActive])).toEqual([
      ['s1', false],
      ['s0', true],
    ]);
    expect((store.getState().school.school as { session?: { id: string } }).session?.id).toBe('s0');
  });
});

describe('deleting a term', () => {
  it('drops an unsaved term from the working copy only', async () => {
    const server = createFakeServer({});
    renderScreen(server, [session('s1', 2026, true)]);
    fireEvent.click(screen.getByRole('button', { name: '+ Add Term' }));
    expect(screen.getByText('Second Term')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: /T2/ }));
    fireEvent.click(screen.getAllByRole('button', { name: 'Delete Term' })[0]);
    fireEvent.click(await screen.findByRole('button', { name: 'Ok' }));
    await waitFor(() => expect(screen.queryByText('Second Term')).toBeNull());
    expect(server.calls.map((call) => call.name)).not.toContain('deleteTerm');
  });
});
