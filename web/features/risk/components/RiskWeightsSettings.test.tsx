// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { schoolActions } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import type { RiskWeightsRecord } from '../api/riskWeights';

// The local copy is the data layer's business (its own bridge test); here it only has to be asked for.
const db = vi.hoisted(() => ({
  put: vi.fn(async () => true as const),
  getByField: vi.fn(async () => []),
  bulkPutAtomic: vi.fn(async () => true as const),
}));
vi.mock('@/core/data/DB', () => ({ DB: db }));

const { RiskWeightsSettings } = await import('./RiskWeightsSettings');

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

const record = (over: Partial<RiskWeightsRecord> = {}): RiskWeightsRecord => ({
  id: 'school-1',
  school: 'school-1',
  attendanceWeight: 40,
  gradeWeight: 40,
  disciplinaryWeight: 20,
  engagementWeight: 0,
  updatedAt: '2026-11-13T10:00:00.000Z',
  updatedBy: 'school-1',
  ...over,
});

function open(read: OperationHandler = () => ({ riskWeights: record() }), update?: OperationHandler) {
  const server = createFakeServer({
    GetRiskWeights: read,
    UpdateRiskWeights:
      update ?? ((variables) => ({ updateRiskWeights: record(variables as Partial<RiskWeightsRecord>) })),
  });
  const tree = renderTree(server, '/admin/settings', (store) =>
    store.dispatch(schoolActions.setSchool({ id: 'school-1', name: 'Demo' })),
  );
  render(tree.wrap(<RiskWeightsSettings />));
  const sent = () => server.calls.filter((c) => c.name === 'UpdateRiskWeights').map((c) => c.variables);
  return { sent, toast: () => tree.store.getState().notification };
}

const slider = (name: string) => screen.getByRole('slider', { name });
const move = (name: string, value: number) => fireEvent.change(slider(name), { target: { value: String(value) } });
const saveButton = () => screen.getByRole('button', { name: /Save weights|Saving…/ });

describe('RiskWeightsSettings', () => {
  it('starts from the loaded weights, with an old record’s missing app part as 0', async () => {
    open(() => ({ riskWeights: { ...record({ attendanceWeight: 50, gradeWeight: 30 }), engagementWeight: null } }));
    await waitFor(() => expect(slider('Attendance')).toHaveProperty('value', '50'));
    expect(slider('Grade decline')).toHaveProperty('value', '30');
    expect(slider('Not using the student app (optional, 0 = off)')).toHaveProperty('value', '0');
    expect(screen.getByRole('status').textContent).toBe('✓ Total: 100 / 100');
    expect(screen.getByText(/^Last updated /)).toBeTruthy();
  });

  it.each([
    [99, '⚠ Total: 99 / 100 — adjust the sliders until this reads 100'],
    [101, '⚠ Total: 101 / 100 — adjust the sliders until this reads 100'],
  ])('will not save weights summing to %d', async (sum, line) => {
    const { sent } = open();
    await waitFor(() => expect(saveButton()).toHaveProperty('disabled', false));
    move('Attendance', sum - 60);
    expect(screen.getByRole('status').textContent).toBe(line);
    expect(saveButton()).toHaveProperty('disabled', true);
    fireEvent.click(saveButton());
    expect(sent()).toHaveLength(0);
  });

  it('saves four weights summing to 100 and copies the answer into the local table as a clean row', async () => {
    const { sent, toast } = open();
    await waitFor(() => expect(saveButton()).toHaveProperty('disabled', false));
    move('Attendance', 30);
    move('Grade decline', 30);
    move('Not using the student app (optional, 0 = off)', 20);
    fireEvent.click(saveButton());
    await waitFor(() => expect(toast()).toMatchObject({ result: 'success', message: 'Risk weights updated.' }));
    expect(sent()).toEqual([
      { schoolId: 'school-1', attendanceWeight: 30, gradeWeight: 30, disciplinaryWeight: 20, engagementWeight: 20 },
    ]);
    expect(db.put).toHaveBeenLastCalledWith(
      'risk_weights',
      expect.objectContaining({ id: 'school-1', school: 'school-1', attendanceWeight: 30, engagementWeight: 20 }),
      false,
    );
  });

  it.each([
    [
      'the server’s message',
      () => Promise.reject(new Error('The weights must sum to 100.')),
      'The weights must sum to 100.',
    ],
    ['the fallback without an answer', () => ({ updateRiskWeights: null }), 'Failed to update risk weights.'],
  ])('reports a failed save with %s and keeps the sliders', async (_label, update, message) => {
    const { toast } = open(undefined, update);
    await waitFor(() => expect(saveButton()).toHaveProperty('disabled', false));
    move('Attendance', 50);
    move('Grade decline', 30);
    fireEvent.click(saveButton());
    await waitFor(() => expect(toast()).toMatchObject({ result: 'error', message }));
    expect(slider('Attendance')).toHaveProperty('value', '50');
  });

  it('shows the defaults and still lets the weights be moved when they cannot be read', async () => {
    open(() => Promise.reject(new Error('offline')));
    await waitFor(() => expect(slider('Attendance')).toHaveProperty('disabled', false));
    expect(slider('Attendance')).toHaveProperty('value', '40');
    expect(screen.getByRole('status').textContent).toBe('✓ Total: 100 / 100');
  });
});
