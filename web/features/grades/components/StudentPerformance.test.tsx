// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import type { GradeRecord } from '../utils/gradeReview';
import { StudentPerformance, type PerformanceSet } from './StudentPerformance';

// The stored copy adds nothing here: the list's record is the one shown.
vi.mock('@/core/data/DB', () => ({ DB: { get: async () => null } }));

afterEach(() => {
  cleanup();
  localStorage.clear();
});

const SET: PerformanceSet = {
  id: 'set1',
  totalPoints: 10,
  sections: [
    {
      questions: [
        { id: 'q1', questionType: 'ESSAY', question: '<p>Explain.</p>', points: 5 },
        { id: 'q2', questionType: 'ESSAY', question: '<p>Describe.</p>', points: 5 },
      ],
    },
  ],
};

function open(grade: Partial<GradeRecord> | null) {
  localStorage.setItem('auth', JSON.stringify({ id: 'u1', name: 'U', type: 'teacher' }));
  const tree = renderTree(createFakeServer(), '/teacher/questions/set1');
  render(tree.wrap(<StudentPerformance grade={grade as GradeRecord | null} question={SET} total={1} />));
}

describe('the individual view', () => {
  it.each([
    ['no grade', null],
    ['a grade without an id', { percentage: 40, student: { firstName: 'Ada', lastName: 'Obi' } }],
  ])('shows the empty state for %s', (_, grade) => {
    open(grade);
    screen.getByText('No grades found');
    expect(screen.queryByText('Score')).toBeNull();
  });

  it('heads an unnamed section by its place and marks a question without a score as nothing of its points', () => {
    open({
      id: 'g1',
      student: { firstName: 'Ada', lastName: 'Obi' },
      percentage: 60,
      totalPoints: 10,
      aiUsed: true,
      aiTotalScore: 3,
      reviewStatus: 'EDITED',
      teacherTotalScore: 6,
      aiAnswers: [{ questionId: 'q1', aiTotalScore: 3, teacherAdjustedScore: 5 }],
    });
    screen.getByText('Section 1');
    // The teacher's total heads the record; each question keeps the AI's own mark.
    expect(screen.getByTestId('summary-score').textContent).toBe('6 / 10 pts');
    const [first, second] = screen.getAllByTestId('script-question');
    expect(first.textContent).toContain('3/5 Points');
    expect(second.textContent).toContain('Question 2/5 Points');
  });
});
