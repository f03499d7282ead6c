// @vitest-environment jsdom
// A book's page and its edit address are one screen: whichever address it is on decides the mode.
import { MockedProvider } from '@apollo/client/testing';
import { act, cleanup, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { MemoryRouter, Route, Routes, useNavigate, type NavigateFunction } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';

const efuru = {
  id: 'b1',
  title: 'Efuru',
  author: 'Flora Nwapa',
  totalCopies: 2,
  currentlyOnLoan: 0,
  availableCopies: 2,
};
vi.mock('@/core/data/DB', () => ({
  DB: {
    get: vi.fn(async () => efuru),
    getPage: vi.fn(async () => ({ items: [], total: 0, hasMore: false, consumed: 0 })),
    baseTablesOf: vi.fn(async () => new Set()),
    tableNameOf: (store: string) => store,
  },
}));

const { AdminLibraryBook } = await import('./AdminLibraryBook');

afterEach(cleanup);

const go: { to?: NavigateFunction } = {};
function Navigator() {
  go.to = useNavigate();
  return null;
}

function open(at: string) {
  const { store } = storeWithToasts();
  render(
    <Provider store={store}>
      <MockedProvider mocks={[]}>
        <MemoryRouter initialEntries={[at]}>
          <Navigator />
          <Routes>
            <Route path="/admin/assets/library/edit/:id" element={<AdminLibraryBook />} />
            <Route path="/admin/assets/library/:id" element={<AdminLibraryBook />} />
          </Routes>
        </MemoryRouter>
      </MockedProvider>
    </Provider>,
  );
}

const editing = () => screen.queryByRole('button', { name: 'Save changes' }) !== null;

describe("a book's page", () => {
  it.each([
    ['the page, then its edit address', '/admin/assets/library/b1', '/admin/assets/library/edit/b1', [false, true]],
    ['the edit address, then the page', '/admin/assets/library/edit/b1', '/admin/assets/library/b1', [true, false]],
  ])('opened at %s edits only at the edit address', async (_, first, then, modes) => {
    open(first);
    await screen.findByRole('heading', { name: /Efuru/ });
    expect(editing()).toBe(modes[0]);
    await act(async () => go.to!(then));
    expect(editing()).toBe(modes[1]);
  });
});
