import { describe, expect, it } from 'vitest';
import { checkPaper, findingKey, itemMeasures, paperQuestions } from '../paperChecks.js';

const q = (id: string, fields: Record<string, unknown>) => ({
  id,
  questionType: 'MCQ',
  question: `<p>Question ${id}</p>`,
  options: ['a', 'b', 'c', 'd'],
  answer: 'a',
  points: 1,
  topic: 'Algebra',
  ...fields,
});
const paper = (questions: unknown[], extra: Record<string, unknown> = {}) =>
  checkPaper({
    paperId: 'p1',
    label: 'Mathematics',
    status: 'PENDING',
    sections: [{ id: 'S1', questions }],
    subjectId: 's1',
    scripts: [],
    marks: new Map(),
    ...extra,
  });
const titles = (questions: unknown[]) => paper(questions).findings.map((f) => `${f.severity} ${f.title}`);

describe('the paper checks', () => {
  it.each([
    ['a clean paper', [q('Q1', {})], []],
    [
      'a key that is an option only in another case',
      [q('Q1', { answer: 'A' })],
      ['BLOCKING Question 1: the answer is not one of its options'],
    ],
    ['an MCQ without an answer', [q('Q1', { answer: '' })], ['BLOCKING Question 1 has no answer']],
    ['points that are not a number', [q('Q1', { points: Number.NaN })], ['BLOCKING Question 1 carries no marks']],
    ['points as blank text', [q('Q1', { points: '' })], ['BLOCKING Question 1 carries no marks']],
    [
      'an essay with a rubric and no model answer',
      [q('Q1', { questionType: 'ESSAY', answer: '', rubric: { fair: { criteria: '<p>Two causes</p>' } } })],
      [],
    ],
    [
      'an essay without a rubric or answer',
      [q('Q1', { questionType: 'ESSAY', answer: '<p></p>', rubric: null })],
      ['BLOCKING Question 1 has no answer'],
    ],
    [
      'stems that differ only in markup, case and punctuation',
      [q('Q1', { question: '<p>What is 2+2?</p>' }), q('Q2', {}), q('Q3', { question: 'what is 2 + 2' })],
      ['WARNING Questions 1 and 3 read the same'],
    ],
    ['a question without a topic', [q('Q1', { topic: '  ' })], ['ADVICE Question 1 has no topic']],
  ])('%s', (_, questions, expected) => {
    expect(titles(questions)).toEqual(expected);
  });

  it('reads papers with no sections, or with sections of the wrong shape, as empty', () => {
    for (const sections of [[], null, 'x', [{ id: 'S1', questions: 'none' }], [null]]) {
      const quality = checkPaper({
        paperId: 'p',
        label: 'L',
        status: 'PENDING',
        sections,
        subjectId: null,
        scripts: [],
        marks: new Map(),
      });
      expect(quality).toMatchObject({ blocking: 0, warnings: 0, advice: 0, findings: [], items: [] });
    }
    expect(paperQuestions([{ id: 'S1', questions: [q('Q1', { options: 'a,b' })] }])[0].options).toEqual([]);
  });

  it('leaves checked findings out of the counts and keeps who checked them', () => {
    const key = findingKey('p1', 'KEY_NOT_AN_OPTION', 'Q1');
    const marks = new Map([
      [key, { checked: true, checkedByName: 'Admin', checkedAt: '2026-12-14T10:00:00.000Z', checkNote: null }],
    ]);
    const quality = paper([q('Q1', { answer: 'z' })], { marks });
    expect(quality).toMatchObject({ blocking: 0, overrideNote: null });
    expect(quality.findings[0]).toMatchObject({ key, checked: true, checkedByName: 'Admin' });
  });

  it('measures facility, discrimination and the choices over the scripts', () => {
    const questions = paperQuestions([{ id: 'S1', questions: [q('Q1', { points: 2 }), q('Q2', {})] }]);
    const script = (a1: string, s1: number, a2: string) => ({
      studentId: null,
      answers: [
        { id: 'Q1', sectionId: 'S1', answer: a1, score: s1 },
        { id: 'Q2', sectionId: 'S1', answer: a2 },
      ],
    });
    const [first, second] = itemMeasures(questions, [
      script('a', 2, 'a'),
      script('b', 0, 'b'),
      script('a', 2, 'a'),
      script('c', 0, 'a'),
    ]);
    expect(first.facility).toBe(0.5);
    expect(first.options).toEqual([
      { text: 'a', count: 2, isKey: true },
      { text: 'b', count: 1, isKey: false },
      { text: 'c', count: 1, isKey: false },
      { text: 'd', count: 0, isKey: false },
    ]);
    // Without a score the choice is marked against the key.
    expect(second.facility).toBe(0.75);
    expect(first.discrimination).toBeCloseTo(0.577, 3);
    expect(itemMeasures(questions, [script('a', 2, 'a')])[0].discrimination).toBeNull();
  });
});
