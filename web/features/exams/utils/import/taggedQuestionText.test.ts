import { describe, expect, it } from 'vitest';
import { scriptToken } from './inlineMathToken';
import { defaultRubric, finishImport, isImportAccepted, normalizeImport } from './importModel';
import { parseTaggedQuestionText } from './taggedQuestionText';

const lines = (...text: string[]) => text.join('\n');

const COMPLETE_EXAMPLE = lines(
  '[SECTION: Objectives | type: MCQ]',
  '[Q1]',
  'What is 2 + 3?',
  '[OPTIONS]',
  'A) 4',
  'B) 5',
  'C) 6',
  'D) 7',
  '[ANSWER: B]',
  '[POINTS: 2]',
  '[SECTION: Theory | type: ESSAY | elective: 1]',
  '[Q]',
  'Describe the water cycle.',
  '[RUBRIC: excellent(5)=all stages in order; good(3)=most stages; fair(2)=some stages; poor(1)=one stage]',
);

/** The first question of the first section of a text. */
const firstQuestion = (text: string) => parseTaggedQuestionText(text).sections[0].questions[0];

describe('parseTaggedQuestionText', () => {
  it('reads the complete example into its two sections', () => {
    const parse = parseTaggedQuestionText(COMPLETE_EXAMPLE);
    expect(parse.malformedMarkerCount).toBe(0);
    expect(parse.sourceTier).toBe(2);
    const [objectives, theory] = parse.sections;
    expect(objectives).toMatchObject({ name: 'Objectives', type: 'MCQ', electiveAnswerCount: 0 });
    expect(objectives.questions).toHaveLength(1);
    expect(objectives.questions[0]).toMatchObject({
      section: objectives.id,
      questionType: 'MCQ',
      question: 'What is 2 + 3?',
      options: ['4', '5', '6', '7'],
      answer: '5',
      points: 2,
    });
    expect(theory).toMatchObject({ name: 'Theory', type: 'ESSAY', electiveAnswerCount: 1 });
    expect(theory.questions[0]).toMatchObject({
      section: theory.id,
      questionType: 'ESSAY',
      question: 'Describe the water cycle.',
      points: 5,
      rubric: {
        excellent: { criteria: 'all stages in order', points: 5 },
        good: { criteria: 'most stages', points: 3 },
        fair: { criteria: 'some stages', points: 2 },
        poor: { criteria: 'one stage', points: 1 },
      },
    });
    const result = finishImport(normalizeImport(parse));
    expect(result).toMatchObject({ totalQuestions: 2, invalidQuestions: 0, issueCount: 0, sourceTier: 2 });
  });

  it.each([
    ['LF', '\n'],
    ['CRLF', '\r\n'],
    ['a lone CR', '\r'],
  ])('reads the same document with %s line ends', (_, end) => {
    const parse = parseTaggedQuestionText(COMPLETE_EXAMPLE.replace(/\n/g, end));
    expect(parse.sections.map((s) => [s.name, s.questions.map((q) => q.question)])).toEqual([
      ['Objectives', ['What is 2 + 3?']],
      ['Theory', ['Describe the water cycle.']],
    ]);
  });

  it('joins a question text spread over lines with single spaces, skipping blank lines', () => {
    expect(firstQuestion(lines('[Q]', '  Name the  ', '', 'largest', '   planet.  ')).question).toBe(
      'Name the largest planet.',
    );
  });

  it.each([
    ['a plain line after the answer is ignored', lines('[Q]', 'Name it', '[ANSWER: x]', 'stray words'), 'Name it', 0],
    ['"[Q 2]" is a malformed marker', lines('[Q]', 'Name it', '[Q 2]', 'more'), 'Name it more', 1],
    ['"[NOTE: …]" is a malformed marker', lines('[Q]', 'Name it', '[NOTE: easy]'), 'Name it', 1],
    ['"[_x]" is a malformed marker', lines('[Q]', 'Name it', '[_x]'), 'Name it', 1],
    ['"[1]" and "[ Q]" are question text', lines('[Q]', 'Name it', '[1]', '[ Q]'), 'Name it [1] [ Q]', 0],
    ['an unclosed tag is malformed', lines('[Q]', 'Name it', '[ANSWER: x'), 'Name it', 1],
  ])('%s', (_, text, question, malformed) => {
    const parse = parseTaggedQuestionText(text);
    expect(parse.sections[0].questions[0].question).toBe(question);
    expect(parse.malformedMarkerCount).toBe(malformed);
  });

  it('keeps an options block open across points and the other field tags', () => {
    const q = firstQuestion(
      lines('[Q]', 'Agree?', '[OPTIONS]', 'A) yes', '[POINTS: 1]', '[TOPIC: t]', '[DIFFICULTY: hard]', 'B) no'),
    );
    expect(q).toMatchObject({ options: ['yes', 'no'], topic: 't', difficulty: 'HARD', points: 1 });
  });

  it('ends an options block at the first line that is no option, which then counts on its own', () => {
    const parse = parseTaggedQuestionText(
      lines('[Q]', 'Pick', '[OPTIONS]', 'a. one', 'b) two', 'E) five', 'c) three', '[WHAT]'),
    );
    const q = parse.sections[0].questions[0];
    // "E) five" closes the block; "c) three" is then ignored (the question text is closed).
    expect(q.options).toEqual(['one', 'two']);
    expect(q.question).toBe('Pick');
    expect(parse.malformedMarkerCount).toBe(1);
  });

  it('keeps options in the order of their lines, whatever their letters', () => {
    expect(firstQuestion(lines('[Q]', 'Pick', '[OPTIONS]', 'C) c', 'A) a', 'D) d', 'B) b')).options).toEqual([
      'c',
      'a',
      'd',
      'b',
    ]);
  });

  it('lets a later block replace the options, and drops a block opened before any question', () => {
    const parse = parseTaggedQuestionText(
      lines('[SECTION: S]', '[OPTIONS]', 'A) lost', '[Q]', 'Pick', '[OPTIONS]', 'A) x', '[OPTIONS]', 'A) y', 'B) z'),
    );
    expect(parse.sections[0].questions.map((q) => q.options)).toEqual([['y', 'z']]);
  });

  it.each([
    ['[POINTS: five]', 1],
    ['[POINTS: 2 marks]', 2],
    ['[points:1000]', 1000],
    ['[POINTS: -3]', 1],
    ['[POINTS: ]', 1],
  ])('%s gives %s points', (tag, points) => {
    expect(firstQuestion(lines('[Q]', 'Name it', tag, '[ANSWER: x]')).points).toBe(points);
  });

  it('reads tags in any case and with odd spacing', () => {
    const parse = parseTaggedQuestionText(
      lines(
        '   [section:   Part A   |  TYPE:mcq  ]   ',
        '\t[q12]',
        'Pick',
        '[options]',
        'a)one',
        'B.   two',
        'c) three',
        'D) four',
        '[Answer:    c   ]',
        '[Explanation:  because  ]',
        '[Q1234]',
        'Next',
      ),
    );
    expect(parse.malformedMarkerCount).toBe(0);
    expect(parse.sections[0]).toMatchObject({ name: 'Part A', type: 'MCQ' });
    expect(parse.sections[0].questions.map((q) => [q.question, q.options, q.answer, q.explanation])).toEqual([
      ['Pick', ['one', 'two', 'three', 'four'], 'three', 'because'],
      ['Next', [], '', ''],
    ]);
  });

  it('opens a nameless ANY section for a question before any section tag', () => {
    const parse = parseTaggedQuestionText(lines('[Q]', 'Is water wet?', '[ANSWER: False]'));
    expect(parse.sections[0]).toMatchObject({ name: '', type: 'ANY', electiveAnswerCount: 0 });
    expect(parse.sections[0].questions[0]).toMatchObject({ questionType: 'TRUE_FALSE', answer: 'False', options: [] });
  });

  it('in an ANY section makes a question with options an MCQ whose letter answer is the option text', () => {
    const q = firstQuestion(lines('[Q]', 'Pick', '[OPTIONS]', 'A) red', 'B) blue', '[ANSWER: b]'));
    expect(q).toMatchObject({ questionType: 'MCQ', answer: 'blue' });
  });

  it('gives the question its topic, difficulty, explanation and rubric', () => {
    const q = firstQuestion(
      lines(
        '[Q]',
        'Why?',
        '[TOPIC:  Cells ]',
        '[DIFFICULTY: medium]',
        '[EXPLANATION: see p. 4]',
        '[RUBRIC: poor(0)=none]',
      ),
    );
    expect(q).toMatchObject({
      topic: 'Cells',
      difficulty: 'MEDIUM',
      explanation: 'see p. 4',
      questionType: 'ESSAY',
      rubric: { ...defaultRubric(), poor: { criteria: 'none', points: 0 } },
    });
  });

  it('ignores tags that need a question when there is none, and text outside a question', () => {
    const parse = parseTaggedQuestionText(lines('Preface', '[ANSWER: A]', '[POINTS: 3]', '[SECTION: S]', 'words'));
    expect(parse.sections).toHaveLength(1);
    expect(parse.sections[0].questions).toEqual([]);
    expect(parse.malformedMarkerCount).toBe(0);
  });

  it.each([
    ['three questions with three malformed markers', 3, 3, true],
    ['one question with two malformed markers', 1, 2, false],
    ['no question', 0, 0, false],
  ])('accepts %s: %s', (_, questions, markers, accepted) => {
    const text = [
      ...Array.from({ length: questions }, (_, i) => lines('[Q]', `Question ${i}?`)),
      ...Array.from({ length: markers }, () => '[NOTE: check]'),
    ].join('\n');
    expect(isImportAccepted(parseTaggedQuestionText(text))).toBe(accepted);
  });

  it('finds nothing in an empty text', () => {
    expect(parseTaggedQuestionText('')).toEqual({ sections: [], sourceTier: 2, malformedMarkerCount: 0 });
    expect(parseTaggedQuestionText(' \r\n \n\t')).toEqual({ sections: [], sourceTier: 2, malformedMarkerCount: 0 });
  });

  it('carries tokens and other private-use characters through to the result', () => {
    const raised = scriptToken('sup', '2');
    const parse = parseTaggedQuestionText(
      lines(
        '[Q]',
        `Expand (x+1)${raised}\uE005\uE000`,
        '[OPTIONS]',
        `A) x${raised}+1`,
        'B) 2',
        'C) 3',
        'D) 4',
        '[ANSWER: A]',
      ),
    );
    const result = finishImport(normalizeImport(parse));
    expect(result.sections[0].questions[0]).toMatchObject({
      question: 'Expand (x+1)<sup>2</sup>\uE005\uE000',
      options: ['x<sup>2</sup>+1', '2', '3', '4'],
      answer: 'x<sup>2</sup>+1',
      __importIssues: [],
    });
  });

  it('reads a 10,000-line text whole', () => {
    const questions = Array.from({ length: 2_000 }, (_, i) =>
      lines('[Q]', `Question ${i} (a) ${'x'.repeat(40)}`, '[OPTIONS]', 'A) 1', '[ANSWER: A]'),
    );
    const parse = parseTaggedQuestionText(questions.join('\r\n'));
    expect(parse.sections[0].questions).toHaveLength(2_000);
    expect(parse.sections[0].questions[1_999]).toMatchObject({
      question: `Question 1999 (a) ${'x'.repeat(40)}`,
      answer: '1',
    });
  });
});
