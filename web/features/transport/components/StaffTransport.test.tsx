// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { CREATE_TRANSPORTATION, DELETE_TRANSPORTATION } from '../api/transport';
import { SCHOOL_VEHICLES } from '../api/staffDesk';
import { StaffTransport } from './StaffTransport';

const state = vi.hoisted(() => ({ confirm: false }));
const confirmDialog = vi.hoisted(() => vi.fn(async () => state.confirm));
vi.mock('@/core/ui/kit/confirmDialog', () => ({ confirmDialog }));

const BUS = {
  __typename: 'TransportationProfile',
  id: 'bus1',
  name: 'School Bus 1',
  description: null,
  registrationNumber: 'LAG-234-KJA',
  seatingCapacity: 33,
  route: 'Lekki',
  status: 'IN_SERVICE',
};
const LIST: MockedResponse = {
  request: { query: SCHOOL_VEHICLES },
  result: { data: { schoolVehicles: [BUS] } },
  maxUsageCount: 5,
};

function renderDesk(more: MockedResponse[]) {
  const { store, toasts } = storeWithToasts();
  render(
    <Provider store={store}>
      <MockedProvider mocks={[LIST, ...more]}>
        <StaffTransport role="staff" />
      </MockedProvider>
    </Provider>,
  );
  return toasts;
}

const busRow = async () => (await screen.findByText('School Bus 1')).closest('tr') as HTMLElement;
const deleteAnswering = (result: Record<string, unknown>) =>
  vi.fn(() => ({ data: { deleteTransportation: { __typename: 'DeleteTransportationResult', ...result } } }));

describe('deleting a vehicle at the transport desk', () => {
  it('sends nothing when the delete is declined', async () => {
    state.confirm = false;
    const answer = deleteAnswering({ success: true, message: null });
    const toasts = renderDesk([
      { request: { query: DELETE_TRANSPORTATION, variables: { id: 'bus1' } }, result: answer },
    ]);
    fireEvent.click(within(await busRow()).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(confirmDialog).toHaveBeenCalled());
    // The declined answer settles on the next turn; whatever it would send is sent by then.
    await act(async () => {});
    expect(answer).not.toHaveBeenCalled();
    expect(toasts).toEqual([]);
  });

  it.each([
    [
      { success: false, message: 'This vehicle cannot be deleted right now.' },
      'error: This vehicle cannot be deleted right now.',
    ],
    [{ success: false, message: null }, 'error: Could not delete the vehicle.'],
    [{ success: true, message: 'Vehicle removed' }, 'success: Vehicle deleted'],
  ])('answered %o, tells %j', async (result, toast) => {
    state.confirm = true;
    const toasts = renderDesk([
      { request: { query: DELETE_TRANSPORTATION, variables: { id: 'bus1' } }, result: deleteAnswering(result) },
    ]);
    fireEvent.click(within(await busRow()).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(toasts).toEqual([toast]));
    expect(screen.getByText('School Bus 1')).toBeTruthy();
  });
});

describe('the vehicle dialog', () => {
  it.each([
    ['0', 1],
    ['', 1],
    ['18', 18],
  ])('sends seats typed as %j as %i', async (seats, sent) => {
    const create = vi.fn((_variables: Record<string, any>) => ({
      data: { createTransportation: { ...BUS, id: 'new' } },
    }));
    const toasts = renderDesk([
      { request: { query: CREATE_TRANSPORTATION }, variableMatcher: () => true, result: create },
    ]);
    await busRow();
    fireEvent.click(screen.getByRole('button', { name: 'Add a vehicle' }));
    const dialog = screen.getByRole('dialog', { name: 'Add a vehicle' });
    const save = within(dialog).getByRole('button', { name: 'Save' }) as HTMLButtonElement;
    fireEvent.change(within(dialog).getByLabelText('Name'), { target: { value: ' Minibus ' } });
    // No plate number yet: nothing to save.
    expect(save.disabled).toBe(true);
    fireEvent.change(within(dialog).getByLabelText('Plate number'), { target: { value: 'LAG-1' } });
    fireEvent.change(within(dialog).getByLabelText('Seats'), { target: { value: seats } });
    fireEvent.click(save);
    await waitFor(() => expect(toasts).toEqual(['success: Vehicle added']));
    expect(create.mock.calls[0][0].input).toMatchObject({
      name: 'Minibus',
      seatingCapacity: sent,
      status: 'AVAILABLE',
    });
  });
});
