// @vitest-environment jsdom
import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { AdminSchemeOfWorkConflicts, CONFLICT_POLL_MS } from './AdminSchemeOfWorkConflicts';

// Every field the list selects, with the type names its fragments match on.
const version = (objective: string, editedBy: unknown) => ({
  __typename: 'SchemeConflictVersion',
  objective,
  activities: null,
  resources: [],
  status: 'DRAFT',
  editedAt: null,
  baseVersion: 1,
  topic: null,
  topics: [],
  editedBy,
});
const conflictWeek = {
  __typename: 'SchemeOfWorkWeek',
  id: 'w2',
  weekNumber: 2,
  topics: [],
  topic: null,
  objective: null,
  activities: null,
  resources: [],
  status: 'DRAFT',
  syncStatus: 'CONFLICT',
  lockedBy: null,
  lockedAt: null,
  lastEditedBy: null,
  lastEditedAt: null,
  version: 1,
  createdAt: null,
  updatedAt: null,
  conflictVersions: [
    version('A', { __typename: 'SchemePersonRef', id: 't', firstName: 'Musa', lastName: 'Ibrahim' }),
    version('B', null),
  ],
};
const page = (items: unknown[]) => ({
  schemeOfWorkWeeks: { total: items.length, page: 1, limit: 50, hasMore: false, items },
});

afterEach(() => vi.useRealTimers());

const settle = () => act(async () => undefined);
const loads = (server: ReturnType<typeof createFakeServer>) =>
  server.calls.filter((call) => call.name === 'GetConflictWeeks').length;

describe('the conflict list', () => {
  it('reads the list again every 30 seconds while shown, and not after', async () => {
    vi.useFakeTimers();
    const server = createFakeServer({ GetConflictWeeks: () => page([conflictWeek]) });
    const { wrap } = renderTree(server);
    const view = render(wrap(<AdminSchemeOfWorkConflicts resolverId="school-1" />));
    await settle();
    expect(loads(server)).toBe(1);
    expect(server.calls[0].variables).toEqual({ input: { syncStatus: 'CONFLICT', limit: 50 } });
    expect(screen.getByText('1 unresolved')).toBeTruthy();
    expect(screen.getByText(/^A: Musa Ibrahim · —/)).toBeTruthy();
    expect(screen.getByText(/^B: Unknown · —/)).toBeTruthy();

    await act(async () => void vi.advanceTimersByTime(CONFLICT_POLL_MS - 1));
    expect(loads(server)).toBe(1);
    await act(async () => void vi.advanceTimersByTime(1));
    expect(loads(server)).toBe(2);
    view.unmount();
    await act(async () => void vi.advanceTimersByTime(CONFLICT_POLL_MS * 2));
    expect(loads(server)).toBe(2);
  });

  it('keeps the dialog and the choices when the server refuses the resolution, and keeps the list when a load fails', async () => {
    const server = createFakeServer({
      GetConflictWeeks: () => page([conflictWeek]),
      ResolveSchemeOfWorkWeekConflict: () => {
        throw new Error('This week has no conflict to resolve.');
      },
    });
    const { wrap, store } = renderTree(server);
    render(wrap(<AdminSchemeOfWorkConflicts resolverId="school-1" />));
    fireEvent.click(await screen.findByRole('button', { name: /^Week 2\b/ }));
    fireEvent.click(screen.getByRole('button', { name: /^Version A/ }));
    fireEvent.click(screen.getByRole('button', { name: 'Apply Version A' }));
    await settle();
    expect(server.calls.find((c) => c.name === 'ResolveSchemeOfWorkWeekConflict')?.variables).toEqual({
      input: { id: 'w2', choice: 'FIRST', resolvedById: 'school-1', resolvedByModel: 'School' },
    });
    expect(screen.getByRole('dialog', { name: 'Resolve Week 2 Conflict' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Apply Version A' })).toHaveProperty('disabled', false);
    expect(JSON.stringify(store.getState())).toContain('This week has no conflict to resolve.');

    server.handlers.GetConflictWeeks = () => {
      throw new Error('offline');
    };
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.getByRole('button', { name: /^Week 2\b/ })).toBeTruthy();
  });
});
