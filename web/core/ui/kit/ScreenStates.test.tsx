// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EmptyState, ErrorNotice, failureText } from './ScreenStates';

afterEach(cleanup);

describe('failureText', () => {
  it.each([
    ['load the clubs', new Error('Server unreachable'), 'Could not load the clubs: Server unreachable.'],
    // The reason's own full stop is not doubled.
    ['save the award', new Error('Title is required.'), 'Could not save the award: Title is required.'],
    ['save the award', { graphQLErrors: [{ message: 'Not allowed' }] }, 'Could not save the award: Not allowed.'],
  ])('says %s failed with the reason', (task, error, text) => {
    expect(failureText(task, error)).toBe(text);
  });
});

describe('ErrorNotice', () => {
  it('is announced, worded from its task, and offers a retry when given one', () => {
    const retry = vi.fn();
    render(<ErrorNotice task="load the clubs" error={new Error('Server unreachable')} onRetry={retry} />);
    expect(screen.getByRole('alert').textContent).toBe('Could not load the clubs: Server unreachable. Try again');
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(retry).toHaveBeenCalledTimes(1);
  });

  it('shows the exact text it is given', () => {
    render(<ErrorNotice>Failed to create facility: disk is full</ErrorNotice>);
    expect(screen.getByRole('alert').textContent).toBe('Failed to create facility: disk is full');
  });
});

it('EmptyState shows its text, and its action beside it when given one', () => {
  render(<EmptyState action={<button type="button">Add a club</button>}>No clubs yet.</EmptyState>);
  expect(screen.getByText('No clubs yet.')).toBeTruthy();
  expect(screen.getByRole('button', { name: 'Add a club' })).toBeTruthy();
});
