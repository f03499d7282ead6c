// @vitest-environment jsdom
import { cleanup, render, screen, waitFor } from '@testing-library/react';
import { Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setNonTeachingStaff } from '@/core/app/store/nonTeachingStaffSlice';
import type { ServerRecord } from '@/core/app/store/records';
import { teacherActions } from '@/core/app/store/teacherSlice';
import { createFakeServer, renderTree, type FakeServer } from '@/core/app/testing/fakeServer';
import { NO_PERMISSION_TEXT, PermissionGate } from './PermissionGate';
import { StaffAdminHome } from './StaffAdminHome';

/** A server whose MyStaffPermissions answers `keys`, or fails like an offline computer when keys is null. */
function permissionServer(keys: unknown[] | null): FakeServer {
  return createFakeServer({
    MyStaffPermissions: () => {
      if (keys === null) throw new Error('Failed to fetch');
      return { myStaffPermissions: keys };
    },
  });
}

function mountHome(server: FakeServer, teacher: ServerRecord = { id: 't1' }) {
  const { wrap } = renderTree(server, '/teacher/admin', (store) => store.dispatch(teacherActions.setTeacher(teacher)));
  render(
    wrap(
      <Routes>
        <Route path="/teacher/admin" element={<StaffAdminHome role="teacher" />} />
      </Routes>,
    ),
  );
}

const cardTitles = () => screen.queryAllByRole('link').map((link) => link.firstChild?.textContent);

beforeEach(() => localStorage.clear());
afterEach(cleanup);

describe('delegated screens of a teacher', () => {
  it('a teacher holding MANAGE_FINANCES sees three cards in order, and the list is kept for offline use', async () => {
    mountHome(permissionServer(['MANAGE_FINANCES']));
    await waitFor(() => expect(cardTitles()).toEqual(['Early-Warning Alerts', 'School Health Report', 'Fees']));
    expect(screen.getAllByRole('link').map((link) => link.getAttribute('href'))).toEqual([
      '/teacher/admin/alerts',
      '/teacher/admin/health-report',
      '/teacher/admin/fees',
    ]);
    expect(JSON.parse(localStorage.getItem('staffPermissions:t1')!)).toEqual(['MANAGE_FINANCES']);
  });

  it.each([
    ['lower-case keys from the server', ['manage_library'], null, {}, ['Library']],
    ['the cached list when the server cannot be reached', null, '["MANAGE_HEALTH"]', {}, ['Sick Bay']],
    [
      'the record when the cache is corrupt',
      null,
      '{not json',
      { effectivePermissions: ['GENERAL_SUPPORT'] },
      ['General Support'],
    ],
    [
      'the record when the cache is no list',
      null,
      '"MANAGE_HEALTH"',
      { permissions: ['EDIT_RESULTS'] },
      ['Result Changes'],
    ],
  ])('uses %s', async (_case, answer, cached, record, titles) => {
    if (cached) localStorage.setItem('staffPermissions:t1', cached);
    mountHome(permissionServer(answer), { id: 't1', ...record });
    await waitFor(() => expect(cardTitles()).toEqual(titles));
  });

  it('says so when nothing was given', async () => {
    mountHome(permissionServer([]));
    await screen.findByText('You have not been given any admin work yet.');
    expect(cardTitles()).toEqual([]);
  });
});

describe('PermissionGate', () => {
  it.each([
    [['MANAGE_FINANCES'], 'MANAGE_FINANCES', true],
    [['manage_finances'], ['VIEW_REPORTS', 'MANAGE_FINANCES'], true],
    [[], 'MANAGE_FINANCES', false],
    [['VIEW_REPORTS'], 'MANAGE_FINANCES', false],
  ])('with %j and a screen needing %j opens: %s', async (keys, permission, opens) => {
    const { wrap } = renderTree(permissionServer(keys), '/non-teaching-staff/admin/fees', (store) =>
      store.dispatch(setNonTeachingStaff({ id: 's1' })),
    );
    render(
      wrap(
        <PermissionGate role="staff" permission={permission}>
          <p>the fees screen</p>
        </PermissionGate>,
      ),
    );
    await screen.findByText(opens ? 'the fees screen' : NO_PERMISSION_TEXT);
    expect(screen.queryByText(opens ? NO_PERMISSION_TEXT : 'the fees screen')).toBeNull();
  });
});
