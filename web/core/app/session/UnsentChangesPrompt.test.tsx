// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { UnsentChangesPrompt } from './UnsentChangesPrompt';

afterEach(cleanup);

function renderPrompt(pendingWarning: number | null) {
  const confirmLogout = vi.fn(async () => {});
  const cancelLogout = vi.fn();
  render(
    <UnsentChangesPrompt pendingWarning={pendingWarning} confirmLogout={confirmLogout} cancelLogout={cancelLogout} />,
  );
  return { confirmLogout, cancelLogout };
}

describe('UnsentChangesPrompt', () => {
  it('stays hidden while no sign-out waits', () => {
    renderPrompt(null);
    expect(screen.queryByRole('dialog', { name: 'Unsynced changes' })).toBeNull();
  });

  it('names the count, and "Ok" signs out anyway', () => {
    const { confirmLogout, cancelLogout } = renderPrompt(3);
    const dialog = screen.getByRole('dialog', { name: 'Unsynced changes' });
    expect(dialog.textContent).toContain("3 changes haven't reached the server yet.");
    fireEvent.click(screen.getByRole('button', { name: 'Ok' }));
    expect(confirmLogout).toHaveBeenCalledOnce();
    expect(cancelLogout).not.toHaveBeenCalled();
  });

  it('"Cancel" keeps the user signed in', () => {
    const { confirmLogout, cancelLogout } = renderPrompt(1);
    expect(screen.getByRole('dialog').textContent).toContain("1 change hasn't reached the server yet.");
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(cancelLogout).toHaveBeenCalled();
    expect(confirmLogout).not.toHaveBeenCalled();
  });
});
