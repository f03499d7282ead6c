// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CheckBox } from './CheckBox';

afterEach(cleanup);

describe('CheckBox', () => {
  it('keeps its own state from defaultChecked when not controlled', () => {
    render(<CheckBox label="Remind me" defaultChecked />);
    const box = screen.getByRole('checkbox', { name: 'Remind me' }) as HTMLInputElement;
    expect(box.checked).toBe(true);
    expect(box.id).toBe('checkbox');
    fireEvent.click(box);
    expect(box.checked).toBe(false);
  });

  it('follows its parent when controlled', () => {
    const setChecked = vi.fn();
    render(<CheckBox label="Active" id="active" checked={false} setChecked={setChecked} />);
    const box = screen.getByRole('checkbox', { name: 'Active' }) as HTMLInputElement;
    fireEvent.click(box);
    expect(setChecked).toHaveBeenCalledWith(true);
    expect(box.checked).toBe(false);
  });
});
