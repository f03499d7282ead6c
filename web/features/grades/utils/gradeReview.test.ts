import { describe, expect, it } from 'vitest';
import {
  adjustmentsInput,
  approveInput,
  gradedScriptFileName,
  gradeListView,
  historyLine,
  isBlankAnswer,
  isLockedFor,
  questionIndex,
  scoreFromField,
  scoreTone,
  startingAdjustment,
  summaryScore,
  type GradeRecord,
  type RowAdjustment,
} from './gradeReview';

const q = (id: string) => ({ id });

describe('question labels', () => {
  it.each([
    ['one named section', [{ name: 'Objective', questions: [q('a'), q('b')] }], ['Question 1', 'Question 2']],
    [
      'several named sections',
      [
        { name: 'Objective', questions: [q('a')] },
        { name: 'Essay', questions: [q('b'), q('c')] },
      ],
      ['Objective · Question 1', 'Essay · Question 1', 'Essay · Question 2'],
    ],
    [
      'several sections, one without a name',
      [
        { name: '', questions: [q('a')] },
        { name: 'Essay', questions: [q('b')] },
      ],
      ['Question 1', 'Essay · Question 1'],
    ],
  ])('%s', (_, sections, labels) => {
    expect([...questionIndex(sections).values()].map((entry) => entry.label)).toEqual(labels);
  });
});

describe('isBlankAnswer', () => {
  it.each([
    ['nothing', null, true],
    ['a paragraph of a no-break space', '<p>&nbsp;</p>', true],
    ['a paragraph of the no-break character', '<p>\u00a0</p>', true],
    ['an image alone', '<p><img src="x.png"></p>', false],
    ['a formula alone', '<p><span class="ql-formula" data-value="x^2"></span></p>', false],
    ['words', '<p>Lagos</p>', false],
  ])('%s → %s', (_, answer, blank) => {
    expect(isBlankAnswer(answer)).toBe(blank);
  });
});

describe('what a review sends', () => {
  it.each([
    ['an empty box', '  ', 'Approved as-is.'],
    ['the teacher’s words', ' Well done ', 'Well done'],
  ])('approving as-is with %s', (_, feedback, sent) => {
    expect(approveInput('g1', feedback)).toEqual({ gradeId: 'g1', teacherOverallFeedback: sent });
  });

  it('saves every untouched row at its current score and leaves an empty overall feedback out', () => {
    const answers = [
      { questionId: 'q1', aiTotalScore: 3, teacherAdjustedScore: 5, teacherFeedback: 'Kept' },
      { questionId: 'q2', aiTotalScore: 4 },
      { questionId: 'q3' },
    ];
    const rows = new Map<string, RowAdjustment>(
      answers.map((ai) => {
        const start = startingAdjustment(ai);
        return [
          ai.questionId,
          { questionId: ai.questionId, teacherAdjustedScore: start.score, teacherFeedback: start.feedback },
        ];
      }),
    );
    expect(adjustmentsInput('g1', rows, '')).toEqual({
      gradeId: 'g1',
      adjustments: [
        { questionId: 'q1', teacherAdjustedScore: 5, teacherFeedback: 'Kept' },
        { questionId: 'q2', teacherAdjustedScore: 4 },
        { questionId: 'q3', teacherAdjustedScore: 0 },
      ],
    });
  });

  it.each([
    ['empty', '', 10, 0],
    ['above the maximum', '12', 10, 10],
    ['negative', '-3', 10, 0],
    ['not a number', 'abc', 10, 0],
    ['within range', '7.5', 10, 7.5],
  ])('reads a score box that is %s', (_, text, max, score) => {
    expect(scoreFromField(text, max)).toBe(score);
  });
});

describe('the lock', () => {
  it.each([
    ['admin', 'LOCKED', false],
    ['teacher', 'LOCKED', true],
    ['teacher', 'OPEN', false],
    ['teacher', undefined, false],
  ])('%s on a %s grade is locked: %s', (role, lock, locked) => {
    expect(isLockedFor({ modificationLock: lock }, role)).toBe(locked);
  });
});

