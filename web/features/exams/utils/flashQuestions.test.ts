import { describe, expect, it } from 'vitest';
import {
  emptyFlashForm,
  flashFormFrom,
  flashFormProblem,
  generateInput,
  isEnglishMode,
  isTopicChosen,
  mergeTopicText,
  taughtBadge,
  toggleSchemeTopic,
  type FlashFormState,
} from './flashQuestions';

const form = (patch: Partial<FlashFormState>): FlashFormState => ({
  ...emptyFlashForm(),
  subjectName: 'Mathematics',
  classLevel: 'jss 1',
  ...patch,
});

describe('the checks of "Generate Questions"', () => {
  it.each([
    ['no subject', { subjectName: '' }, 'Select a subject'],
    ['no class level', { classLevel: '' }, 'Select a class level'],
    ['no question type', {}, 'Select question type'],
    ['MIXED with no counts', { questionType: 'MIXED' }, 'Enter number of MCQs'],
    ['MIXED with 5 MCQs', { questionType: 'MIXED', counts: { noOfMCQs: '5' } }, 'Enter number of essay questions'],
    ['MCQ without a count', { questionType: 'MCQ', topics: ['x'] }, 'Enter number of questions'],
    ['MCQ with a count of zero', { questionType: 'MCQ', counts: { noOfQuestions: '0' } }, 'Enter number of questions'],
    ['a count but no topic', { questionType: 'MCQ', counts: { noOfQuestions: '4' } }, 'Enter at least one topic'],
    [
      'blank topics only',
      { questionType: 'MCQ', counts: { noOfQuestions: '4' }, topics: ['  '] },
      'Enter at least one topic',
    ],
    ['a complete request', { questionType: 'MCQ', counts: { noOfQuestions: '4' }, topics: ['Fractions'] }, null],
    [
      'paper 1 missing a count',
      { questionType: 'paper 1', counts: { noOfAntonymQs: '2' } },
      'Enter number of questions',
    ],
    [
      'paper 2 with an essay count and the summary but no sentence count',
      { questionType: 'paper 2', counts: { noOfEssayQuestions: '2' }, includeSummary: true, compositionTopics: 'x' },
      'Enter number of questions',
    ],
    ['paper 2 without composition topics', { questionType: 'paper 2' }, 'Enter at least one composition topic'],
    [
      'paper 3 without speech-work topics',
      {
        questionType: 'paper 3',
        counts: Object.fromEntries(
          [
            'noOfVowelQs',
            'noOfConsonantQs',
            'noOfRhymeQs',
            'noOfStressQs',
            'noOfStressPatternQs',
            'noOfEmphaticStressQs',
            'noOfPhoneticSymbolQs',
          ].map((f) => [f, '1']),
        ),
      },
      'Enter at least one speech work topic',
    ],
  ] as Array<[string, Partial<FlashFormState>, string | null]>)('%s', (_, patch, message) => {
    expect(flashFormProblem(form(patch))).toBe(message);
  });
});

describe('topics', () => {
  it.each([
    [
      'adds new topics after the list’s, each once',
      'tense, concord',
      'concord, idioms',
      false,
      'tense, concord, idioms',
    ],
    ['trims and drops empty parts', '', ' tense ,, concord ', false, 'tense, concord'],
    ['replaces the list after an edit', 'tense, concord', 'idioms, idioms', true, 'idioms'],
  ])('%s', (_, list, entry, replace, merged) => {
    expect(mergeTopicText(list, entry, replace)).toBe(merged);
  });

  it.each([
    ['‹English Language › for the whole set', 'English Language ', false, true],
    ['the same subject for a section', 'English Language ', true, false],
    ['another subject', 'Mathematics', false, false],
  ])('offers the papers for %s: %s', (_, subject, forSection, english) => {
    expect(isEnglishMode(subject, forSection)).toBe(english);
  });

  it('toggles a scheme topic with its objective, and removes both on the second click', () => {
    const first = toggleSchemeTopic(form({ questionType: 'MCQ' }), 'Fractions', 'Add fractions', false);
    if ('error' in first) throw new Error(first.error);
    expect(first.topics).toEqual(['Fractions']);
    expect(isTopicChosen(first, ' fractions ')).toBe(true);
    expect(generateInput({ ...first, counts: { noOfQuestions: '3' } }).topicDetails).toEqual([
      { topic: 'Fractions', objective: 'Add fractions' },
    ]);
    const second = toggleSchemeTopic(first, 'Fractions', 'Add fractions', false);
    if ('error' in second) throw new Error(second.error);
    expect(second.topics).toEqual([]);
    expect(second.objectives).toEqual({});
  });

  it('asks for the paper first in English mode, then fills that paper’s list', () => {
    expect(toggleSchemeTopic(form({ questionType: '' }), 'Concord', '', true)).toEqual({
      error: 'Choose the paper first.',
    });
    const chosen = toggleSchemeTopic(form({ questionType: 'paper 1', structureTopics: 'tense' }), 'Concord', 'o', true);
    expect(chosen).toMatchObject({ structureTopics: 'tense, Concord', objectives: { concord: 'o' } });
  });

  it('shows a taught week with the labels of its kinds', () => {
    expect(taughtBadge(['LESSONS', 'ASSIGNMENT'])).toBe('Taught (lessons held, assignment done)');
    expect(taughtBadge(['OTHER'])).toBe('Taught (OTHER)');
  });
});

describe('the request', () => {
  it('sends counts as numbers (empty as null), the class level title-cased and English lists as one text', () => {
    const input = generateInput(
      form({
        questionType: 'paper 1',
        counts: { noOfAntonymQs: '2', noOfSynonymQs: '' },
        structureTopics: 'tense, concord',
        objectives: { concord: 'Agree verbs' },
      }),
    );
    expect(input).toMatchObject({
      classLevel: 'Jss 1',
      paper: 'paper 1',
      noOfAntonymQs: 2,
      noOfSynonymQs: null,
      structureTopics: ['tense, concord'],
      compositionTopics: [],
      topics: [],
      topicDetails: [{ topic: 'concord', objective: 'Agree verbs' }],
    });
  });

  it('fills the form again from an earlier request', () => {
    const state = form({ questionType: 'MIXED', counts: { noOfMCQs: '5', noOfEssayQuestions: '2' }, topics: ['x'] });
    const again = flashFormFrom(generateInput(state));
    expect(again).toMatchObject({
      questionType: 'MIXED',
      topics: ['x'],
      counts: { noOfMCQs: '5', noOfEssayQuestions: '2' },
    });
    expect(flashFormProblem(again)).toBeNull();
  });
});
