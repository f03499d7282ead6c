// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { CREATE_EQUIPMENT_ITEM, DELETE_EQUIPMENT_ITEM, SCHOOL_EQUIPMENT } from '../api/staffEquipment';
import { StaffEquipment } from './StaffEquipment';

const state = vi.hoisted(() => ({ confirm: false }));
const confirmDialog = vi.hoisted(() => vi.fn(async () => state.confirm));
vi.mock('@/core/ui/kit/confirmDialog', () => ({ confirmDialog }));

const LIST: MockedResponse = {
  request: { query: SCHOOL_EQUIPMENT },
  result: {
    data: {
      schoolEquipment: [
        { __typename: 'EquipmentProfile', id: 'e1', name: 'Microscope', description: null, quantity: 10 },
      ],
    },
  },
  maxUsageCount: 5,
};

function renderDesk(more: MockedResponse[]) {
  const { store, toasts } = storeWithToasts();
  render(
    <Provider store={store}>
      <MockedProvider mocks={[LIST, ...more]}>
        <StaffEquipment role="staff" />
      </MockedProvider>
    </Provider>,
  );
  return toasts;
}

describe('the laboratory desk', () => {
  it('sends a blank quantity as 1', async () => {
    const create = vi.fn((_variables: Record<string, any>) => ({
      data: { createEquipment: { __typename: 'EquipmentProfile', id: 'e2' } },
    }));
    const toasts = renderDesk([
      { request: { query: CREATE_EQUIPMENT_ITEM }, variableMatcher: () => true, result: create },
    ]);
    await screen.findByText('Microscope');
    fireEvent.click(screen.getByRole('button', { name: 'Add equipment' }));
    const dialog = screen.getByRole('dialog', { name: 'Add equipment' });
    fireEvent.change(within(dialog).getByLabelText('Name'), { target: { value: 'Beakers' } });
    fireEvent.change(within(dialog).getByLabelText('How many'), { target: { value: '' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(toasts).toEqual(['success: Equipment added']));
    expect(create.mock.calls[0][0].input).toMatchObject({ name: 'Beakers', quantity: 1 });
  });

  it('sends nothing when the delete is declined', async () => {
    state.confirm = false;
    const answer = vi.fn(() => ({ data: { deleteEquipment: { __typename: 'DeleteEquipmentResult', id: 'e1' } } }));
    const toasts = renderDesk([{ request: { query: DELETE_EQUIPMENT_ITEM, variables: { id: 'e1' } }, result: answer }]);
    const row = (await screen.findByText('Microscope')).closest('tr') as HTMLElement;
    fireEvent.click(within(row).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(confirmDialog).toHaveBeenCalled());
    // The declined answer settles on the next turn; whatever it would send is sent by then.
    await act(async () => {});
    expect(answer).not.toHaveBeenCalled();
    expect(toasts).toEqual([]);
  });
});
