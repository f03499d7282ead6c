// @vitest-environment jsdom
import { ApolloClient, ApolloProvider, InMemoryCache } from '@apollo/client';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { Provider } from 'react-redux';
import { createMemoryRouter, RouterProvider } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { memoryStorage } from '../testing/sessionFixtures';
import type { UnlockResult } from '@/core/app/session/unlock';

const lock = vi.hoisted(() => {
  const listeners = new Set<(locked: boolean) => void>();
  return {
    locked: false,
    set(locked: boolean) {
      this.locked = locked;
      for (const listener of listeners) listener(locked);
    },
    listeners,
  };
});
const unlockSession = vi.hoisted(() => vi.fn<(...args: unknown[]) => Promise<UnlockResult>>());
const pendingPasswordNotice = vi.hoisted(() => vi.fn<(...args: unknown[]) => Promise<string | null>>());

vi.mock('@/core/data/DB', () => ({
  DB: {
    isLocked: () => lock.locked,
    onLockChange: (listener: (locked: boolean) => void) => {
      lock.listeners.add(listener);
      return () => lock.listeners.delete(listener);
    },
  },
}));
vi.mock('@/core/app/session/unlock', async (original) => ({
  ...(await original<typeof import('@/core/app/session/unlock')>()),
  unlockSession,
  pendingPasswordNotice,
}));

const { LockScreen } = await import('./LockScreen');
const { Landing } = await import('./Landing');
const { UNLOCK_FORMS } = await import('./unlockForms');

const ADMIN = { id: '65f1c0ffee00112233445566', name: 'mirevald demo college', type: 'admin' };

function Frame() {
  const [note, setNote] = useState('');
  return <textarea aria-label="Lesson note" value={note} onChange={(e) => setNote(e.target.value)} />;
}

function renderAt(path: string, routes: Parameters<typeof createMemoryRouter>[0]) {
  const { store } = createAppStore({
    writer: { put: async () => {}, bulkPut: async () => {}, putTeacher: async () => {} },
  });
  const router = createMemoryRouter(routes, { initialEntries: [path] });
  render(
    <ApolloProvider client={new ApolloClient({ cache: new InMemoryCache() })}>
      <Provider store={store}>
        <RouterProvider router={router} />
      </Provider>
    </ApolloProvider>,
  );
  return { store, router };
}

