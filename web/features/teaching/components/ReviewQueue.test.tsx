// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SchemeOfWork } from '../utils/schemeOfWork';
import type { SchemeSummary } from '../utils/schemeReview';
import { canSendRevision } from './RequestRevisionDialog';
import { ReviewActionsBar } from './ReviewActionsBar';
import { ReviewQueue } from './ReviewQueue';

const summary = (id: string, openConflictCount = 0): SchemeSummary => ({
  id,
  classGrade: 0,
  displayName: `Scheme ${id}`,
  status: 'PENDING_ADMIN_APPROVAL',
  totalWeeks: 12,
  completedWeeks: 10,
  openConflictCount,
});

afterEach(cleanup);

describe('the review queue', () => {
  it('offers no selection for a scheme with open conflicts and leaves it out of "Select all"', () => {
    const onSelect = vi.fn();
    const onOpen = vi.fn();
    render(
      <ReviewQueue
        queue={[summary('a'), summary('b', 1)]}
        loading={false}
        openId={null}
        selected={new Set()}
        bulkApproving={false}
        onOpen={onOpen}
        onSelect={onSelect}
        onBulkApprove={() => undefined}
      />,
    );
    expect(screen.queryByRole('checkbox', { name: 'Select Scheme b' })).toBeNull();
    expect(screen.getByRole('button', { name: /^Scheme b/ }).textContent).toBe('Scheme b1 conflict10/12 weeks');
    expect(screen.getByRole('button', { name: 'Approve selected' }).hasAttribute('disabled')).toBe(true);
    fireEvent.click(screen.getByRole('checkbox', { name: 'Select all' }));
    expect([...onSelect.mock.lastCall![0]]).toEqual(['a']);
    fireEvent.click(screen.getByRole('checkbox', { name: 'Select Scheme a' }));
    expect(onOpen).not.toHaveBeenCalled();
  });

  it('counts only the selectable schemes on the bulk button', () => {
    render(
      <ReviewQueue
        queue={[summary('a'), summary('b', 2)]}
        loading={false}
        openId={null}
        selected={new Set(['a', 'b'])}
        bulkApproving={false}
        onOpen={() => undefined}
        onSelect={() => undefined}
        onBulkApprove={() => undefined}
      />,
    );
    screen.getByRole('button', { name: 'Approve 1 selected' });
  });

  it.each([
    ['with open conflicts', 2, 'Resolve Conflicts First', true],
    ['without', 0, 'Approve Scheme', false],
  ])('approving a scheme %s', (_, conflicts, label, disabled) => {
    const scheme: SchemeOfWork = { ...summary('a', conflicts), status: 'PENDING_ADMIN_APPROVAL' };
    render(<ReviewActionsBar scheme={scheme} approving={false} onApprove={() => undefined} />);
    expect(screen.getByRole('button', { name: label }).hasAttribute('disabled')).toBe(disabled);
  });
});

describe('a revision request', () => {
  it.each([
    ['week 3 with a comment', '3', 'Add a worked example', true],
    ['week 0', '0', 'Add a worked example', false],
    ['no week', '', 'Add a worked example', false],
    ['a blank comment', '3', '   ', false],
  ])('%s may be sent: %s', (_, week, comment, sendable) => {
    expect(canSendRevision(week, comment, 12)).toBe(sendable);
  });
});
