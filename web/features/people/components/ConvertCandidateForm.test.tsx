// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';

const state = vi.hoisted(() => ({
  fetches: [] as Array<{ store: string | null | undefined; skip: boolean }>,
  saves: [] as Array<{ localRecord: unknown }>,
}));

vi.mock('@/core/app/store/hooks', () => ({
  useAppSelector: (select: (s: unknown) => unknown) => select({ school: { school: { id: 'school-1' } } }),
}));
// Nothing on this computer yet: the moment a form would fall back on the server.
vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: () => ({ items: [], loading: false, reload: async () => undefined }),
}));
vi.mock('@/core/sync/hooks/useSyncFetch', () => ({
  useSyncFetch: (store: string | null | undefined, _input: unknown, { skip = false } = {}) => {
    state.fetches.push({ store, skip });
    return { status: 'idle', error: null };
  },
}));
vi.mock('@/core/app/save/useOfflineSave', () => ({
  useOfflineSave: () => ({
    save: async (options: { localRecord: unknown }) => {
      state.saves.push(options);
      return options.localRecord;
    },
  }),
}));

import { ConvertCandidateForm } from './ConvertCandidateForm';

afterEach(() => {
  cleanup();
  state.fetches.length = 0;
  state.saves.length = 0;
});

const renderForm = () =>
  render(
    <Provider store={createAppStore({ clearDerivedKey: () => {} }).store}>
      <ConvertCandidateForm
        student={{ id: 'st-1', firstName: 'ada', lastName: 'OBI' }}
        onClose={() => undefined}
        onConverted={() => undefined}
      />
    </Provider>,
  );

describe('the candidate conversion dialog', () => {
  it('reads classes and subjects from this computer only, even when it holds none', () => {
    renderForm();
    expect(screen.getByText('Assign Ada Obi a class and subjects to enroll them as a full student.')).toBeTruthy();
    const asked = state.fetches.filter((call) => call.store && !call.skip);
    expect(asked).toEqual([]);
  });

  it('stops an incomplete form before any save and names what is missing', async () => {
    renderForm();
    fireEvent.click(screen.getByRole('button', { name: 'Convert student' }));
    await screen.findByText('Select a class and section.');
    expect(screen.getByText('Select at least one subject.')).toBeTruthy();
    expect(state.saves).toEqual([]);
  });
});
