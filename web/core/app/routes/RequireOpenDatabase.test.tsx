// @vitest-environment jsdom
import { render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DB } from '@/core/data/DB';
import { RequireOpenDatabase } from './RequireOpenDatabase';

function renderAt(path: string) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/" element={<p>start page</p>} />
        <Route
          path="/admin/*"
          element={
            <RequireOpenDatabase>
              <p>admin frame</p>
            </RequireOpenDatabase>
          }
        />
      </Routes>
    </MemoryRouter>,
  );
}

afterEach(() => vi.restoreAllMocks());

describe('RequireOpenDatabase', () => {
  it('sends a reloaded role page back to the start when no database is open', () => {
    vi.spyOn(DB, 'isOpen').mockReturnValue(false);
    renderAt('/admin/sync');
    expect(screen.getByText('start page')).toBeTruthy();
    expect(screen.queryByText('admin frame')).toBeNull();
  });

  it('shows the role screens while the database is open', () => {
    vi.spyOn(DB, 'isOpen').mockReturnValue(true);
    renderAt('/admin/sync');
    expect(screen.getByText('admin frame')).toBeTruthy();
  });
});
