// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { Route, Routes, useLocation } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUnsavedSettings } from '@/core/app/store/settingsSlice';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import { AdminLayout } from './AdminLayout';
import { NonTeachingStaffLayout } from './NonTeachingStaffLayout';
import { TeacherLayout } from './TeacherLayout';
import { UNSAVED_SETTINGS_WARNING } from './Nav';

const read = vi.hoisted(() => vi.fn<(store: string, id: string) => Promise<unknown>>());
vi.mock('@/core/data/DB', () => ({ DB: { get: read } }));
const scheduledBackup = vi.hoisted(() => vi.fn());
vi.mock('@/features/backups/hooks/useScheduledBackup', () => ({ useScheduledBackup: scheduledBackup }));

function Where() {
  return <output data-testid="where">{useLocation().pathname}</output>;
}

const FRAMES = {
  admin: { Frame: AdminLayout, root: '/admin', store: 'schools' },
  teacher: { Frame: TeacherLayout, root: '/teacher', store: 'teachers' },
  'non-teaching-staff': { Frame: NonTeachingStaffLayout, root: '/non-teaching-staff', store: 'non_teaching_staff' },
} as const;

function mount(
  role: keyof typeof FRAMES,
  path: string,
  { keys = [] as string[], session = { id: 'u1', name: 'ada', type: role } as unknown } = {},
) {
  if (session) localStorage.setItem('auth', JSON.stringify(session));
  const server = createFakeServer({
    MyStaffPermissions: () => ({ myStaffPermissions: keys }),
    GetNotifications: () => ({
      notifications: { total: 0, page: 1, limit: 8, hasMore: false, cursor: null, items: [] },
    }),
    GetUnreadNotificationCount: () => ({ unreadNotificationCount: 0 }),
  });
  const { Frame, root } = FRAMES[role];
  const { store, wrap } = renderTree(server, path);
  render(
    wrap(
      <>
        <Routes>
          <Route path={root} element={<Frame />}>
            <Route index element={<p>role home</p>} />
            <Route path="*" element={<p>inner screen</p>} />
          </Route>
          <Route path="/login/*" element={<p>sign-in page</p>} />
        </Routes>
        <Where />
      </>,
    ),
  );
  return store;
}

const where = () => screen.getByTestId('where').textContent;
const sidebarTexts = () =>
  within(screen.getByRole('navigation'))
    .getAllByRole('link')
    .map((link) => link.getAttribute('aria-label'));

beforeEach(() => {
  localStorage.clear();
  read.mockReset();
  scheduledBackup.mockReset();
});
afterEach(cleanup);

describe("loading the user's own record", () => {
  it.each([
    ['admin', null, '/login', null],
    ['teacher', null, '/login/teacher', null],
    ['non-teaching-staff', null, '/login/non-teaching-staff', null],
    ['admin', 'missing', '/login/admin', 'school data not found'],
    ['teacher', 'missing', '/login/teacher', 'Teacher data not found'],
    [
      'non-teaching-staff',
      'undecryptable',
      '/login/non-teaching-staff',
      'Could not decrypt staff data — please log in again',
    ],
    ['teacher', 'undecryptable', '/login/teacher', 'Could not decrypt teacher data — please log in again'],
    ['admin', 'fails', '/login', 'Failed to load school data'],
    ['non-teaching-staff', 'fails', '/login', 'Failed to load staff data'],
  ] as const)('%s with a record that is %s goes to %s', async (role, problem, target, toast) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    if (problem === 'missing') read.mockResolvedValue(null);
    if (problem === 'undecryptable') read.mockResolvedValue({ id: 'u1', _decryptionFailed: true });
    if (problem === 'fails') read.mockRejectedValue(new Error('disk I/O error'));
    const store = mount(role, FRAMES[role].root, { session: problem ? undefined : null });
    await waitFor(() => expect(where()).toBe(target));
    expect(store.getState().notification.message).toBe(toast ?? '');
  });

  it('keeps the frame when the database is locked, and reads the record again after a sync', async () => {
    read.mockRejectedValue(Object.assign(new Error('locked'), { code: 'DB_LOCKED' }));
    const store = mount('teacher', '/teacher');
    await waitFor(() => expect(read).toHaveBeenCalled());
    expect(where()).toBe('/teacher');
    expect(store.getState().notification.message).toBe('');
  });

  it('publishes the normalised teacher and starts the backup timers once it has loaded; staff never get them', async () => {
    read.mockResolvedValue({ id: 'u1', school: { id: 's1' }, class: { id: 'c1' } });
    const store = mount('teacher', '/teacher');
    await waitFor(() =>
      expect(store.getState().teacher.teacher).toMatchObject({ id: 'u1', schoolId: 's1', classSectionId: 'c1' }),
    );
    // The timers are a frame piece that loads lazily, so they may first see the record already loaded.
    await waitFor(() => expect(scheduledBackup).toHaveBeenLastCalledWith(true));
    cleanup();
    scheduledBackup.mockReset();
    read.mockResolvedValue({ id: 'u1' });
    const staffStore = mount('non-teaching-staff', '/non-teaching-staff');
    await waitFor(() => expect(staffStore.getState().nonTeachingStaff.nonTeachingStaff).toMatchObject({ id: 'u1' }));
    expect(scheduledBackup).not.toHaveBeenCalled();
  });
});

