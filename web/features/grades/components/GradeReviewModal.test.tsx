// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';
import type { GradeRecord } from '../utils/gradeReview';
import { GradeReviewModal } from './GradeReviewModal';

afterEach(() => {
  cleanup();
  localStorage.clear();
});

const SECTIONS = [
  {
    name: 'Objective',
    questions: [
      {
        id: 'q-mcq',
        questionType: 'MCQ',
        question: '<p>Capital?</p>',
        options: ['Lagos', 'Abuja'],
        answer: 'Abuja',
        points: 2,
      },
    ],
  },
  {
    name: 'Essay',
    questions: [{ id: 'q-essay', questionType: 'ESSAY', question: '<p>Describe.</p>', answer: 'Rain', points: 10 }],
  },
];

const grade = (overrides: Partial<GradeRecord> = {}): GradeRecord => ({
  id: 'g1',
  student: { firstName: 'ada', lastName: 'obi' },
  percentage: 50,
  aiTotalScore: 6,
  aiMaxPossibleScore: 12,
  submittedAnswers: [
    { id: 'q-mcq', answer: 'Lagos' },
    { id: 'q-essay', answer: '<p>Rain<img src=x onerror="window.hacked=1"></p><script>window.hacked=2</script>' },
  ],
  aiAnswers: [
    { questionId: 'q-mcq', aiTotalScore: 0, aiMaxPossibleScore: 2 },
    {
      questionId: 'q-essay',
      aiTotalScore: 6,
      aiMaxPossibleScore: 10,
      teacherAdjustedScore: 5,
      teacherFeedback: 'Kept',
    },
    { questionId: 'gone-set-q-7f3a', aiTotalScore: 1 },
  ],
  modificationLock: 'OPEN',
  modificationRequestStatus: 'NONE',
  ...overrides,
});

function open(role: string, record: GradeRecord) {
  localStorage.setItem('auth', JSON.stringify({ id: 'u1', name: 'U', type: role }));
  const server = createFakeServer({
    ReviewGrade: (v) => ({ reviewGrade: { id: (v.input as { gradeId: string }).gradeId, reviewStatus: 'APPROVED' } }),
    RequestGradeModification: () => ({ requestGradeModification: { success: true, id: 'g1', message: null } }),
  });
  const tree = renderTree(server, '/teacher/questions/s1');
  const reviewed: unknown[] = [];
  render(
    tree.wrap(
      <GradeReviewModal
        grade={record}
        question={{ sections: SECTIONS }}
        onReviewed={(r) => reviewed.push(r)}
        onClose={() => undefined}
      />,
    ),
  );
  return { server, reviewed };
}

const sent = (server: ReturnType<typeof createFakeServer>, name: string) =>
  server.calls.find((c) => c.name === name)?.variables.input;

describe('the review panel', () => {
  it.each([
    [
      'the administrator on a locked grade',
      'admin',
      'LOCKED',
      'NONE',
      { editable: true, button: 'Save Adjustments', note: null },
    ],
    [
      'a teacher on an open grade',
      'teacher',
      'OPEN',
      'NONE',
      { editable: true, button: 'Save Adjustments', note: null },
    ],
    [
      'a teacher on a locked grade',
      'teacher',
      'LOCKED',
      'NONE',
      { editable: false, button: 'Request permission to edit', note: 'Modification locked' },
    ],
    [
      'a teacher waiting for permission',
      'teacher',
      'LOCKED',
      'PENDING',
      { editable: false, button: 'Permission requested', note: 'Modification pending' },
    ],
  ])('for %s', (_, role, lock, request, expected) => {
    open(role, grade({ modificationLock: lock, modificationRequestStatus: request }));
    expect(screen.queryAllByRole('spinbutton').length > 0).toBe(expected.editable);
    const action = screen.getByRole('button', { name: expected.button });
    expect((action as HTMLButtonElement).disabled).toBe(request === 'PENDING');
    expect((screen.getByRole('button', { name: '✓ Approve as-is' }) as HTMLButtonElement).disabled).toBe(false);
    if (expected.note) screen.getByText(expected.note);
    if (!expected.editable) screen.getByText('Teacher adjusted: 5 pts · "Kept"');
  });

  it('labels rows by section, heads an unknown question by its id’s end, and shows answers sanitised', () => {
    open('teacher', grade());
    screen.getByText('Objective · Question 1');
    screen.getByText('Essay · Question 1');
    screen.getByText('Question 7f3a');
    screen.getByText('Not the answer');
    expect(document.querySelector('script')).toBeNull();
    expect(document.querySelector('[onerror]')).toBeNull();
  });

  it('approves as-is with "Approved as-is." when the box is empty', async () => {
    const { server, reviewed } = open('teacher', grade());
    fireEvent.click(screen.getByRole('button', { name: '✓ Approve as-is' }));
    await waitFor(() => expect(reviewed).toHaveLength(1));
    expect(sent(server, 'ReviewGrade')).toEqual({ gradeId: 'g1', teacherOverallFeedback: 'Approved as-is.' });
  });

  it('saves one adjustment per AI answer at its current score, a changed one and an emptied one at 0', async () => {
    const { server, reviewed } = open('teacher', grade());
    const [mcq, , unknown] = screen.getAllByRole('spinbutton');
    fireEvent.change(mcq, { target: { value: '50' } });
    fireEvent.change(unknown, { target: { value: '' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save Adjustments' }));
    await waitFor(() => expect(reviewed).toHaveLength(1));
    expect(sent(server, 'ReviewGrade')).toEqual({
      gradeId: 'g1',
      adjustments: [
        { questionId: 'q-mcq', teacherAdjustedScore: 2 },
        { questionId: 'q-essay', teacherAdjustedScore: 5, teacherFeedback: 'Kept' },
        { questionId: 'gone-set-q-7f3a', teacherAdjustedScore: 0 },
      ],
    });
  });
});
