// @vitest-environment jsdom
import { DEFAULT_GRADE_SCALE, normalizeGradeSystem } from '@qen/contract';
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import type { GradeRecord } from '../utils/gradeReview';
import { GradeCard } from './GradeCard';

afterEach(cleanup);

const SYSTEM = normalizeGradeSystem(DEFAULT_GRADE_SCALE);
const noop = () => undefined;

function show(isAdmin: boolean, fields: Partial<GradeRecord>) {
  const tree = renderTree(createFakeServer(), '/admin/questions/s1');
  render(
    tree.wrap(
      <GradeCard
        grade={{ id: 'g1', student: { firstName: 'ada', lastName: 'obi', studentId: 'DMC/1' }, ...fields }}
        isAdmin={isAdmin}
        system={SYSTEM}
        reviewMeta={{ PENDING: { label: 'Needs Review' }, APPROVED: { label: 'Approved' } }}
        onOpen={noop}
        onDelete={noop}
        onDecideDeletion={noop}
        onDecideModification={noop}
      />,
    ),
  );
  return screen.getByTestId('grade-card');
}

const buttons = () => screen.queryAllByRole('button').map((b) => b.textContent);

describe('a grade card', () => {
  it.each([
    ['a teacher', false, {}, ['Request deletion']],
    ['the administrator', true, {}, ['Delete']],
    ['a teacher after a deletion request', false, { deletionStatus: 'PENDING' }, []],
    ['the administrator on a deletion request', true, { deletionStatus: 'PENDING' }, ['Approve', 'Reject']],
    [
      'the administrator on a modification request',
      true,
      { modificationRequestStatus: 'PENDING' },
      ['Approve', 'Reject', 'Delete'],
    ],
  ])('offers %s its actions', (_, isAdmin, fields, expected) => {
    show(isAdmin, fields);
    expect(buttons()).toEqual(expected);
  });

  it.each([
    ['a record without a percentage as 0%, with the letter of 0', {}, '0%', 'F'],
    ['a pending record as needing review', { percentage: 75, reviewStatus: 'PENDING' }, '75%', 'A'],
    ['a record without a status as approved', { percentage: 62 }, '62%', 'B'],
  ])('shows %s', (_, fields: Partial<GradeRecord>, percent, letter) => {
    const card = show(false, fields);
    expect(card.textContent).toContain(percent);
    expect(screen.getByTestId('grade-letter').textContent).toBe(letter);
    expect(card.textContent).toContain(fields.reviewStatus === 'PENDING' ? 'Needs Review' : 'Approved');
  });
});
