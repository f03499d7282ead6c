// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import { AdminDisciplinaryReports } from './AdminDisciplinaryReports';

const RECORD = {
  id: 'r1',
  date: '2031-03-04T00:00:00.000Z',
  title: 'Fight at break',
  category: 'CONDUCT',
  severity: 'MAJOR',
  status: 'OPEN',
  student: { id: 's1', studentId: 'ST-1', firstName: 'Ada', lastName: 'Obi' },
  term: { id: 't1', name: 'First Term' },
};
const reload = vi.fn();
// The list reads the local store; here it holds one record, and every other read is empty.
vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: ({ store }: { store: string }) => ({
    items: store === 'disciplinary_records_with_details' ? [RECORD] : [],
    total: 0,
    hasMore: false,
    loading: false,
    error: null,
    reload,
  }),
}));

afterEach(() => {
  cleanup();
  reload.mockClear();
});

function openAndDelete(deleteRecord: OperationHandler) {
  const server = createFakeServer({ DeleteDisciplinaryRecord: deleteRecord });
  const tree = renderTree(server, '/admin/reports/disciplinary');
  render(tree.wrap(<AdminDisciplinaryReports />));
  fireEvent.click(screen.getByRole('button', { name: /Ada Obi/ }));
  fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
  screen.getByText('Delete disciplinary record "Fight at break"?');
  screen.getByText('This cannot be undone.');
  fireEvent.click(screen.getByRole('button', { name: 'Ok' }));
  return { server, store: tree.store };
}

describe('deleting a disciplinary record', () => {
  it.each([
    ['done', () => ({ success: true, message: null, id: 'r1' }), 'success', 'Disciplinary record deleted'],
    [
      'refused with the reason',
      () => ({ success: false, message: 'This record is kept until the term ends.', id: 'r1' }),
      'error',
      'This record is kept until the term ends.',
    ],
    [
      'refused without a reason',
      () => ({ success: false, message: null, id: null }),
      'error',
      'Failed to delete disciplinary record.',
    ],
    [
      'not reaching the server',
      () => {
        throw new Error('No connection to the school server.');
      },
      'error',
      'No connection to the school server.',
    ],
  ])('%s', async (_, answer, result, message) => {
    const { server, store } = openAndDelete(() => ({ deleteDisciplinaryRecord: answer() }));
    await waitFor(() => expect(store.getState().notification.message).toBe(message));
    expect(store.getState().notification.result).toBe(result);
    expect(server.calls.find((c) => c.name === 'DeleteDisciplinaryRecord')?.variables).toEqual({ id: 'r1' });
    // Only a deletion done reads the list again.
    expect(reload).toHaveBeenCalledTimes(result === 'success' ? 1 : 0);
  });
});
