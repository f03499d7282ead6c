// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { HeldConfirm } from './HeldConfirm';

afterEach(cleanup);

describe('the held confirm', () => {
  const dialog = (busy: boolean, onConfirm = () => {}, onCancel = () => {}) => (
    <HeldConfirm
      title="Delete “Golden Star”?"
      text="This removes the award and all 3 of its assignments. This cannot be undone."
      confirmLabel="Delete Award"
      busy={busy}
      onCancel={onCancel}
      onConfirm={onConfirm}
    />
  );

  it('asks, and stays open with its buttons held while the delete runs', () => {
    const onConfirm = vi.fn();
    const { rerender } = render(dialog(false, onConfirm));
    expect(screen.getByRole('dialog', { name: 'Delete “Golden Star”?' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Delete Award' }));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    rerender(dialog(true, onConfirm));
    expect(screen.getByRole('button', { name: 'Deleting…' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Cancel' })).toHaveProperty('disabled', true);
  });

  it.each([
    [false, 1],
    [true, 0],
  ])('answers Escape as Cancel only when not busy (busy %s)', (busy, cancels) => {
    const onCancel = vi.fn();
    render(dialog(busy, () => {}, onCancel));
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
    expect(onCancel).toHaveBeenCalledTimes(cancels);
  });

  it('offers the same answers as the awaited confirm when none are named', () => {
    render(
      <HeldConfirm title="Leave?" text="Unsaved work is lost." busy={false} onCancel={() => {}} onConfirm={() => {}} />,
    );
    expect(screen.getAllByRole('button').map((b) => b.textContent)).toEqual(['Cancel', 'Yes, continue']);
  });
});