beforeEach(() => {
  vi.stubGlobal('localStorage', memoryStorage({ auth: JSON.stringify(ADMIN) }));
  vi.stubGlobal('sessionStorage', memoryStorage());
  lock.locked = false;
  unlockSession.mockReset();
  pendingPasswordNotice.mockReset().mockResolvedValue(null);
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('LockScreen', () => {
  const routes = [
    {
      path: '/admin',
      element: (
        <>
          <Frame />
          <LockScreen {...UNLOCK_FORMS.admin} />
        </>
      ),
    },
    { path: '/login/admin', element: <p>Admin sign-in</p> },
  ];

  it('lays the unlock form over the frame and returns to it with what was typed', async () => {
    renderAt('/admin', routes);
    fireEvent.change(screen.getByLabelText('Lesson note'), { target: { value: 'Half-written note' } });
    expect(screen.queryByRole('form', { name: 'Unlock' })).toBeNull();

    act(() => lock.set(true));
    expect(screen.getByRole('heading', { name: 'Welcome, Mirevald Demo College' })).toBeTruthy();

    unlockSession.mockResolvedValueOnce({ success: false, error: 'Invalid password', authenticationFailed: true });
    fireEvent.change(document.getElementById('unlock-password')!, { target: { value: 'wrong' } });
    fireEvent.submit(screen.getByRole('form', { name: 'Unlock' }));
    await waitFor(() => expect(unlockSession).toHaveBeenCalledTimes(1));
    expect(screen.getByRole('form', { name: 'Unlock' })).toBeTruthy();

    unlockSession.mockResolvedValueOnce({ success: true, user: { id: ADMIN.id, name: 'Mirevald Demo College' } });
    fireEvent.change(document.getElementById('unlock-password')!, { target: { value: 'right password' } });
    fireEvent.submit(screen.getByRole('form', { name: 'Unlock' }));
    await waitFor(() => expect(screen.queryByRole('form', { name: 'Unlock' })).toBeNull());
    expect(unlockSession).toHaveBeenLastCalledWith('right password', ADMIN.id, 'admin', 'schools', expect.anything());
    expect((screen.getByLabelText('Lesson note') as HTMLTextAreaElement).value).toBe('Half-written note');
  });

  it('names the previous password while a password change waits for this computer', async () => {
    const notice =
      'Your password was changed on the server but not yet on this computer: unlock with your previous password to finish.';
    pendingPasswordNotice.mockResolvedValue(notice);
    renderAt('/admin', routes);
    act(() => lock.set(true));
    expect((await screen.findByRole('status')).textContent).toBe(notice);
    expect(pendingPasswordNotice).toHaveBeenCalledWith(ADMIN.id, 'admin');
  });

  it('refuses fewer than 3 characters without trying, and sends the user online for other refusals', async () => {
    const { store, router } = renderAt('/admin', routes);
    act(() => lock.set(true));
    fireEvent.change(document.getElementById('unlock-password')!, { target: { value: 'ab' } });
    fireEvent.submit(screen.getByRole('form', { name: 'Unlock' }));
    expect(store.getState().notification).toMatchObject({ result: 'error', message: 'Enter a valid password' });
    expect(unlockSession).not.toHaveBeenCalled();

    unlockSession.mockResolvedValueOnce({
      success: false,
      error: 'Local data unavailable — please reconnect and sync',
      authenticationFailed: false,
    });
    fireEvent.change(document.getElementById('unlock-password')!, { target: { value: 'abc' } });
    fireEvent.submit(screen.getByRole('form', { name: 'Unlock' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/login/admin'));
    expect(store.getState().notification.message).toBe('Local data unavailable — please reconnect and sync');
  });
});

describe('Landing', () => {
  const routes = [
    { path: '/', element: <Landing /> },
    { path: '/login', element: <p>Sign-in</p> },
    { path: '/teacher', element: <p>Teacher home</p> },
    { path: '/verify-email', element: <p>Verify</p> },
  ];

  it('goes to sign-in without a stored session', () => {
    vi.stubGlobal('localStorage', memoryStorage());
    renderAt('/', routes);
    expect(screen.getByText('Sign-in')).toBeTruthy();
  });

  it('shows the brand panel without a form for a role this build does not know', () => {
    vi.stubGlobal('localStorage', memoryStorage({ auth: JSON.stringify({ ...ADMIN, type: 'parent' }) }));
    renderAt('/', routes);
    expect(screen.getByText('MirevaldTanso')).toBeTruthy();
    expect(screen.queryByRole('form')).toBeNull();
  });

  it.each([
    ['a teacher', { id: 't1', name: 'grace', type: 'teacher' }, { id: 't1' }, '/teacher'],
    [
      'a school whose e-mail is not verified',
      ADMIN,
      { id: ADMIN.id, name: 'x', emailVerification: { verified: false } },
      '/verify-email',
    ],
  ])('sends %s to their place after unlocking', async (_name, auth, user, path) => {
    vi.stubGlobal('localStorage', memoryStorage({ auth: JSON.stringify(auth) }));
    unlockSession.mockResolvedValueOnce({ success: true, user });
    const { router } = renderAt('/', routes);
    fireEvent.change(document.getElementById('unlock-password')!, { target: { value: 'secret' } });
    fireEvent.submit(screen.getByRole('form', { name: 'Unlock' }));
    await waitFor(() => expect(router.state.location.pathname).toBe(path));
  });
});
