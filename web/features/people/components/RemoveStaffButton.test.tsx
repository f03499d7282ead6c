// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { REMOVE_STAFF_MEMBER, RemoveStaffButton } from './RemoveStaffButton';

const state = vi.hoisted(() => ({
  online: true,
  confirm: true,
  pulled: [] as string[],
  toasts: [] as Array<[string, string]>,
}));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => state.online }));
vi.mock('@/core/ui/kit/confirmDialog', () => ({ confirmDialog: async () => state.confirm }));
vi.mock('@/core/ui/kit/useNotify', () => ({
  useNotify: () => (kind: string, text: string) => state.toasts.push([kind, text]),
}));
vi.mock('@/core/sync/provider/useSyncEngine', () => ({
  useSyncEngine: () => ({ syncOne: async (store: string) => void state.pulled.push(store) }),
}));

beforeEach(() => {
  state.online = true;
  state.confirm = true;
  state.pulled = [];
  state.toasts = [];
});
afterEach(cleanup);

const ada = { id: 't1', firstName: 'Ada', lastName: 'Obi', isActive: true };
const answered = (result: MockedResponse['result']): MockedResponse => ({
  request: { query: REMOVE_STAFF_MEMBER, variables: { id: 't1' } },
  result,
});

function open(staff: Record<string, unknown>, mocks: MockedResponse[] = []) {
  render(
    <MockedProvider mocks={mocks}>
      <MemoryRouter initialEntries={['/list', '/detail']} initialIndex={1}>
        <Routes>
          <Route path="/list" element={<p>The list</p>} />
          <Route path="/detail" element={<RemoveStaffButton staff={staff} />} />
        </Routes>
      </MemoryRouter>
    </MockedProvider>,
  );
}

describe('RemoveStaffButton', () => {
  it('after the confirmation removes, pulls the four stores in order, tells and goes back', async () => {
    open(ada, [answered({ data: { removeStaffMember: { success: true, message: 'ok' } } })]);
    fireEvent.click(screen.getByRole('button', { name: 'Remove from staff' }));
    await screen.findByText('The list');
    expect(state.pulled).toEqual(['teachers', 'non_teaching_staff', 'subject_assignments', 'timetables']);
    expect(state.toasts).toEqual([['success', 'Ada Obi was removed from the staff']]);
  });

  it.each<[string, MockedResponse['result'], string]>([
    ['a refusal with a message', { data: { removeStaffMember: { success: false, message: 'Not now.' } } }, 'Not now.'],
    [
      'a refusal without one',
      { data: { removeStaffMember: { success: false, message: null } } },
      'Could not remove this staff member.',
    ],
  ])('%s shows an error, pulls nothing and stays', async (_, result, message) => {
    open(ada, [answered(result)]);
    fireEvent.click(screen.getByRole('button', { name: 'Remove from staff' }));
    await waitFor(() => expect(state.toasts).toEqual([['error', message]]));
    expect(state.pulled).toEqual([]);
    expect(screen.getByRole('button', { name: 'Remove from staff' })).toBeTruthy();
  });

  it.each([
    ['an inactive member', { ...ada, isActive: false }],
    ['a record without id', { ...ada, id: undefined }],
  ])('is not shown for %s', (_, staff) => {
    open(staff);
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('is disabled offline, saying why', () => {
    state.online = false;
    open(ada);
    const button = screen.getByRole('button', { name: 'Remove from staff' }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(button.title).toBe('Needs a connection');
  });
});
