// @vitest-environment jsdom
import { render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { usePendingStaffCount } from './usePendingStaffCount';

const state = vi.hoisted(() => ({ online: true }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => state.online }));
afterEach(() => {
  state.online = true;
});

function Count() {
  const count = usePendingStaffCount('school-1');
  return <output>{count === null ? 'unknown' : String(count)}</output>;
}

const list = (total: number) => ({ items: [], total });

describe('the staff sign-ups waiting', () => {
  it('counts what the pending approvals page lists: teachers and non-teaching staff, from the server', async () => {
    const server = createFakeServer({
      GetTeachingStaffPending: () => ({ getTeachingStaff: list(1) }),
      GetNonTeachingStaffPending: () => ({ getNonTeachingStaff: list(2) }),
    });
    render(renderTree(server, '/admin').wrap(<Count />));
    expect(await screen.findByText('3')).toBeTruthy();
    expect(server.calls.map((c) => c.variables)).toEqual([
      { input: { school: 'school-1', status: 'PENDING', limit: 100 } },
      { input: { school: 'school-1', status: 'PENDING', limit: 100 } },
    ]);
  });

  it.each([
    ['offline', false, () => ({ getNonTeachingStaff: list(2) })],
    [
      'when a list fails',
      true,
      () => {
        throw new Error('Server error');
      },
    ],
  ])('is not known %s, rather than 0', async (_, online, nonTeaching) => {
    state.online = online;
    const server = createFakeServer({
      GetTeachingStaffPending: () => ({ getTeachingStaff: list(1) }),
      GetNonTeachingStaffPending: nonTeaching,
    });
    render(renderTree(server, '/admin').wrap(<Count />));
    if (online) await vi.waitFor(() => expect(server.calls).toHaveLength(2));
    expect(await screen.findByText('unknown')).toBeTruthy();
  });
});
