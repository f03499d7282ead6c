import { describe, expect, it } from 'vitest';
import {
  OPTION_TOO_LONG,
  POINTS_ORDER_HEADER,
  INVALID_RUBRIC_HEADER,
  correctOptionProblem,
  correctOptionShown,
  cutOption,
  fieldPlaceholder,
  finishQuestion,
  finishRubric,
  questionFormStart,
  typedPoints,
} from './questionForm';
import { normaliseRubric, type QuestionItem } from './questionSet';

const sections = [
  { id: 'A', type: 'ANY', questions: [] },
  { id: 'B', type: 'ESSAY', questions: [] },
];
const stored = (extra: Partial<QuestionItem>): QuestionItem => ({
  id: 'q1',
  section: 'A',
  questionType: 'MCQ',
  question: '<p>What is 2 + 2?</p>',
  ...extra,
});

describe('the question form’s starting values', () => {
  it.each([
    ['a stored "true" answer', { questionType: 'TRUE_FALSE', answer: 'true' }, { answer: 'True' }],
    ['a stored "FALSE" answer', { questionType: 'TRUE_FALSE', answer: 'FALSE' }, { answer: 'False' }],
    ['no points on an essay', { questionType: 'ESSAY', points: 0 }, { points: 5 }],
    ['no points on a short answer', { questionType: 'SHORT_ANSWER', points: null }, { points: 5 }],
    ['no points on an MCQ', { points: 'x' }, { points: 1 }],
    ['a new essay at 1 point', { questionType: 'ESSAY', points: 1 }, { points: 1 }],
    ['no compulsory value', {}, { compulsory: true }],
    ['elective', { compulsory: false }, { compulsory: false }],
    ['no difficulty', { difficulty: '' }, { difficulty: 'EASY' }],
    ['no options', { options: undefined }, { options: ['', '', '', ''] }],
    ['no section', { section: '' }, { section: 'A' }],
    ['no type', { questionType: '' }, { questionType: 'MCQ' }],
  ] as Array<[string, Partial<QuestionItem>, Record<string, unknown>]>)('%s', (_, extra, expected) => {
    expect(questionFormStart(stored(extra), sections)).toMatchObject(expected);
  });

  it('normalises the stored rubric', () => {
    const start = questionFormStart(
      stored({ rubric: { good: { criteria: 'x', points: '' as unknown as number } } }),
      sections,
    );
    expect(start.rubric).toEqual(normaliseRubric({ good: { criteria: 'x' } }));
  });
});

describe('options', () => {
  it.each([
    ['500 characters stay', 'a'.repeat(500), 'a'.repeat(500), false],
    ['501 characters are cut to 490', 'b'.repeat(501), 'b'.repeat(490), true],
  ])('%s', (_, typed, kept, tooLong) => {
    expect(cutOption(typed)).toEqual({ value: kept, tooLong });
  });
  it('names the option-length error as the form shows it', () => {
    expect(OPTION_TOO_LONG).toBe('Option should not be more than 500 charaters');
  });

  it.each([
    ['four distinct options', 'MCQ', ['a', 'b', 'c', 'd'], true, null],
    ['one cleared', 'MCQ', ['a', 'b', '', 'd'], false, 'All options must be provided'],
    ['one only an empty paragraph', 'MCQ', ['a', 'b', '<p></p>', 'd'], false, 'All options must be provided'],
    [
      'two alike but for markup',
      'MCQ',
      ['<p>a</p>', 'a', 'c', 'd'],
      false,
      'Question should not have duplicate options',
    ],
    ['any other type', 'TRUE_FALSE', ['', '', '', ''], true, 'All options must be provided'],
  ])('correct-option buttons: %s', (_, type, options, shown, problem) => {
    expect(correctOptionShown(type, options)).toBe(shown);
    expect(correctOptionProblem(options)).toBe(problem);
  });

  it.each([
    ['a number', '3', 3],
    ['blank', '', null],
    ['not a number', 'NaN', null],
    ['negative', '-2', -2],
  ])('typed points: %s', (_, typed, points) => {
    expect(typedPoints(typed)).toBe(points);
  });
});

