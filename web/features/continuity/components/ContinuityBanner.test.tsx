// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useNavigate } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BANNER_DUE_MS, ContinuityBanner } from './ContinuityBanner';

const state = vi.hoisted(() => ({ online: true, active: [] as unknown[] }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => state.online }));
vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: ({ enabled }: { enabled: boolean }) => ({
    items: enabled ? state.active : [],
    loading: false,
    reload: noop,
  }),
}));
const noop = () => Promise.resolve();

let go: (path: string) => void = () => undefined;
function Navigator() {
  const navigate = useNavigate();
  go = (path) => navigate(path);
  return null;
}

function mount(path = '/admin') {
  const view = render(
    <MemoryRouter initialEntries={[path]}>
      <Navigator />
      <ContinuityBanner />
      <Routes>
        <Route path="*" element={null} />
      </Routes>
    </MemoryRouter>,
  );
  const setOnline = (online: boolean) => {
    state.online = online;
    view.rerender(
      <MemoryRouter initialEntries={[path]}>
        <Navigator />
        <ContinuityBanner />
      </MemoryRouter>,
    );
  };
  return { setOnline };
}

const banner = () => screen.queryByRole('status');
const wait = (ms: number) => act(() => vi.advanceTimersByTime(ms));

beforeEach(() => {
  vi.useFakeTimers();
  state.online = true;
  state.active = [];
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('the continuity banner', () => {
  it('is due 15 minutes after going offline and clears when back online', () => {
    const { setOnline } = mount();
    setOnline(false);
    wait(BANNER_DUE_MS - 1);
    expect(banner()).toBeNull();
    wait(1);
    expect(banner()?.textContent).toContain('No internet for 15 minutes or more.');
    expect(banner()?.textContent).toContain(
      'Start a "No internet" incident to follow its checklist and keep a record?',
    );
    setOnline(true);
    expect(banner()).toBeNull();
  });

  it('never shows on the continuity screens, nor while an incident is going on here', () => {
    const { setOnline } = mount();
    setOnline(false);
    wait(BANNER_DUE_MS);
    act(() => go('/admin/continuity/abc'));
    expect(banner()).toBeNull();
    act(() => go('/admin/settings'));
    expect(banner()).not.toBeNull();
    state.active = [{ id: 'x', status: 'ACTIVE' }];
    act(() => go('/admin'));
    expect(banner()).toBeNull();
  });

  it('stays away after "Not now" until the next offline spell of 15 minutes', () => {
    const { setOnline } = mount();
    setOnline(false);
    wait(BANNER_DUE_MS);
    fireEvent.click(screen.getByRole('button', { name: 'Not now' }));
    expect(banner()).toBeNull();
    wait(BANNER_DUE_MS * 2);
    expect(banner()).toBeNull();
    setOnline(true);
    setOnline(false);
    wait(BANNER_DUE_MS - 1);
    expect(banner()).toBeNull();
    wait(1);
    expect(banner()).not.toBeNull();
  });

  it('opens the start window for "No internet"', () => {
    const { setOnline } = mount();
    setOnline(false);
    wait(BANNER_DUE_MS);
    fireEvent.click(screen.getByRole('button', { name: 'Start an incident' }));
    // Navigated to the continuity screens, where the banner never shows.
    expect(banner()).toBeNull();
  });
});
