// @vitest-environment jsdom
// The administrator's table when a read of the local store fails: the rows of an earlier read must
// not stay under filters they do not answer.
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

const rows = ['Essay', 'Fractions', 'Poem'].map((title, i) => ({ id: `a${i}`, title, status: 'DRAFT' }));
const failing = vi.hoisted(() => ({ when: (): boolean => false }));

vi.mock('@/core/data/DB', () => ({
  DB: {
    isOpen: () => false,
    getAll: async (store: string) => (store === 'subjects' ? [{ id: 'maths', name: 'Mathematics' }] : []),
    getPage: async (_view: string, _size: number, _offset: number, where: unknown) => {
      if (where && failing.when()) throw new Error('no such column: subject_id');
      return { items: rows, total: rows.length, hasMore: false };
    },
  },
}));
vi.mock('@apollo/client', async (actual) => ({
  ...(await actual<typeof import('@apollo/client')>()),
  useApolloClient: () => ({}),
}));
vi.mock('@/core/app/store/hooks', () => ({ useAppSelector: () => ({ id: 'school', name: 'School' }) }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => false }));
vi.mock('@/core/ui/compact/kitHelpers', () => ({ useNotify: () => () => {} }));
const removals = vi.hoisted(() => [] as Array<Record<string, unknown>>);
vi.mock('@/core/app/save/useOfflineSave', () => ({
  useOfflineSave: () => ({
    removeRecord: async (request: Record<string, unknown>) => {
      removals.push(request);
      return true;
    },
  }),
}));
vi.mock('../hooks/useAssignmentSync', () => ({
  useAssignmentSync: () => ({ sync: vi.fn(), userSyncing: false, engine: null }),
  useSettled: (text: string) => text,
}));
vi.mock('./AdminAssignmentsTable', () => ({
  AdminAssignmentsTable: ({
    rows,
    onDelete,
  }: {
    rows: Array<{ title: string }>;
    onDelete: (row: { title: string }) => void;
  }) => (
    <ul>
      {rows.map((r) => (
        <li key={r.title}>
          {r.title}
          <button type="button" onClick={() => onDelete(r)}>{`Delete ${r.title}`}</button>
        </li>
      ))}
    </ul>
  ),
}));

const { AdminAssignments } = await import('./AdminAssignments');

afterEach(cleanup);
vi.spyOn(console, 'error').mockImplementation(() => {});

describe('a failed read of the table', () => {
  it.each([
    ['Subject', 'maths'],
    ['Status', 'PUBLISHED'],
  ])('shows the failure, not the earlier rows, when the %s filter’s read fails', async (filter, value) => {
    failing.when = () => false;
    render(<AdminAssignments />);
    await waitFor(() => expect(screen.getByRole('status').textContent).toBe('3 results'));
    await waitFor(() => expect(screen.getByRole('option', { name: 'Mathematics' })).toBeTruthy());
    failing.when = () => true;
    fireEvent.change(screen.getByRole('combobox', { name: filter }), { target: { value } });
    await waitFor(() =>
      expect(screen.getByRole('alert').textContent).toBe('Could not read the assignments: no such column: subject_id'),
    );
    expect(screen.getByRole('status').textContent).toBe('0 results');
    expect(screen.queryByText('Essay')).toBeNull();
    // A read that works again brings the rows back.
    failing.when = () => false;
    fireEvent.change(screen.getByRole('combobox', { name: filter }), { target: { value: '' } });
    await waitFor(() => expect(screen.getByText('Essay')).toBeTruthy());
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('the permanent deletion', () => {
  it('removes the record with its own notice texts and closes the prompt', async () => {
    failing.when = () => false;
    render(<AdminAssignments />);
    fireEvent.click(await screen.findByRole('button', { name: 'Delete Poem' }));
    fireEvent.click(screen.getByRole('button', { name: 'Delete Permanently' }));
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Permanently Delete?' })).toBeNull());
    expect(removals).toEqual([
      expect.objectContaining({
        id: 'a2',
        successMessage: 'Assignment permanently deleted',
        failureMessage: 'Failed to delete',
      }),
    ]);
  });
});