describe('the plain fields’ placeholders', () => {
  it.each([
    ['an untouched empty topic', 'topic', '', false, 'Topic'],
    ['a topic left empty', 'topic', '', true, 'Enter a valid topic'],
    ['a topic left with a name', 'topic', 'Algebra', true, 'Topic'],
    ['points left empty', 'points', Number.NaN, true, 'Enter a valid point'],
    ['points left at 0', 'points', 0, true, 'Points'],
    ['points left below 0', 'points', -1, true, 'Enter a valid point'],
    ['an untouched empty explanation', 'explanation', '', false, 'Answer Explanation (Optional).'],
    ['an explanation left empty', 'explanation', '', true, 'Enter a valid Explanation'],
  ] as const)('%s', (_, field, value, touched, placeholder) => {
    expect(fieldPlaceholder(field, value, touched)).toBe(placeholder);
  });
});

describe('finishing a question', () => {
  const base = questionFormStart(stored({ options: ['a', 'b', 'c', 'd'], answer: 'b' }), sections);
  it.each([
    ['a valid MCQ', {}, null],
    ['a markup-only question', { question: '<p></p><p> </p>' }, 'Question must be at least 3 characters'],
    ['a question of 3,001 characters', { question: 'x'.repeat(3001) }, "Question can't be longer than 3000 characters"],
    ['NaN points', { points: NaN }, 'Points must be at least 1'],
    ['negative points', { points: -1 }, 'Points must be at least 1'],
    [
      'duplicates in markup only',
      { options: ['<b>a</b>', 'a', 'c', 'd'], answer: 'c' },
      'Question should not have duplicate options',
    ],
  ])('%s', (_, patch, message) => {
    const done = finishQuestion({ ...base, ...patch });
    expect(done.ok ? null : done.message).toBe(message);
  });

  it('always saves a true-or-false question with the options "True" and "False"', () => {
    const done = finishQuestion({ ...base, questionType: 'TRUE_FALSE', options: ['x', '', '', ''], answer: 'True' });
    expect(done).toMatchObject({ ok: true, question: { options: ['True', 'False'], answer: 'True' } });
  });
});

describe('the rubric dialog', () => {
  const levels = (points: Record<string, number>, criteria: string[]) =>
    normaliseRubric(
      Object.fromEntries(
        ['excellent', 'good', 'fair', 'poor'].map((level) => [
          level,
          { criteria: criteria.includes(level) ? `<p>${level}</p>` : '', points: points[level] },
        ]),
      ),
    );
  it.each([
    ['excellent 4 and good 4', levels({ excellent: 4, good: 4 }, ['excellent', 'good']), POINTS_ORDER_HEADER, null],
    ['excellent 5 and poor 1', levels({ excellent: 5, poor: 1 }, ['excellent', 'poor']), null, 5],
    ['no criteria', levels({}, []), INVALID_RUBRIC_HEADER, null],
    [
      'only markup as criteria',
      { ...levels({}, []), fair: { criteria: '<p> </p>', points: 2 } },
      INVALID_RUBRIC_HEADER,
      null,
    ],
    ['the default points on every level', levels({}, ['excellent', 'good', 'fair', 'poor']), null, 4],
    ['negative points', levels({ excellent: 3, poor: -1 }, ['excellent', 'poor']), POINTS_ORDER_HEADER, null],
    [
      'a cleared points field',
      { ...levels({ excellent: 5 }, ['excellent', 'good']), good: { criteria: '<p>g</p>', points: NaN } },
      POINTS_ORDER_HEADER,
      null,
    ],
  ])('%s', (_, rubric, header, points) => {
    const done = finishRubric(rubric);
    expect(done.ok ? null : done.header).toBe(header);
    expect(done.ok ? done.points : null).toBe(points);
  });
});
