// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { ControlRoomCard } from './ControlRoomCard';

const state = vi.hoisted(() => ({ online: true }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => state.online }));
afterEach(cleanup);

const stats = (enabled: boolean, open: number) => ({
  opsRoom: {
    enabled,
    isSchoolDay: false,
    dayNote: 'Today is a holiday: Founders Day.',
    summary: { open, overdue: 1, dueToday: 0, escalated: 0, fixedToday: 0, notDoneInTime: 0 },
    live: { lessonsNotStarted: 0, registersTaken: 0, registersTotal: 0, staffAway: 0 },
  },
});

describe('ControlRoomCard', () => {
  it.each([
    ['offline', false, stats(true, 3), 'The Control Room needs an internet connection.', 'Open Control Room'],
    [
      'switched off',
      true,
      stats(false, 0),
      'The Control Room is switched off. Turn it on in Settings → Control Room.',
      'Open Control Room',
    ],
    ['on a holiday', true, stats(true, 3), 'Today is a holiday: Founders Day.', 'See all 3 open'],
  ])('%s', async (_, online, answer, text, button) => {
    state.online = online;
    const server = createFakeServer({ OpsRoomStats: () => answer });
    render(renderTree(server, '/admin').wrap(<ControlRoomCard />));
    await screen.findByText(text);
    expect(screen.getByRole('button', { name: button })).toBeTruthy();
    expect(server.calls.some((c) => c.name === 'OpsRoomStats')).toBe(online);
  });
});
