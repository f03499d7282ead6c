// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { DELETE_LIBRARY, LIBRARY_BOOKS } from '../api/libraryOperations';
import { StaffBooksTab } from './StaffBooksTab';
import { deskLoansInput } from './StaffLoansTab';

const state = vi.hoisted(() => ({ confirm: false }));
const confirmDialog = vi.hoisted(() => vi.fn(async () => state.confirm));
vi.mock('@/core/ui/kit/confirmDialog', () => ({ confirmDialog }));

afterEach(cleanup);

const book = (id: string, title: string, availableCopies: number, category = 'FICTION') => ({
  __typename: 'Library',
  id,
  title,
  author: null,
  isbn: null,
  category,
  totalCopies: 2,
  availableCopies,
  status: 'ACTIVE',
});
const LIST: MockedResponse = {
  request: { query: LIBRARY_BOOKS, variables: { input: { school: 'sch', limit: 200 } } },
  result: {
    data: {
      libraries: {
        __typename: 'LibraryPage',
        items: [book('b1', 'Efuru', 0), book('b2', 'Arrow of God', 1, 'NON_FICTION')],
      },
    },
  },
};

type DeleteAnswer = () => { data: { deleteLibrary: Record<string, unknown> } };

function renderDesk(deleteAnswer: DeleteAnswer) {
  const { store, toasts } = storeWithToasts();
  const DELETE: MockedResponse = {
    request: { query: DELETE_LIBRARY, variables: { id: 'b1' } },
    result: deleteAnswer,
  };
  render(
    <Provider store={store}>
      <MockedProvider mocks={[LIST, DELETE, LIST]}>
        <StaffBooksTab schoolId="sch" />
      </MockedProvider>
    </Provider>,
  );
  return toasts;
}

const rowOf = async (title: string) => (await screen.findByText(title)).closest('tr') as HTMLElement;

describe('the desk catalogue', () => {
  it('offers "Lend" only for a title with a free copy', async () => {
    renderDesk(vi.fn());
    expect(within(await rowOf('Efuru')).queryByRole('button', { name: 'Lend' })).toBeNull();
    expect(within(await rowOf('Arrow of God')).getByRole('button', { name: 'Lend' })).toBeTruthy();
    expect(within(await rowOf('Efuru')).getByText('0 of 2 in')).toBeTruthy();
  });

  it('names a category in words, as every desk names its enumerations', async () => {
    renderDesk(vi.fn());
    expect(within(await rowOf('Arrow of God')).getByText('Non fiction')).toBeTruthy();
    fireEvent.click(within(await rowOf('Arrow of God')).getByRole('button', { name: 'Edit' }));
    const category = within(await screen.findByRole('dialog', { name: 'Edit book' })).getByRole('combobox', {
      name: 'Category',
    }) as HTMLSelectElement;
    expect(category.selectedOptions[0].textContent).toBe('Non fiction');
  });

  it('sends nothing when the delete is declined', async () => {
    state.confirm = false;
    const answer = vi.fn(() => ({
      data: { deleteLibrary: { __typename: 'LibraryDeleteResult', success: true, message: null } },
    }));
    const toasts = renderDesk(answer);
    fireEvent.click(within(await rowOf('Efuru')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(confirmDialog).toHaveBeenCalled());
    // The declined answer settles on the next turn; whatever it would send is sent by then.
    await act(async () => {});
    expect(answer).not.toHaveBeenCalled();
    expect(toasts).toEqual([]);
  });

  it('takes a delete answered without success as a failure with its message', async () => {
    state.confirm = true;
    const message = '1 copy is out on loan. Record their return first.';
    const answer = vi.fn(() => ({
      data: { deleteLibrary: { __typename: 'LibraryDeleteResult', success: false, message } },
    }));
    const toasts = renderDesk(answer);
    fireEvent.click(within(await rowOf('Efuru')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(toasts).toEqual([`error: ${message}`]));
  });
});

describe('the desk loans', () => {
  it.each([
    [false, { school: 'sch', status: 'BORROWED', limit: 300 }],
    [true, { school: 'sch', overdueOnly: true, limit: 300 }],
  ])('with overdueOnly %s asks for %o', (overdueOnly, input) => {
    expect(deskLoansInput('sch', overdueOnly)).toEqual(input);
  });
});
