// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { DELETE_HEALTH_VISIT, HEALTH_VISITS, SAVE_HEALTH_VISIT } from '../api/welfareOperations';
import { SickBay } from './SickBay';

const state = vi.hoisted(() => ({ confirm: false }));
const confirmDialog = vi.hoisted(() => vi.fn(async () => state.confirm));
vi.mock('@/core/ui/kit/confirmDialog', () => ({ confirmDialog }));

const visit = (id: string, patientName: string, overrides: Record<string, unknown> = {}) => ({
  __typename: 'HealthVisit',
  id,
  patientType: 'STUDENT',
  patientName,
  classLabel: 'JSS 1 A',
  visitedAt: '2026-11-30T09:15:00.000Z',
  complaint: 'Headache',
  temperature: null,
  treatment: null,
  medication: null,
  outcome: 'RESTING',
  guardianNotified: false,
  notes: null,
  recordedByName: 'Mrs Grace Adebayo',
  ...overrides,
});
const VISITS = [
  visit('v1', 'Ada Obi'),
  visit('v2', 'Sunday Akpan', {
    patientType: 'STAFF',
    temperature: 38.2,
    outcome: 'SENT_HOME',
    guardianNotified: true,
  }),
];
const LIST: MockedResponse = {
  request: { query: HEALTH_VISITS, variables: {} },
  result: { data: { healthVisits: VISITS } },
  maxUsageCount: 5,
};

function renderSickBay(more: MockedResponse[] = []) {
  const { store, toasts } = storeWithToasts();
  render(
    <Provider store={store}>
      <MockedProvider mocks={[LIST, ...more]}>
        <SickBay />
      </MockedProvider>
    </Provider>,
  );
  return toasts;
}

const rowOf = async (name: string) => (await screen.findByText(name)).closest('tr') as HTMLElement;

describe('the sick bay list', () => {
  it('shows a temperature line only for a recorded temperature, and who is staff', async () => {
    renderSickBay();
    const staff = await rowOf('Sunday Akpan');
    expect(within(staff).getByText('38.2 °C')).toBeTruthy();
    expect(within(staff).getByText('Staff')).toBeTruthy();
    expect(within(staff).getByText('Guardian told')).toBeTruthy();
    const student = await rowOf('Ada Obi');
    expect(within(student).queryByText(/°C/)).toBeNull();
    expect(within(student).getByText('JSS 1 A')).toBeTruthy();
  });

  it('sends nothing when the delete is declined', async () => {
    state.confirm = false;
    const answer = vi.fn(() => ({ data: { deleteHealthVisit: true } }));
    const toasts = renderSickBay([
      { request: { query: DELETE_HEALTH_VISIT, variables: { id: 'v1' } }, result: answer },
    ]);
    fireEvent.click(within(await rowOf('Ada Obi')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(confirmDialog).toHaveBeenCalled());
    // The declined answer settles on the next turn; whatever it would send is sent by then.
    await act(async () => {});
    expect(answer).not.toHaveBeenCalled();
    expect(toasts).toEqual([]);
  });
});

describe('the visit dialog', () => {
  it('asks who came in for a new visit only', async () => {
    renderSickBay();
    fireEvent.click(within(await rowOf('Ada Obi')).getByRole('button', { name: 'Edit' }));
    const edit = screen.getByRole('dialog', { name: 'Visit: Ada Obi' });
    expect(within(edit).queryByText('Who came in')).toBeNull();
    fireEvent.click(within(edit).getByRole('button', { name: 'Cancel' }));
    fireEvent.click(screen.getByRole('button', { name: 'Record a visit' }));
    const create = screen.getByRole('dialog', { name: 'Record a visit' });
    expect(within(create).getByText('Who came in')).toBeTruthy();
    fireEvent.change(within(create).getByLabelText('Complaint'), { target: { value: 'Cough' } });
    // No one picked yet: nothing to save.
    expect((within(create).getByRole('button', { name: 'Save' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('sends a blank temperature as null, and a blank complaint cannot be saved', async () => {
    const save = vi.fn((_variables: Record<string, any>) => ({ data: { saveHealthVisit: VISITS[0] } }));
    const toasts = renderSickBay([
      { request: { query: SAVE_HEALTH_VISIT }, variableMatcher: () => true, result: save },
    ]);
    fireEvent.click(within(await rowOf('Sunday Akpan')).getByRole('button', { name: 'Edit' }));
    const dialog = screen.getByRole('dialog', { name: 'Visit: Sunday Akpan' });
    const saveButton = within(dialog).getByRole('button', { name: 'Save' }) as HTMLButtonElement;
    fireEvent.change(within(dialog).getByLabelText('Complaint'), { target: { value: '  ' } });
    expect(saveButton.disabled).toBe(true);
    fireEvent.change(within(dialog).getByLabelText('Complaint'), { target: { value: 'Fever' } });
    fireEvent.change(within(dialog).getByLabelText('Temperature (°C)'), { target: { value: '' } });
    fireEvent.click(saveButton);
    await waitFor(() => expect(toasts).toEqual(['success: Visit updated']));
    const { id, input } = save.mock.calls[0][0];
    expect(id).toBe('v2');
    expect(input).toMatchObject({
      complaint: 'Fever',
      temperature: null,
      outcome: 'SENT_HOME',
      guardianNotified: true,
    });
    expect(input).not.toHaveProperty('patientId');
  });
});
