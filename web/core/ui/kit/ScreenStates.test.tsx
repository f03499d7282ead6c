// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { mdiAccountGroupOutline } from '@mdi/js';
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

describe('EmptyState', () => {
  it.each([
    ['a line alone, as a paragraph', {}, 'P', 'No clubs yet.'],
    [
      'an action beside the line',
      { action: <button type="button">Add a club</button> },
      'DIV',
      'No clubs yet.Add a club',
    ],
    [
      'an icon, a title, the line and an action',
      { icon: mdiAccountGroupOutline, title: 'No clubs', action: <button type="button">Add a club</button> },
      'DIV',
      'No clubsNo clubs yet.Add a club',
    ],
  ])('shows %s', (_, props, tag, text) => {
    const { container } = render(<EmptyState {...props}>No clubs yet.</EmptyState>);
    const box = container.firstElementChild!;
    expect(box.tagName).toBe(tag);
    expect(box.textContent).toBe(text);
    // The icon is decoration: nothing for a screen reader to announce.
    const icon = box.querySelector('svg');
    expect(icon !== null).toBe('icon' in props);
    expect(icon?.getAttribute('aria-hidden') ?? 'true').toBe('true');
  });
});
