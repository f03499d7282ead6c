// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import { StaffAdminResultChanges } from './StaffAdminResultChanges';

afterEach(cleanup);

const REQUESTS = [
  {
    gradeId: 'g1',
    kind: 'DELETE',
    studentName: 'Ada Obi',
    subjectName: 'Mathematics',
    score: 7,
    total: 10,
    reason: 'Sat the wrong paper',
    requestedByName: 'Mr Bello',
    requestedAt: '2025-03-04T09:00:00.000Z',
  },
  // The same grade asked to be changed as well: both rows are shown.
  {
    gradeId: 'g1',
    kind: 'MODIFY',
    studentName: null,
    subjectName: 'Mathematics',
    score: 7,
    total: null,
    reason: null,
    requestedByName: 'Mr Bello',
    requestedAt: null,
  },
];

function open(decision: OperationHandler) {
  const server = createFakeServer({
    GradeChangeRequests: () => ({ gradeChangeRequests: REQUESTS }),
    ReviewGradeRemoval: decision,
    ReviewGradeChange: decision,
  });
  const tree = renderTree(server, '/teacher/admin/results');
  render(tree.wrap(<StaffAdminResultChanges />));
  return { server, store: tree.store };
}

const rowOf = (badge: string) => screen.getByText(badge).closest('tr') as HTMLElement;

describe('Result Changes', () => {
  it('shows one row per request and kind, with the score over its total only when a total is given', async () => {
    open(() => ({}));
    await screen.findByText('Delete grade');
    expect(within(rowOf('Delete grade')).getByText('7 / 10')).toBeTruthy();
    expect(within(rowOf('Delete grade')).getByText('Sat the wrong paper')).toBeTruthy();
    expect(within(rowOf('Change grade')).getByText('7')).toBeTruthy();
    expect(within(rowOf('Change grade')).getByText('Student')).toBeTruthy();
  });

  it.each([
    [
      'approving a deletion',
      'Delete grade',
      'Approve',
      'ReviewGradeRemoval',
      { success: true, message: null },
      'success',
      'Request approved',
    ],
    [
      'refusing a change',
      'Change grade',
      'Refuse',
      'ReviewGradeChange',
      { success: true, message: null },
      'success',
      'Request refused',
    ],
    [
      'a decision the server turns down with its reason',
      'Change grade',
      'Approve',
      'ReviewGradeChange',
      { success: false, message: 'This request was already decided.' },
      'error',
      'This request was already decided.',
    ],
    [
      'a decision turned down without a reason',
      'Delete grade',
      'Refuse',
      'ReviewGradeRemoval',
      { success: false, message: null },
      'error',
      'Could not save the decision.',
    ],
    [
      'a decision that fails to arrive',
      'Delete grade',
      'Approve',
      'ReviewGradeRemoval',
      null,
      'error',
      'Server unreachable',
    ],
  ])('%s', async (_, badge, button, operation, answer, result, message) => {
    const root = operation === 'ReviewGradeRemoval' ? 'reviewGradeDeletion' : 'reviewGradeModificationRequest';
    const { server, store } = open(() => {
      if (!answer) throw new Error('Server unreachable');
      return { [root]: answer };
    });
    await screen.findByText(badge);
    fireEvent.click(within(rowOf(badge)).getByRole('button', { name: button }));
    await waitFor(() => expect(store.getState().notification.message).toContain(message));
    expect(store.getState().notification.result).toBe(result);
    const decided = server.calls.find((c) => c.name === operation);
    expect(decided?.variables).toEqual({ input: { gradeId: 'g1', approve: button === 'Approve' } });
    // Only a decision taken is followed by a fresh read of the list.
    const reads = () => server.calls.filter((c) => c.name === 'GradeChangeRequests').length;
    if (result === 'success') await waitFor(() => expect(reads()).toBe(2));
    else expect(reads()).toBe(1);
  });

  it('shows the message of a list that cannot be read', async () => {
    const server = createFakeServer({
      GradeChangeRequests: () => {
        throw new Error('No connection to the school server.');
      },
    });
    const tree = renderTree(server, '/teacher/admin/results');
    render(tree.wrap(<StaffAdminResultChanges />));
    await screen.findByText('No connection to the school server.');
  });
});
