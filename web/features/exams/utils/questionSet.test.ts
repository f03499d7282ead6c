import { describe, expect, it } from 'vitest';
import {
  adminStatusBadge,
  commentsAfter,
  hasRubric,
  normaliseEnumText,
  normaliseRubric,
  questionSetTotals,
  questionStatusBlock,
  teacherStatusBadge,
  validateQuestion,
  type QuestionItem,
} from './questionSet';

const fairOnly = { fair: { criteria: '<p>Names two causes</p>', points: 2 } };

describe('validateQuestion', () => {
  const base = { question: '<p>What is 2 + 2?</p>', points: 1 };
  it.each([
    [
      'MCQ with an empty option',
      { questionType: 'MCQ', options: ['a', 'b', 'c', ''], answer: 'a' },
      ['All 4 options must be provided'],
    ],
    [
      'MCQ with a repeated option',
      { questionType: 'MCQ', options: ['a', 'b', 'b', 'c'], answer: 'a' },
      ['Question should not have duplicate options'],
    ],
    [
      'MCQ whose answer is none of its options',
      { questionType: 'MCQ', options: ['a', 'b', 'c', 'd'], answer: 'e' },
      ['Options must include the correct answer'],
    ],
    [
      'MCQ answer differing only in case',
      { questionType: 'MCQ', options: ['a', 'b', 'c', 'd'], answer: 'A' },
      ['Options must include the correct answer'],
    ],
    [
      'MCQ of five imported options with one empty',
      { questionType: 'MCQ', options: ['a', 'b', 'c', 'd', ''], answer: 'a' },
      ['Question should not have duplicate options'],
    ],
    ['a valid MCQ', { questionType: 'MCQ', options: ['a', 'b', 'c', 'd'], answer: 'c' }, []],
    [
      'MCQ whose options differ only in markup',
      { questionType: 'MCQ', options: ['<p>a</p>', 'a', 'b', 'c'], answer: 'b' },
      ['Question should not have duplicate options'],
    ],
    [
      'MCQ with an option that is only an empty paragraph',
      { questionType: 'MCQ', options: ['a', 'b', 'c', '<p>&nbsp;</p>'], answer: 'a' },
      ['All 4 options must be provided'],
    ],
    [
      'MCQ with negative points',
      { questionType: 'MCQ', options: ['a', 'b', 'c', 'd'], answer: 'a', points: -2 },
      ['Points must be at least 1'],
    ],
    [
      'MCQ whose options are not a list',
      { questionType: 'MCQ', options: 'a,b,c,d', answer: 'a' },
      ['All 4 options must be provided'],
    ],
    ['TRUE_FALSE answered "TRUE"', { questionType: 'TRUE_FALSE', options: ['True', 'False'], answer: 'TRUE' }, []],
    [
      'TRUE_FALSE answered "yes"',
      { questionType: 'TRUE_FALSE', options: ['True', 'False'], answer: 'yes' },
      ['Correct answer must be either True or False'],
    ],
    ['SHORT_ANSWER with an answer', { questionType: 'SHORT_ANSWER', answer: '<p>4</p>' }, []],
    [
      'SHORT_ANSWER empty with a rubric on fair only',
      { questionType: 'SHORT_ANSWER', answer: '', rubric: fairOnly },
      [],
    ],
    [
      'SHORT_ANSWER whose answer is only markup',
      { questionType: 'SHORT_ANSWER', answer: '<p> </p>' },
      ['Give an answer or a grading rubric'],
    ],
    ['ESSAY with a rubric', { questionType: 'ESSAY', rubric: fairOnly }, []],
    [
      'ESSAY whose rubric is only markup',
      { questionType: 'ESSAY', rubric: { excellent: { criteria: '<p></p>', points: 4 } } },
      ['Rubric must be provided'],
    ],
    ['an unknown type', { questionType: 'MATCHING' }, ['Invalid question. Ensure all fields are provided']],
  ])('%s', (_, fields, errors) => {
    expect(validateQuestion({ ...base, ...fields })).toEqual({ valid: errors.length === 0, errors });
  });

  it.each([
    [
      'a stem of two characters once markup is gone',
      { question: '<b>ab</b>' },
      'Question must be at least 3 characters',
    ],
    ['spaces count toward the length', { question: '<i>a </i>b' }, null],
    ['points of 0', { points: 0 }, 'Points must be at least 1'],
    ['points that are not a number', { points: Number.NaN }, 'Points must be at least 1'],
    ['blank points', { points: '' }, 'Points must be at least 1'],
  ])('%s', (_, fields, error) => {
    const result = validateQuestion({
      question: 'What?',
      points: 2,
      questionType: 'SHORT_ANSWER',
      answer: 'x',
      ...fields,
    });
    expect(result.errors).toEqual(error ? [error] : []);
  });

  it('lists every failed check in order', () => {
    expect(validateQuestion({ question: '', points: 0, questionType: 'ESSAY' }).errors).toEqual([
      'Question must be at least 3 characters',
      'Points must be at least 1',
      'Rubric must be provided',
    ]);
  });
});

