// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { QuestionItem, QuestionSetRow } from '../utils/questionSet';
import { QuestionSetReviewCard } from './QuestionSetReviewCard';
import { QuestionSetReviewDialog } from './QuestionSetReviewDialog';

// The findings panel asks the server; the dialog's own behaviour is what is tested here.
vi.mock('./PaperChecksPanel', () => ({ PaperChecksPanel: () => null }));

afterEach(cleanup);

const q = (id: string, extra: Partial<QuestionItem>): QuestionItem => ({
  id,
  questionType: 'MCQ',
  question: id,
  ...extra,
});
const SET: QuestionSetRow = {
  id: 'set-1',
  status: 'SUBMITTED',
  paper: 'paper 1',
  classNum: 0,
  subject: { name: 'Basic Science' },
  sections: [
    {
      id: 's1',
      name: 'Objective',
      type: 'ANY',
      questions: [
        q('<p>The sun rises in the east</p>', { questionType: 'TRUE_FALSE', answer: 'true' }),
        q('<p>Describe evaporation</p>', {
          questionType: 'ESSAY',
          rubric: { excellent: { criteria: '', points: 4 }, good: { criteria: '<p></p>', points: 3 } },
        }),
      ],
    },
  ],
};

function openDialog(set: QuestionSetRow = SET) {
  const onSubmit = vi.fn();
  render(
    <QuestionSetReviewDialog
      question={set}
      onClose={() => undefined}
      onSubmit={onSubmit}
      isSubmitting={false}
      classNames={['JSS 1']}
    />,
  );
  return onSubmit;
}

describe('QuestionSetReviewDialog', () => {
  it('marks the true/false answer and shows no rubric for levels without criteria', () => {
    openDialog();
    const [trueFalse, essay] = screen.getAllByTestId('review-question');
    expect(within(trueFalse).getByText(/True$/).textContent).toBe('✓ True');
    expect(within(trueFalse).getByText(/False$/).textContent).toBe('○ False');
    expect(within(essay).queryByText('Rubric')).toBeNull();
  });

  it('says when the set has no sections', () => {
    openDialog({ ...SET, sections: null });
    expect(screen.getByText('No sections in this question set')).toBeTruthy();
  });

  it('sends a disapproval only with a reason, trimmed; an approval with comment null', () => {
    const onSubmit = openDialog();
    fireEvent.click(screen.getByRole('button', { name: 'Continue to Review →' }));
    const submit = screen.getByRole('button', { name: 'Submit Review' }) as HTMLButtonElement;
    const reason = screen.getByPlaceholderText('Describe what needs to be corrected or improved…');
    fireEvent.change(reason, { target: { value: '  \n ' } });
    expect(submit.disabled).toBe(true);
    fireEvent.change(reason, { target: { value: ' Add a diagram ' } });
    fireEvent.click(submit);
    expect(onSubmit).toHaveBeenLastCalledWith({ questionId: 'set-1', status: 'DISAPPROVED', comment: 'Add a diagram' });
    fireEvent.click(screen.getByRole('button', { name: '✓ Approve' }));
    fireEvent.click(submit);
    expect(onSubmit).toHaveBeenLastCalledWith({ questionId: 'set-1', status: 'APPROVED', comment: null });
  });
});

describe('QuestionSetReviewCard', () => {
  it('shows an unknown status as Pending, with the class and the dominant type', () => {
    render(
      <QuestionSetReviewCard
        question={{ ...SET, status: 'ARCHIVED' }}
        onReview={() => undefined}
        classNames={['JSS 1']}
      />,
    );
    const card = screen.getByTestId('review-card');
    expect(within(card).getByText('Pending')).toBeTruthy();
    expect(within(card).getByRole('heading').textContent).toBe('Basic Science · JSS 1');
    expect(within(card).getByText('TRUE_FALSE')).toBeTruthy();
  });
});
