// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { FacilityImages } from './FacilityImages';

vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => true }));
vi.mock('@/core/ui/images/Upload', () => ({ Upload: () => null }));
vi.mock('@/core/ui/images/useObjectAddress', () => ({ useObjectAddress: (picture: string) => picture }));

afterEach(cleanup);

describe('the pictures of an asset', () => {
  it('names each remove button in its tooltip and holds them while a change saves', () => {
    const onRemove = vi.fn();
    const { rerender } = render(<FacilityImages images={['/a.png', '/b.png']} onAdd={vi.fn()} onRemove={onRemove} />);
    const buttons = screen.getAllByRole('button', { name: 'Remove image' });
    expect(buttons.map((b) => b.getAttribute('title'))).toEqual(['Remove image', 'Remove image']);
    fireEvent.click(buttons[1]);
    expect(onRemove).toHaveBeenCalledWith('/b.png');
    rerender(<FacilityImages images={['/a.png', '/b.png']} onAdd={vi.fn()} onRemove={onRemove} busy />);
    expect(
      screen.getAllByRole('button', { name: 'Remove image' }).every((b) => (b as HTMLButtonElement).disabled),
    ).toBe(true);
  });
});
