// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import type { ReactElement } from 'react';
import { Provider } from 'react-redux';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { MockedProvider } from '@apollo/client/testing';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { CREATE_NON_TEACHING_STAFF } from '../api/nonTeachingStaff';

const PASSWORD = 'Kq7-mango-41';

vi.mock('@/core/data/DB', () => ({ DB: { getAll: async () => [] } }));
vi.mock('@/core/app/session/useSchoolIdForRole', () => ({ useSchoolIdForRole: () => 'school-1' }));
vi.mock('@/features/structure', () => ({
  ClassSelector: () => null,
  useEducationSystemLevels: () => ({ classNames: [], categories: [] }),
}));
vi.mock('../hooks/useSupervisorCandidates', () => ({ useSupervisorCandidates: () => [] }));
// The teacher's form saves through the offline save hook: here, the server's answer as the hook hands it over.
vi.mock('@/core/app/save/useOfflineSave', () => ({
  useOfflineSave: () => ({
    isOnline: true,
    save: async (o: { pickRecord: (data: unknown) => unknown; successMessage: (data: unknown) => string }) => {
      const data = { createTeacher: { id: 't1', firstName: 'Ada', lastName: 'Obi', firstPassword: PASSWORD } };
      o.successMessage(data);
      return o.pickRecord(data);
    },
  }),
}));

import { AdminNewNonTeachingStaff } from './AdminNewNonTeachingStaff';
import { AdminNewTeacher } from './AdminNewTeacher';

afterEach(cleanup);

const staffAnswer = {
  request: { query: CREATE_NON_TEACHING_STAFF },
  variableMatcher: () => true,
  result: {
    data: {
      createNonTeachingStaff: {
        id: 'n1',
        firstName: 'Ada',
        lastName: 'Obi',
        firstPassword: PASSWORD,
        __typename: 'NonTeachingStaff',
      },
    },
  },
};

/** Fills what each form requires before it sends. */
const fillTeacher = () => undefined;
const fillStaff = () => {
  fireEvent.change(screen.getByLabelText('Role *'), { target: { value: 'SECRETARY' } });
  fireEvent.change(screen.getByLabelText('Role category *'), { target: { value: 'ADMINISTRATIVE' } });
};

describe("A new account's first password", () => {
  it.each<[string, ReactElement, () => void, string]>([
    ['a teacher', <AdminNewTeacher />, fillTeacher, 'Create teacher'],
    ['a non-teaching staff member', <AdminNewNonTeachingStaff />, fillStaff, 'Create staff member'],
  ])('for %s stays on screen until the administrator closes it', async (_, form, fill, button) => {
    const writer = { put: vi.fn(async () => {}), bulkPut: vi.fn(async () => {}), putTeacher: vi.fn(async () => {}) };
    const { store } = createAppStore({ writer, clearDerivedKey: () => {} });
    render(
      <Provider store={store}>
        <MockedProvider mocks={[staffAnswer]}>
          <MemoryRouter initialEntries={['/new']}>
            <Routes>
              <Route path="/new" element={form} />
              <Route path="*" element={<p>profile page</p>} />
            </Routes>
          </MemoryRouter>
        </MockedProvider>
      </Provider>,
    );
    fireEvent.change(screen.getByLabelText('First name *'), { target: { value: 'Ada' } });
    fireEvent.change(screen.getByLabelText('Last name *'), { target: { value: 'Obi' } });
    fireEvent.change(screen.getByLabelText('Email *'), { target: { value: 'ada@example.test' } });
    fill();
    fireEvent.click(screen.getByRole('button', { name: button }));
    const dialog = await screen.findByRole('dialog', { name: 'First password' });
    expect((within(dialog).getByRole('textbox') as HTMLInputElement).value).toBe(PASSWORD);
    expect(dialog.textContent).toContain('Ada Obi was added.');
    // The fading toast no longer carries it.
    expect(store.getState().notification.message ?? '').not.toContain(PASSWORD);
    expect(screen.queryByText('profile page')).toBeNull();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Close' }));
    expect(await screen.findByText('profile page')).toBeTruthy();
  });
});
