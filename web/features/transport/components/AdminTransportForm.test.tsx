// @vitest-environment jsdom
// The vehicle form's save, with the local read and the offline save standing in for the data layer.
import { MockedProvider } from '@apollo/client/testing';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SaveRequest } from '@/core/app/save/useOfflineSave';
import { AdminTransportForm } from './AdminTransportForm';

const local = vi.hoisted(() => ({ row: null as Record<string, unknown> | null, saves: [] as SaveRequest<unknown>[] }));
vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: () => ({ items: local.row ? [local.row] : [], loading: false, reload: async () => {} }),
}));
vi.mock('@/core/app/save/useOfflineSave', () => ({
  useOfflineSave: () => ({
    save: async (request: SaveRequest<unknown>) => {
      local.saves.push(request);
      return request.localRecord;
    },
  }),
}));
vi.mock('@/core/app/session/useSchoolIdForRole', () => ({ useSchoolIdForRole: () => 'sch' }));

afterEach(() => {
  cleanup();
  local.row = null;
  local.saves = [];
});

function edit(id: string) {
  local.row = { id, name: 'School Bus 1', registrationNumber: 'LAG-234-KJA', seatingCapacity: 33, status: 'AVAILABLE' };
  render(
    <MockedProvider mocks={[]}>
      <MemoryRouter initialEntries={[`/admin/assets/transport/edit/${id}`]}>
        <Routes>
          <Route path="/admin/assets/transport/edit/:id" element={<AdminTransportForm />} />
          <Route path="/admin/assets/transport/:id" element={<p>Vehicle page</p>} />
        </Routes>
      </MemoryRouter>
    </MockedProvider>,
  );
}

describe('saving an edited vehicle', () => {
  it.each([
    // Made offline and not pushed yet: the server would answer that it knows no such vehicle.
    ['one not yet on the server', 'local_1734400000000_ab12cd34', false],
    ['one the server has', '64b7f0c2a1b2c3d4e5f60718', true],
  ])('%s asks the server: %s', async (_, id, asksServer) => {
    edit(id);
    fireEvent.click(await screen.findByRole('button', { name: 'Save changes' }));
    await screen.findByText('Vehicle page');
    expect(local.saves).toHaveLength(1);
    expect(Boolean(local.saves[0].mutate)).toBe(asksServer);
    expect(local.saves[0].localRecord).toMatchObject({ id, registrationNumber: 'LAG-234-KJA', school: 'sch' });
  });
});
