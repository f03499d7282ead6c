// @vitest-environment jsdom
import { render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setNonTeachingStaff } from '@/core/app/store/nonTeachingStaffSlice';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { NonTeachingStaffDashboard } from './NonTeachingStaffDashboard';

const state = vi.hoisted(() => ({ online: true }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => state.online }));
afterEach(() => {
  state.online = true;
});

const assembly = {
  id: 'e1',
  kind: 'EVENT',
  title: 'Assembly',
  start: new Date(Date.now() + 86_400_000).toISOString(),
  end: null,
  allDay: true,
  location: null,
  importance: null,
  eventType: 'GENERAL',
  examId: null,
  examName: null,
  subjects: [],
  classes: [],
};

function show(member: Record<string, unknown>) {
  const server = createFakeServer({
    UpcomingCalendarItems: () => ({ upcomingCalendarItems: [assembly] }),
    MyOpsItems: () => ({ myOpsItems: [] }),
  });
  const tree = renderTree(server, '/non-teaching-staff', (store) => store.dispatch(setNonTeachingStaff(member)));
  render(tree.wrap(<NonTeachingStaffDashboard />));
  return server;
}

describe('NonTeachingStaffDashboard', () => {
  it.each([
    [
      { firstName: 'bola', lastName: 'ade', title: 'Mrs', nonTeachingRole: 'LAB_TECHNICIAN' },
      'Welcome, Mrs Bola Ade',
      'LAB TECHNICIAN',
    ],
    [{ nonTeachingRole: 'LIBRARIAN' }, 'Welcome, there', 'LIBRARIAN'],
    [{ firstName: 'Ife' }, 'Welcome, Ife', null],
  ])('welcomes %j as "%s" with the role "%s"', async (member, heading, role) => {
    show(member);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe(heading);
    const card = screen.getByRole('region', { name: 'Welcome' });
    expect(card.querySelector('p')?.textContent ?? null).toBe(role);
    await screen.findByRole('region', { name: 'Coming up' });
  });

  it('shows the welcome card alone offline, asking the server nothing', () => {
    state.online = false;
    const server = show({ firstName: 'Ife', nonTeachingRole: 'CLEANER' });
    expect(screen.getByRole('heading', { name: 'Welcome, Ife' })).toBeTruthy();
    expect(screen.queryByRole('region', { name: 'Coming up' })).toBeNull();
    expect(screen.queryByRole('region', { name: 'Assigned to you' })).toBeNull();
    expect(server.calls).toEqual([]);
  });
});
