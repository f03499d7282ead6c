// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AddBtn } from './AddBtn';
import { PanelHeader } from './PanelHeader';

afterEach(cleanup);

describe('PanelHeader', () => {
  it('still shows "Add" without handlers, and no refresh or filter', () => {
    render(<PanelHeader title="Questions" />);
    fireEvent.click(screen.getByRole('button', { name: 'Add' }));
    expect(screen.queryByRole('button', { name: 'Refresh' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Filter' })).toBeNull();
  });

  it('offers refresh and filter when given, and the subtitle', () => {
    const refresh = vi.fn();
    const filter = vi.fn();
    render(<PanelHeader title="Questions" subtitle="All sets" refreshHandler={refresh} filterHandler={filter} />);
    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    fireEvent.click(screen.getByRole('button', { name: 'Filter' }));
    expect([refresh.mock.calls.length, filter.mock.calls.length]).toEqual([1, 1]);
    screen.getByText('All sets');
  });

  it('shows its children instead of the icon buttons', () => {
    render(<PanelHeader title="Questions" children={[<span key="a">Own action</span>]} />);
    screen.getByText('Own action');
    expect(screen.queryByRole('button', { name: 'Add' })).toBeNull();
  });
});

describe('AddBtn', () => {
  it('refreshes and adds', () => {
    const add = vi.fn();
    const refresh = vi.fn();
    render(<AddBtn text="New session" add={add} refresh={refresh} />);
    fireEvent.click(screen.getByRole('button', { name: '+ New session' }));
    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    expect([add.mock.calls.length, refresh.mock.calls.length]).toEqual([1, 1]);
  });
});