describe('scores shown', () => {
  it.each([
    [
      'an edited record at the teacher’s total',
      { reviewStatus: 'EDITED', teacherTotalScore: 9, aiUsed: true, aiTotalScore: 5, aiMaxPossibleScore: 12 },
      '9 / 12 pts',
    ],
    ['a marked record at the AI’s total', { aiUsed: true, aiTotalScore: 5, aiMaxPossibleScore: 12 }, '5 / 12 pts'],
    ['another record from its percentage', { percentage: 45, totalPoints: 20 }, '9 / 20 pts'],
    ['a record without a maximum', { percentage: 45 }, '0 / ? pts'],
  ])('%s', (_, record, text) => {
    expect(summaryScore({ id: 'g', ...record })).toBe(text);
  });

  it.each([
    [2, 2, 'full'],
    [1, 2, 'fair'],
    [0, 2, 'wrong'],
    [null, 2, 'wrong'],
  ] as const)('%s of %s points is %s', (score, points, tone) => {
    expect(scoreTone(score, points)).toBe(tone);
  });
});

describe('the grade list', () => {
  const record = (id: string, fields: Partial<GradeRecord>): GradeRecord => ({ id, ...fields });
  const records = [
    record('a', {
      createdAt: '2026-01-01',
      reviewStatus: 'PENDING',
      attempts: 2,
      percentage: 40,
      totalPoints: 50,
      student: { firstName: 'zara', lastName: 'obi', studentId: 'DMC/2025/010' },
      subject: { name: 'English' },
    }),
    record('b', {
      createdAt: '2026-01-03',
      reviewStatus: 'APPROVED',
      percentage: 90,
      totalPoints: 10,
      student: { firstName: 'ade', lastName: 'bello', studentId: 'DMC/2025/002' },
      subject: { name: 'Mathematics' },
    }),
    record('c', {
      createdAt: '2026-01-02',
      reviewStatus: 'EDITED',
      attempts: 1,
      student: { firstName: 'musa', lastName: 'kano', studentId: 'DMC/2025/007' },
      subject: { name: 'Basic Science' },
    }),
  ];
  const ids = (view: Parameters<typeof gradeListView>[1]) => gradeListView(records, view).map((r) => r.id);

  it.each([
    ['everything, by creation time', {}, ['a', 'c', 'b']],
    ['the records needing review', { filterStatus: 'PENDING' }, ['a']],
    ['part of a student id', { search: '2025/00' }, ['c', 'b']],
    ['part of a subject, in another case', { search: 'MATHEM' }, ['b']],
    ['a name', { search: 'ZARA O' }, ['a']],
    ['by student id', { sort: 'studentId' }, ['b', 'c', 'a']],
    ['by name, descending', { sort: 'name', sortType: 'desc' }, ['a', 'c', 'b']],
    ['by attempts', { sort: 'attempts' }, ['b', 'c', 'a']],
    ['by total points', { sort: 'total' }, ['c', 'b', 'a']],
    ['by percentage, descending', { sort: 'percentage', sortType: 'desc' }, ['b', 'a', 'c']],
  ])('shows %s', (_, view, expected) => {
    expect(ids(view)).toEqual(expected);
  });
});

describe('texts', () => {
  it.each([
    ['ADMIN_REGRADE', { previousPercentage: 40, newPercentage: 55 }, 'Admin regrade (40% → 55%)'],
    ['REGRADE', { reason: 'Key fixed' }, 'Teacher regrade — "Key fixed"'],
    ['Teacher edit', {}, 'Teacher edit'],
    ['SOMETHING_ELSE', { previousPercentage: 40 }, 'Teacher edit'],
  ])('history action %s', (action, fields, text) => {
    const line = historyLine({ action, modifiedAt: '2026-03-04T09:05:00Z', ...fields });
    expect(line.endsWith(` — ${text}`)).toBe(true);
    expect(line).toContain('4 Mar 2026');
  });

  it.each([
    [
      {
        sessionYear: '2026/2027',
        subjectName: 'english language',
        examName: 'First Term Exam',
        student: { firstName: 'ada', lastName: 'obi' },
      },
      '2026/2027_English_Language_First_Term_Exam_Performance_Ada_Obi.pdf',
    ],
    [
      { subjectName: 'mathematics', examName: 'Test', student: { firstName: 'musa', lastName: 'kano' } },
      'Mathematics_Test_Performance_Musa_Kano.pdf',
    ],
  ])('names the graded script %#', (naming, name) => {
    expect(gradedScriptFileName(naming)).toBe(name);
  });
});
