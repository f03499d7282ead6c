import { describe, expect, it } from 'vitest';
import type { AssignmentQuestion } from '../types';
import {
  editedTotalPoints,
  newAssignmentQuestion,
  questionsTotal,
  validateAssignmentQuestion,
  withOptionText,
} from './assignmentQuestions';

const options = (...texts: string[]) => texts.map((option) => ({ option, image: '' }));
const mcq = (overrides: Partial<AssignmentQuestion> = {}): AssignmentQuestion => ({
  id: 'q',
  question: '<p>Pick one</p>',
  questionType: 'MCQ',
  options: options('<p>A</p>', '<p>B</p>', '<p>C</p>', '<p>D</p>'),
  answer: '<p>B</p>',
  points: 1,
  ...overrides,
});

describe('validateAssignmentQuestion', () => {
  it.each([
    ['a complete MCQ', mcq(), []],
    ['markup-only text', mcq({ question: '<p></p><p><br></p>' }), ['Question must be at least 3 characters']],
    ['points left empty', mcq({ points: '' }), ['Points must be at least 1']],
    ['no points at all', mcq({ points: 0 }), ['Points must be at least 1']],
    // Only the first MCQ rule that fails is told, even with no answer chosen.
    [
      'three options',
      mcq({ options: options('<p>A</p>', '<p>B</p>', '<p>C</p>', ''), answer: '' }),
      ['All 4 options must be provided'],
    ],
    [
      'duplicate options',
      mcq({ options: options('<p>A</p>', '<p>A</p>', '<p>C</p>', '<p>D</p>'), answer: '' }),
      ['Options must not be duplicated'],
    ],
    ['no option chosen', mcq({ answer: '' }), ['Select the correct option']],
    [
      'an MCQ switched to TRUE_FALSE keeps its old answer',
      mcq({ questionType: 'TRUE_FALSE' }),
      ['Select True or False'],
    ],
    ['TRUE_FALSE in capitals', mcq({ questionType: 'TRUE_FALSE', answer: 'TRUE' }), []],
    ['a short answer without an answer', mcq({ questionType: 'SHORT_ANSWER', answer: '  ' }), ['Answer is required']],
    ['an essay without a model answer', mcq({ questionType: 'ESSAY', answer: '', question: 'Why?' }), []],
    [
      'several faults',
      mcq({ question: 'ab', points: '' }),
      ['Question must be at least 3 characters', 'Points must be at least 1'],
    ],
  ])('%s', (_, question, errors) => {
    expect(validateAssignmentQuestion(question)).toEqual({ valid: errors.length === 0, errors });
  });

  it('keeps a renamed chosen option chosen', () => {
    const renamed = withOptionText(mcq(), 1, '<p>Bee</p>');
    expect(renamed.answer).toBe('<p>Bee</p>');
    expect(validateAssignmentQuestion(renamed).valid).toBe(true);
    expect(withOptionText(mcq(), 2, '<p>See</p>').answer).toBe('<p>B</p>');
    // No answer chosen yet: typing the first option must not choose it for the teacher.
    expect(withOptionText(mcq({ answer: '', options: options('', '', '', '') }), 0, '<p>A</p>').answer).toBe('');
  });
});

describe('newAssignmentQuestion', () => {
  it('is an empty MCQ worth 1 point with four empty options and an id from two random numbers', () => {
    const draws = [0.5, 0.000_001_5];
    const question = newAssignmentQuestion(() => draws.shift()!);
    expect(question).toEqual({
      id: 'AQ500000a1',
      question: '',
      questionType: 'MCQ',
      difficulty: 'EASY',
      options: options('', '', '', ''),
      answer: '',
      explanation: '',
      points: 1,
      topic: '',
    });
  });
});

describe('questionsTotal', () => {
  it.each([
    [[2, 3, 5], 10],
    [[2, null, 'x', ''], 2],
    [[], 0],
  ])('%j add up to %i', (points, total) => {
    expect(questionsTotal(points.map((p, i) => mcq({ id: String(i), points: p as number })))).toBe(total);
  });

  it.each([
    ['a typed total', '40', [], 40],
    ['a total of 0', '0', [], 0],
    ['an emptied box, which keeps the total it had', '  ', [], 30],
    ['questions, whatever is typed', '40', [3, 4], 7],
  ])('an edit saves %s', (_, typed, points, total) => {
    const questions = points.map((p, i) => mcq({ id: String(i), points: p }));
    expect(editedTotalPoints(typed, questions, 30)).toBe(total);
  });
});
