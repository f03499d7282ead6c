// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { createMemoryRouter, Link, Outlet, RouterProvider } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { setStatus } from '@/core/ui/notices/statusSlice';
import { clearUnreachable, reachability } from '@/core/sync/reachability';
import { savingCounter } from '@/core/sync/savingCounter';

const online = vi.hoisted(() => ({ value: true }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => online.value }));

const { ConnectionNotice, OFFLINE_SCREEN_TEXT, UNREACHABLE_TEXT } = await import('./ConnectionNotice');
const { SavingIndicator } = await import('./SavingIndicator');
const { SyncStatusPill } = await import('./SyncStatusPill');
const { FetchStatus } = await import('./FetchStatus');

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  clearUnreachable();
});
beforeEach(() => {
  online.value = true;
});

function renderFrame(path: string, onRetry = vi.fn()) {
  const router = createMemoryRouter(
    [
      {
        path: '/',
        element: (
          <>
            <ConnectionNotice onRetry={onRetry} />
            <Link to="/b">to B</Link>
            <Outlet />
          </>
        ),
        children: [
          { path: 'a', element: <p>page A</p> },
          { path: 'b', element: <p>page B</p> },
          { path: 'online', handle: { needsConnection: true }, element: <p>online page</p> },
        ],
      },
    ],
    { initialEntries: [path] },
  );
  return { ...render(<RouterProvider router={router} />), onRetry };
}

describe('ConnectionNotice', () => {
  it('explains an online-only screen opened offline without a retry button, and goes away online', () => {
    online.value = false;
    const { rerender } = renderFrame('/online');
    expect(screen.getByRole('status')).toHaveProperty('textContent', OFFLINE_SCREEN_TEXT);
    expect(screen.queryByRole('button', { name: 'Try again' })).toBeNull();
    online.value = true;
    rerender(<></>);
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('shows a failed request on its page, retries, and forgets it on another page', async () => {
    window.history.pushState({}, '', '/a');
    const { onRetry } = renderFrame('/a');
    act(() => reachability.markPageUnreachable('GetStudent'));
    expect(screen.getByRole('status').textContent).toContain(UNREACHABLE_TEXT);
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(onRetry).toHaveBeenCalled();
    expect(screen.queryByRole('status')).toBeNull();

    act(() => reachability.markPageUnreachable('GetStudent'));
    await act(async () => fireEvent.click(screen.getByText('to B')));
    expect(screen.getByText('page B')).toBeTruthy();
    expect(screen.queryByRole('status')).toBeNull();
    expect(reachability.getUnreachablePath()).toBeNull();
  });
});

describe('SavingIndicator', () => {
  it('never shows for a save that ends within 300 ms, and counts several saves', () => {
    vi.useFakeTimers();
    render(<SavingIndicator />);
    let end = () => {};
    act(() => {
      end = savingCounter.beginSaving('SaveStudent');
    });
    act(() => vi.advanceTimersByTime(250));
    act(() => end());
    act(() => vi.advanceTimersByTime(500));
    expect(screen.queryByRole('status')).toBeNull();

    const ends: Array<() => void> = [];
    act(() => {
      ends.push(savingCounter.beginSaving('SaveStudent'), savingCounter.beginSaving('SaveTeacher'));
    });
    act(() => vi.advanceTimersByTime(300));
    expect(screen.getByRole('status').textContent).toBe('Saving 2 changes…');
    act(() => ends.forEach((stop) => stop()));
    expect(screen.queryByRole('status')).toBeNull();
  });
});

describe('FetchStatus', () => {
  it.each([
    ['success', 4_000],
    ['error', 120_000],
  ] as const)('clears a %s line after %i ms', (result, ms) => {
    vi.useFakeTimers();
    const { store } = createAppStore({ clearDerivedKey: () => {} });
    const retry = vi.fn();
    render(
      <Provider store={store}>
        <FetchStatus clickHandler={retry} />
      </Provider>,
    );
    act(() => void store.dispatch(setStatus({ result, message: 'Students synced' })));
    expect(screen.queryByRole('button', { name: 'Try again' }) !== null).toBe(result === 'error');
    act(() => vi.advanceTimersByTime(ms - 1));
    expect(store.getState().status.result).toBe(result);
    act(() => vi.advanceTimersByTime(1));
    expect(store.getState().status).toEqual({ result: '', message: '', notify: false });
  });
});

describe('SyncStatusPill', () => {
  it("names itself for assistive technology and opens the role's Sync Centre", async () => {
    online.value = false;
    const router = createMemoryRouter(
      [
        {
          path: '/admin',
          element: (
            <>
              <SyncStatusPill />
              <Outlet />
            </>
          ),
          children: [
            { path: 'students', element: <p>students</p> },
            { path: 'sync', element: <p>sync centre</p> },
          ],
        },
      ],
      { initialEntries: ['/admin/students'] },
    );
    render(<RouterProvider router={router} />);
    const pill = screen.getByRole('button', { name: 'No connection. Open the Sync Centre.' });
    expect(pill.getAttribute('title')).toBe('Your screens need a connection.');
    await act(async () => fireEvent.click(pill));
    expect(router.state.location.pathname).toBe('/admin/sync');
  });
});
