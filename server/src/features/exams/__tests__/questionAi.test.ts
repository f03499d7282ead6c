import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { enhance, generateSections } from '../questionAi.js';

const GENERATE = `mutation($input: GenerateQuestionInput!) { generateQuestion(input: $input) {
  sections { id name type questions { id questionType options answer points rubric topic difficulty explanation section } }
} }`;
const ENHANCE = `mutation($input: EnhanceQuestionInput!) { enhanceQuestion(input: $input) {
  question topic difficulty rubric answer explanation
} }`;

type Section = ReturnType<typeof generateSections>[number];
const shape = (sections: Section[]) => sections.map((s) => [s.name, s.type, s.questions.length]);

describe('generateSections', () => {
  it.each([
    ['MCQ', { questionType: 'MCQ', noOfQuestions: 5 }, [['', 'MCQ', 5]]],
    ['ESSAY', { questionType: 'ESSAY', noOfQuestions: 2 }, [['', 'ESSAY', 2]]],
    ['an oddly written type', { questionType: 'Short-Answer', noOfQuestions: 1 }, [['', 'SHORT_ANSWER', 1]]],
    ['TRUE_FALSE', { questionType: 'TRUE_FALSE', noOfQuestions: 3 }, [['', 'TRUE_FALSE', 3]]],
    [
      'MIXED',
      { questionType: 'MIXED', noOfMCQs: 4, noOfEssayQuestions: 2 },
      [
        ['Objective', 'MCQ', 4],
        ['Theory', 'ESSAY', 2],
      ],
    ],
    [
      'English paper 1',
      { questionType: 'paper 1', noOfAntonymQs: 2, noOfSynonymQs: 1, noOfFillGapQs: 0, clozeTestLength: 3 },
      [
        ['Antonyms', 'MCQ', 2],
        ['Synonyms', 'MCQ', 1],
        ['Cloze Test', 'MCQ', 3],
      ],
    ],
    [
      'English paper 2 with its passages',
      {
        questionType: 'paper 2',
        noOfEssayQuestions: 2,
        includeComprehension: true,
        includeSummary: true,
        summarySentenceCount: 4,
      },
      [
        ['Composition', 'ESSAY', 2],
        ['Comprehension', 'SHORT_ANSWER', 3],
        ['Summary', 'SHORT_ANSWER', 4],
      ],
    ],
    [
      'English paper 3',
      { questionType: 'paper 3', noOfVowelQs: 2, noOfRhymeQs: 1 },
      [
        ['Vowels', 'MCQ', 2],
        ['Rhymes', 'MCQ', 1],
      ],
    ],
  ])('honours the type and counts: %s', (_, input, expected) => {
    expect(shape(generateSections(input))).toEqual(expected);
  });

  it.each([
    ['an unknown type', { questionType: 'MATCHING', noOfQuestions: 2 }],
    ['a negative count', { questionType: 'MCQ', noOfQuestions: -1 }],
    ['a count past fifty', { questionType: 'MCQ', noOfQuestions: 51 }],
  ])('refuses %s', (_, input) => {
    expect(() => generateSections(input)).toThrow();
  });

  it('always gives MCQs four distinct options with the answer among them, and essays a rubric', () => {
    for (const topics of [['Fractions'], ['a', 'a, b', 'c'], []]) {
      for (let n = 1; n <= 9; n++) {
        const sections = generateSections({ questionType: 'MIXED', noOfMCQs: n, noOfEssayQuestions: 1, topics });
        for (const q of sections[0].questions) {
          expect(q.options).toHaveLength(4);
          expect(new Set(q.options).size).toBe(4);
          expect(q.options).toContain(q.answer);
        }
        for (const q of sections[1].questions)
          expect(Object.keys(q.rubric as object)).toEqual(['excellent', 'good', 'fair', 'poor']);
      }
    }
  });

  it('takes topics from the lists and the details, and the objective into the explanation', () => {
    const [section] = generateSections({
      questionType: 'MCQ',
      noOfQuestions: 4,
      topics: ['Fractions'],
      topicDetails: [{ topic: 'Decimals', objective: 'convert fractions to decimals' }],
    });
    expect(section.questions.map((q) => q.topic)).toEqual(['Fractions', 'Decimals', 'Fractions', 'Decimals']);
    expect(section.questions[1].explanation).toContain('convert fractions to decimals');
    expect(section.questions.every((q) => q.section === section.id)).toBe(true);
  });
});

describe('enhance', () => {
  const question = {
    question: '<p>what is the  sum of 2 and 3</p>',
    questionType: 'MCQ',
    options: ['4', '5', '6', '7'],
    answer: '5',
  };
  const given = (suggestion: Record<string, unknown>) => Object.keys(suggestion).filter((k) => suggestion[k] !== null);
  it.each([
    ['CLEAN_TEXT', ['question']],
    ['SUGGEST_RUBRIC', ['rubric']],
    ['CLASSIFY', ['topic', 'difficulty']],
    ['SUGGEST_ANSWER_EXPLANATION', ['answer', 'explanation']],
  ])('%s gives only %j', (mode, fields) => {
    expect(given(enhance({ ...question, mode }))).toEqual(fields);
  });

  it('cleans the wording and keeps the MCQ answer among the options', () => {
    expect(enhance({ ...question, mode: 'CLEAN_TEXT' }).question).toBe('<p>What is the sum of 2 and 3?</p>');
    expect(enhance({ ...question, mode: 'SUGGEST_ANSWER_EXPLANATION' }).answer).toBe('5');
    expect(() => enhance({ ...question, mode: 'TRANSLATE' })).toThrow();
  });
});

describe('the operations', () => {
  let h: Harness;
  let teacher: { token: string };
  beforeAll(async () => {
    h = await startHarness();
    teacher = await h.signIn('teacher1');
  });
  afterAll(() => h.close());

  it('answers a teacher, and no one signed out', async () => {
    const input = { questionType: 'MCQ', noOfQuestions: 2, topics: ['Fractions'] };
    const answer = await h.gql(GENERATE, { input }, teacher.token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.generateQuestion.sections[0].questions).toHaveLength(2);
    expect((await h.gql(GENERATE, { input })).errors?.[0]?.extensions?.code).toBe('UNAUTHENTICATED');
    const suggestion = await h.gql(ENHANCE, { input: { question: '<p>x y z</p>', mode: 'CLASSIFY' } }, teacher.token);
    expect(suggestion.data.enhanceQuestion).toMatchObject({ question: null, rubric: null, difficulty: 'EASY' });
  });

  it.each([
    ['an empty answer', { aiAnswersEmpty: true }, []],
    ['only essays', { aiAnswersEssaysOnly: true }, [['Theory', 'ESSAY', 3]]],
  ])('gives %s under the test control', async (_, faults, expected) => {
    await h.server.services.testControls!.update(faults);
    try {
      const answer = await h.gql(GENERATE, { input: { questionType: 'MCQ', noOfQuestions: 3 } }, teacher.token);
      expect(shape(answer.data.generateQuestion.sections)).toEqual(expected);
    } finally {
      await h.server.services.testControls!.reset();
    }
  });
});
