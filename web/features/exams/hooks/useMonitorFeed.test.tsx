// @vitest-environment jsdom
import { act, cleanup, render, renderHook, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeSocket } from '@/core/sync/testSupport/fakeSocket';

// The page's own socket would connect at import; these tests bring their own.
const pageSocket = fakeSocket();
vi.mock('@/core/sync/socketClient', () => ({ socket: pageSocket.socket, socketStatus: null }));

const { SocketStatusTracker } = await import('@/core/sync/socketConnection');
const { MONITOR_POLL_MS, useMonitorFeed } = await import('./useMonitorFeed');
const { ExamMonitor } = await import('../components/ExamMonitor');

const PAPER = '0123456789abcdef01234567';

beforeEach(() => {
  vi.useFakeTimers();
  sessionStorage.setItem('token', 'tok');
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  sessionStorage.clear();
});

function feed(id = PAPER) {
  const fake = fakeSocket();
  const tracker = new SocketStatusTracker(fake.socket);
  const refresh = vi.fn();
  const onEvent = vi.fn();
  const hook = renderHook(() => useMonitorFeed(id, refresh, { socket: fake.socket, tracker, onEvent }));
  return { fake, refresh, onEvent, hook };
}

const tick = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

describe('the monitor feed', () => {
  it('polls every 15 s while the socket is down and stops once it is connected', () => {
    const { fake, refresh, hook } = feed();
    expect(hook.result.current.live).toBe(false);
    tick(MONITOR_POLL_MS - 1);
    expect(refresh).not.toHaveBeenCalled();
    tick(1);
    tick(MONITOR_POLL_MS);
    expect(refresh).toHaveBeenCalledTimes(2);

    act(() => void fake.events.emit('connect'));
    expect(hook.result.current.live).toBe(true);
    expect(fake.emitted).toEqual([
      ['authenticate', { token: 'tok' }],
      ['joinExamRoom', { examTypeId: PAPER }],
    ]);
    tick(MONITOR_POLL_MS * 3);
    expect(refresh).toHaveBeenCalledTimes(2);

    act(() => void fake.events.emit('disconnect'));
    expect(fake.emitted.at(-1)).toEqual(['leaveExamRoom', { examTypeId: PAPER }]);
    tick(MONITOR_POLL_MS);
    expect(refresh).toHaveBeenCalledTimes(3);
  });

  it('keeps polling after the room reports an error, though connected', () => {
    const { fake, refresh, onEvent, hook } = feed();
    act(() => void fake.events.emit('connect'));
    act(() => void fake.events.emit('studentExamSession', { error: 'You may not watch this exam type live.' }));
    expect(hook.result.current).toMatchObject({ live: false, error: 'You may not watch this exam type live.' });
    expect(onEvent).not.toHaveBeenCalled();
    // A later event does not clear the error.
    act(() => void fake.events.emit('studentExamSession', { session: { studentId: 's1' }, stats: null }));
    expect(hook.result.current.live).toBe(false);
    tick(MONITOR_POLL_MS * 2);
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it('hands on every event in order, however many come before a render', () => {
    const { fake, onEvent } = feed();
    act(() => {
      fake.events.emit('studentExamSession', { session: { studentId: 'a' } });
      fake.events.emit('studentExamSession', { session: { studentId: 'b' } });
      fake.events.emit('studentExamSession', null);
    });
    expect(onEvent.mock.calls.map(([event]) => event.session.studentId)).toEqual(['a', 'b']);
  });
});

describe('the monitor page', () => {
  it.each(['', '/abc', `/${PAPER}0`, `/${PAPER.replace('a', 'g')}`])('shows only guidance for "%s"', (suffix) => {
    pageSocket.emitted.length = 0;
    render(
      <MemoryRouter initialEntries={[`/admin/exams/monitor${suffix}`]}>
        <Routes>
          <Route path="/admin/exams/monitor" element={<ExamMonitor />} />
          <Route path="/admin/exams/monitor/:id" element={<ExamMonitor />} />
        </Routes>
      </MemoryRouter>,
    );
    expect(screen.getByText(/Live Monitor needs a specific assessment category/).textContent).toContain(
      '"○ Live Monitor" button on the category you want to watch.',
    );
    expect(screen.getByRole('button', { name: 'Go to Assessments' })).toBeTruthy();
    expect(pageSocket.emitted).toEqual([]);
  });
});
