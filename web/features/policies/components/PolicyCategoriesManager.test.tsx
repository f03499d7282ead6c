// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { GraphQLError } from 'graphql';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import {
  ADD_POLICY_CATEGORY,
  POLICY_CATEGORIES,
  RENAME_POLICY_CATEGORY,
  REORDER_POLICY_CATEGORIES,
} from '../api/policies';
import { PolicyCategoriesManager } from './PolicyCategoriesManager';

const list = (...names: string[]) =>
  names.map((name, order) => ({ __typename: 'PolicyCategory', name, isVisible: name !== 'Staff', order }));
const categoriesQuery: MockedResponse = {
  request: { query: POLICY_CATEGORIES, variables: { includeHidden: true } },
  result: { data: { policyCategories: list('Academic', 'Conduct', 'Staff') } },
};

function renderScreen(mocks: MockedResponse[]) {
  const writer = { put: vi.fn(async () => {}), bulkPut: vi.fn(async () => {}), putTeacher: vi.fn(async () => {}) };
  const { store } = createAppStore({ writer, clearDerivedKey: () => {} });
  render(
    <Provider store={store}>
      <MockedProvider mocks={[categoriesQuery, ...mocks]}>
        <PolicyCategoriesManager />
      </MockedProvider>
    </Provider>,
  );
}

const shownNames = () => screen.getAllByTestId('policy-category-name').map((n) => n.textContent);

afterEach(cleanup);

describe('PolicyCategoriesManager', () => {
  it('moves the second category up by sending every name with the two swapped, and shows the answer', async () => {
    const reorder = vi.fn(() => ({ data: { reorderPolicyCategories: list('Conduct', 'Academic', 'Staff') } }));
    renderScreen([
      {
        request: {
          query: REORDER_POLICY_CATEGORIES,
          variables: { input: { names: ['Conduct', 'Academic', 'Staff'] } },
        },
        result: reorder,
      },
    ]);
    await waitFor(() => expect(shownNames()).toEqual(['Academic', 'Conduct', 'Staff (hidden)']));
    const ups = screen.getAllByRole('button', { name: 'Move up' });
    expect(ups[0]).toHaveProperty('disabled', true);
    fireEvent.click(ups[1]);
    await waitFor(() => expect(shownNames()).toEqual(['Conduct', 'Academic', 'Staff (hidden)']));
    expect(reorder).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['its own name', 'Conduct'],
    ['a blank name', '   '],
  ])('sends nothing when a category is renamed to %s', async (_, typed) => {
    const rename = vi.fn(() => ({ data: { renamePolicyCategory: list('Academic', typed, 'Staff') } }));
    renderScreen([
      {
        request: { query: RENAME_POLICY_CATEGORY, variables: { input: { oldName: 'Conduct', newName: typed } } },
        result: rename,
      },
    ]);
    await waitFor(() => expect(shownNames()).toHaveLength(3));
    fireEvent.click(screen.getAllByRole('button', { name: 'Rename' })[1]);
    const box = screen.getByRole('textbox', { name: 'Category name' });
    fireEvent.change(box, { target: { value: typed } });
    fireEvent.keyDown(box, { key: 'Enter' });
    await waitFor(() => expect(shownNames()).toEqual(['Academic', 'Conduct', 'Staff (hidden)']));
    expect(rename).not.toHaveBeenCalled();
  });

  it('keeps the list and the typed name when the server refuses a duplicate', async () => {
    renderScreen([
      {
        request: { query: ADD_POLICY_CATEGORY, variables: { input: { name: 'conduct' } } },
        result: { errors: [new GraphQLError('A category named "conduct" already exists.')] },
      },
    ]);
    await waitFor(() => expect(shownNames()).toHaveLength(3));
    const box = screen.getByRole('textbox', { name: 'New category name' });
    fireEvent.change(box, { target: { value: ' conduct ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Add' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Add' })).toHaveProperty('disabled', false));
    expect(shownNames()).toEqual(['Academic', 'Conduct', 'Staff (hidden)']);
    expect(box).toHaveProperty('value', ' conduct ');
  });
});