describe('rubrics', () => {
  it('normalises "" points to the level default and fills the missing levels', () => {
    expect(normaliseRubric({ good: { criteria: 'Clear', points: '' as unknown as number } })).toEqual({
      excellent: { criteria: '', points: 4 },
      good: { criteria: 'Clear', points: 3 },
      fair: { criteria: '', points: 2 },
      poor: { criteria: '', points: 1 },
    });
  });

  it('keeps given numbers, reads numeric text, drops unknown levels and unreadable points', () => {
    const rubric = normaliseRubric({
      excellent: { criteria: 'A', points: '5' as unknown as number },
      poor: { criteria: 'D', points: 0 },
      fair: { criteria: 'C', points: 'lots' as unknown as number },
      superb: { criteria: 'x', points: 9 },
    } as never);
    expect(rubric).toEqual({
      excellent: { criteria: 'A', points: 5 },
      good: { criteria: '', points: 3 },
      fair: { criteria: 'C', points: 2 },
      poor: { criteria: 'D', points: 0 },
    });
    expect(normaliseRubric(null).excellent).toEqual({ criteria: '', points: 4 });
  });

  it.each([
    [null, false],
    [{}, false],
    [{ good: { criteria: '<p><br></p>', points: 3 } }, false],
    [{ poor: { criteria: ' <em>half</em> ', points: 1 } }, true],
  ])('hasRubric(%j) is %s', (rubric, expected) => {
    expect(hasRubric(rubric as never)).toBe(expected);
  });
});

describe('questionSetTotals', () => {
  const q = (points: unknown, compulsory?: boolean): QuestionItem =>
    ({ id: `Q${String(points)}`, questionType: 'MCQ', question: 'x', points, compulsory }) as QuestionItem;

  it.each([
    ['electives 5, 3, 1 answering 2', 2, { totalPoints: 8, totalQuestions: 2 }],
    ['electives answering 0', 0, { totalPoints: 0, totalQuestions: 0 }],
    ['a count above the electives there are', 7, { totalPoints: 9, totalQuestions: 3 }],
    ['no count', undefined, { totalPoints: 0, totalQuestions: 0 }],
  ])('%s', (_, count, totals) => {
    const sections = [{ id: 'S1', electiveAnswerCount: count, questions: [q(5, false), q(3, false), q(1, false)] }];
    expect(questionSetTotals(sections)).toEqual(totals);
  });

  it('counts a question without a compulsory value as compulsory, and bad points as 0', () => {
    const sections = [
      { id: 'S1', questions: [q(2), q(3, true), q(Number.NaN), q('4')] },
      { id: 'S2', electiveAnswerCount: 1, questions: [q(6, false), q(1)] },
    ];
    expect(questionSetTotals(sections)).toEqual({ totalPoints: 2 + 3 + 0 + 4 + 6 + 1, totalQuestions: 6 });
  });

  it('gives nothing for no sections', () => {
    expect(questionSetTotals([])).toEqual({ totalPoints: 0, totalQuestions: 0 });
    expect(questionSetTotals(null)).toEqual({ totalPoints: 0, totalQuestions: 0 });
  });
});

describe('normaliseEnumText', () => {
  it.each([
    ['short answer', 'SHORT_ANSWER'],
    ['Short-Answer', 'SHORT_ANSWER'],
    ['  SHORT_ANSWER  ', 'SHORT_ANSWER'],
    ['true -  false', 'TRUE_FALSE'],
    ['', ''],
    [null, ''],
    [undefined, ''],
  ])('%j gives %j', (value, expected) => {
    expect(normaliseEnumText(value)).toBe(expected);
  });
});

describe('status changes', () => {
  it.each([
    [{ status: 'PENDING', noOfGrades: 1 }, 'DISAPPROVED', 'has responses'],
    [{ status: 'DISAPPROVED', noOfGrades: 3 }, 'DISAPPROVED', 'has responses'],
    [{ status: 'APPROVED', noOfGrades: 0 }, 'APPROVED', 'already Approved'],
    [{ status: 'DISAPPROVED' }, 'DISAPPROVED', 'already Disapproved'],
    [{ status: 'APPROVED', noOfGrades: 2 }, 'APPROVED', 'already Approved'],
    [{ status: 'PENDING', noOfGrades: 2 }, 'APPROVED', null],
    [{ status: 'APPROVED' }, 'DISAPPROVED', null],
    [{ status: 'DISAPPROVED', noOfGrades: null }, 'APPROVED', null],
  ] as const)('questionStatusBlock(%j, %s) is %j', (set, target, reason) => {
    expect(questionStatusBlock(set, target)).toBe(reason);
  });

  it('appends a disapproval reason, trimmed, and leaves approvals alone', () => {
    const now = new Date('2026-12-14T10:00:00.000Z');
    const set = { comments: [{ comment: 'Old', date: '2026-01-01T00:00:00.000Z' }] };
    expect(commentsAfter(set, 'DISAPPROVED', '  Fix question 3 ', now)).toEqual([
      ...set.comments,
      { comment: 'Fix question 3', date: '2026-12-14T10:00:00.000Z' },
    ]);
    expect(commentsAfter(set, 'APPROVED', 'ignored', now)).toEqual(set.comments);
    expect(commentsAfter({ comments: null }, 'DISAPPROVED', '   ', now)).toEqual([]);
  });

  it('labels unknown statuses per role', () => {
    expect(adminStatusBadge('IN_REVIEW')).toEqual({ label: 'In_review', cls: 'badge--finalized' });
    expect(teacherStatusBadge('IN_REVIEW').label).toBe('Pending');
    expect(adminStatusBadge('APPROVED')).toMatchObject({ label: 'Approved', cls: 'badge--open' });
  });
});