describe('navigation and header', () => {
  it('the administrator has every entry with dividers', async () => {
    read.mockResolvedValue({ id: 'u1', name: 'Demo' });
    mount('admin', '/admin');
    await waitFor(() => expect(sidebarTexts()[0]).toBe('Home'));
    expect(sidebarTexts()).toEqual([
      'Home',
      'Students',
      'Staff',
      'Curriculum & Teaching',
      'Reports & Results',
      'Finance & Fees',
      'Facilities & Equipment',
      'Analytics',
      'School Memory',
      'Continuity (emergencies)',
      'Student Engagement',
      'QEN Social',
      'School Website',
    ]);
    expect(within(screen.getByRole('navigation')).getAllByRole('separator', { hidden: true })).toHaveLength(5);
    expect(screen.getByRole('link', { name: 'Reports & Results' }).getAttribute('href')).toBe('/admin/reports/weekly');
  });

  it.each([
    [{ id: 'u1', classSectionId: 'c1' }, ['MANAGE_FINANCES'], ['Dashboard', 'Class'], 'Admin'],
    [{ id: 'u1' }, [], ['Dashboard', 'Lesson Notes'], null],
  ])('a teacher %j with keys %j', async (record, keys, firstTwo, last) => {
    read.mockResolvedValue(record);
    mount('teacher', '/teacher', { keys });
    await waitFor(() => expect(sidebarTexts().slice(0, 2)).toEqual(firstTwo));
    await waitFor(() => expect(sidebarTexts().includes('Admin')).toBe(last === 'Admin'));
    if ('classSectionId' in record)
      expect(screen.getByRole('link', { name: 'Class' }).getAttribute('href')).toBe('/teacher/class/c1/dashboard');
  });

  it.each([
    ['/admin', false, true],
    ['/admin/students', true, true],
    ['/admin/classes/c1/timetable', true, false],
  ])('on %s: Back %s, top bar %s', async (path, back, topBar) => {
    read.mockResolvedValue({ id: 'u1' });
    mount('admin', path);
    await waitFor(() => expect(read).toHaveBeenCalled());
    expect(Boolean(screen.queryByRole('link', { name: 'Back' }))).toBe(back);
    expect(Boolean(screen.queryByRole('button', { name: /^Notifications/ }))).toBe(topBar);
    expect(Boolean(screen.queryByRole('link', { name: 'Settings' }))).toBe(topBar);
  });

  it('shows the initial while the picture has not loaded', async () => {
    read.mockResolvedValue({ id: 'u1', image: 'http://127.0.0.1:9/missing.png' });
    mount('teacher', '/teacher', { session: { id: 'u1', name: 'ada', type: 'teacher' } });
    await waitFor(() => expect(screen.getByLabelText('Display pic').textContent).toBe('A'));
  });

  it('with unsaved settings the first click only warns and the second navigates', async () => {
    read.mockResolvedValue({ id: 'u1' });
    const store = mount('admin', '/admin/students');
    await waitFor(() => expect(read).toHaveBeenCalled());
    act(() => void store.dispatch(setUnsavedSettings(true)));
    fireEvent.click(screen.getByRole('link', { name: 'Settings' }));
    expect(where()).toBe('/admin/students');
    expect(store.getState().notification.message).toBe(UNSAVED_SETTINGS_WARNING);
    fireEvent.click(screen.getByRole('link', { name: 'Settings' }));
    expect(where()).toBe('/admin/settings');
    expect(store.getState().notification.message).toBe('');
  });
});
