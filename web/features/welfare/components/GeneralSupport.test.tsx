// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { DELETE_SUPPORT_REQUEST, SAVE_SUPPORT_REQUEST, SUPPORT_REQUESTS } from '../api/welfareOperations';
import { GeneralSupport } from './GeneralSupport';

const state = vi.hoisted(() => ({ confirm: false }));
const confirmDialog = vi.hoisted(() => vi.fn(async () => state.confirm));
vi.mock('@/core/ui/kit/confirmDialog', () => ({ confirmDialog }));

const request = (id: string, title: string, status: string, resolution: string | null = null) => ({
  __typename: 'SupportRequest',
  id,
  title,
  description: null,
  category: 'REPAIRS',
  priority: 'HIGH',
  location: 'Hall',
  requestedFor: 'The office',
  status,
  assignedTo: null,
  resolution,
  resolvedAt: null,
  loggedByName: 'Mr Tunde Bakare',
  createdAt: '2026-12-01T08:00:00.000Z',
});
const REQUESTS = [request('r1', 'Fix the tap', 'OPEN'), request('r2', 'Mend the gate', 'IN_PROGRESS', 'Hinge oiled')];

function renderDesk(mocks: MockedResponse[]) {
  const { store, toasts } = storeWithToasts();
  render(
    <Provider store={store}>
      <MockedProvider mocks={mocks}>
        <GeneralSupport />
      </MockedProvider>
    </Provider>,
  );
  return toasts;
}

const listFor = (variables: Record<string, unknown>, rows = REQUESTS) => {
  const answer = vi.fn(() => ({ data: { supportRequests: rows } }));
  return { answer, mock: { request: { query: SUPPORT_REQUESTS, variables }, result: answer, maxUsageCount: 5 } };
};
const rowOf = async (title: string) => (await screen.findByText(title)).closest('tr') as HTMLElement;

describe('general support', () => {
  it('asks for every status on "All" and for one status on its tab', async () => {
    const all = listFor({});
    const open = listFor({ status: 'OPEN' }, [REQUESTS[0]]);
    renderDesk([all.mock, open.mock]);
    expect(within(await rowOf('Fix the tap')).getByText('Repairs · Hall · for The office')).toBeTruthy();
    expect(all.answer).toHaveBeenCalled();
    fireEvent.click(screen.getByRole('tab', { name: 'Open' }));
    await waitFor(() => expect(open.answer).toHaveBeenCalled());
  });

  it('offers Start only while open, and "Done" sends the status alone so an earlier resolution stays', async () => {
    const save = vi.fn((_variables: Record<string, any>) => ({ data: { saveSupportRequest: REQUESTS[1] } }));
    const toasts = renderDesk([
      listFor({}).mock,
      { request: { query: SAVE_SUPPORT_REQUEST }, variableMatcher: () => true, result: save },
    ]);
    const row = await rowOf('Mend the gate');
    expect(within(row).queryByRole('button', { name: 'Start' })).toBeNull();
    expect(within(await rowOf('Fix the tap')).getByRole('button', { name: 'Start' })).toBeTruthy();
    fireEvent.click(within(row).getByRole('button', { name: 'Done' }));
    await waitFor(() => expect(toasts).toEqual(['success: Marked done']));
    expect(save.mock.calls[0][0]).toEqual({ id: 'r2', input: { status: 'DONE' } });
  });

  it('sends nothing when the delete is declined', async () => {
    state.confirm = false;
    const answer = vi.fn(() => ({ data: { deleteSupportRequest: true } }));
    const toasts = renderDesk([
      listFor({}).mock,
      { request: { query: DELETE_SUPPORT_REQUEST, variables: { id: 'r1' } }, result: answer },
    ]);
    fireEvent.click(within(await rowOf('Fix the tap')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(confirmDialog).toHaveBeenCalled());
    // The declined answer settles on the next turn; whatever it would send is sent by then.
    await act(async () => {});
    expect(answer).not.toHaveBeenCalled();
    expect(toasts).toEqual([]);
  });

  it('shows "How it ended" in the dialog only for a done or cancelled request', async () => {
    renderDesk([listFor({}).mock]);
    fireEvent.click(within(await rowOf('Mend the gate')).getByRole('button', { name: 'Edit' }));
    const dialog = screen.getByRole('dialog', { name: 'Edit request' });
    expect(within(dialog).queryByText('How it ended')).toBeNull();
    fireEvent.change(within(dialog).getByLabelText('Status'), { target: { value: 'CANCELLED' } });
    expect((within(dialog).getByLabelText('How it ended') as HTMLTextAreaElement).value).toBe('Hinge oiled');
  });
});
