// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import type { AssignmentQuestion } from '../types';
import { AssignmentQuestionBuilder } from './AssignmentQuestionBuilder';

const question = (id: string, points: number): AssignmentQuestion => ({
  id,
  question: `<p>Question ${id}</p>`,
  questionType: 'ESSAY',
  options: [],
  answer: '',
  points,
});

function Host({ start }: { start: AssignmentQuestion[] }) {
  const [questions, setQuestions] = useState(start);
  const [{ store }] = useState(storeWithToasts);
  // The editor's rich text reports through toasts once its lazy module has loaded, which another test file
  // sharing this worker may already have done.
  return (
    <Provider store={store}>
      <AssignmentQuestionBuilder questions={questions} onChange={setQuestions} />
    </Provider>
  );
}

const questionsSection = () => screen.getByRole('region', { name: 'Questions' });
const itemOf = (id: string) => screen.getByRole('group', { name: `Question ${'ab'.indexOf(id) + 1}` });

afterEach(cleanup);

describe('the question builder', () => {
  it('counts the questions and adds up their points', () => {
    render(<Host start={[question('a', 2), question('b', 3), question('c', 5)]} />);
    within(questionsSection()).getByText('Questions (3)');
    within(questionsSection()).getByText('10 pts total');
    within(questionsSection()).getByText('ESSAY · 2 pts');
  });

  it('says no questions were added, and hides "+ Add Question" while the editor is open', () => {
    render(<Host start={[]} />);
    screen.getByText(/^No questions added yet\./);
    fireEvent.click(screen.getByRole('button', { name: '+ Add Question' }));
    screen.getByRole('group', { name: 'Question editor' });
    expect(screen.queryByRole('button', { name: '+ Add Question' })).toBeNull();
    expect(screen.queryByText(/^No questions added yet\./)).toBeNull();
  });

  it.each([
    ['the edited question closes the editor', 'a', false],
    ['another question keeps the editor open', 'b', true],
  ])('deleting %s', (_, deleted, stillOpen) => {
    render(<Host start={[question('a', 2), question('b', 3)]} />);
    fireEvent.click(within(itemOf('a')).getByRole('button', { name: 'Edit' }));
    screen.getByRole('group', { name: 'Question editor' });
    fireEvent.click(within(itemOf(deleted)).getByRole('button', { name: 'Delete' }));
    expect(screen.queryByText(`Question ${deleted}`)).toBeNull();
    expect(screen.queryByRole('group', { name: 'Question editor' }) !== null).toBe(stillOpen);
    screen.getByText('Questions (1)');
  });
});
