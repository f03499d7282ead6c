import { describe, expect, it } from 'vitest';
import { scriptToken } from './inlineMathToken';
import {
  copyQuestionsToSection,
  copySectionWithNewIds,
  defaultRubric,
  finalizeImportedSections,
  finishImport,
  isImportAccepted,
  newParsedQuestion,
  newParsedSection,
  normalizeImport,
  parseRubricText,
  parseSectionHeader,
  type ParsedQuestion,
  type ParsedSection,
} from './importModel';
import { resolveLetterAnswer, splitInlineOptions, stripLeadingMarker } from './optionText';

const SECTION_ID = /^S\d{1,6}a\d{1,6}$/;
const QUESTION_ID = /^Q\d{1,6}a\d{1,6}$/;

/** A section of `type` holding questions built from the given fields. */
function sectionWith(
  type: string,
  questions: Partial<ParsedQuestion>[],
  extra: Partial<ParsedSection> = {},
): ParsedSection {
  const section = { ...newParsedSection('Test', type), ...extra };
  section.questions = questions.map((fields) => ({ ...newParsedQuestion(section), ...fields }));
  return section;
}

const finalized = (type: string, fields: Partial<ParsedQuestion>, extra: Partial<ParsedSection> = {}) =>
  finalizeImportedSections([sectionWith(type, [fields], extra)])[0].questions[0];

describe('parseSectionHeader', () => {
  it.each([
    ['Objectives | type: mcq | elective: 2', { name: 'Objectives', type: 'MCQ', electiveAnswerCount: 2 }],
    ['', { name: '', type: 'ANY', electiveAnswerCount: 0 }],
    ['  Theory  |TYPE:essay|ELECTIVE:   1000 ', { name: 'Theory', type: 'ESSAY', electiveAnswerCount: 1000 }],
    ['A | type: mcq | type: short_answer', { name: 'A', type: 'SHORT_ANSWER', electiveAnswerCount: 0 }],
    ['A | type: matching', { name: 'A', type: 'MATCHING', electiveAnswerCount: 0 }],
    ['A | elective: two | colour: red', { name: 'A', type: 'ANY', electiveAnswerCount: 0 }],
    ['| type: essay', { name: '', type: 'ESSAY', electiveAnswerCount: 0 }],
  ])('reads %j', (text, expected) => {
    expect(parseSectionHeader(text)).toEqual(expected);
  });
});

describe('parseRubricText', () => {
  it('takes the named levels and ignores unknown ones', () => {
    expect(parseRubricText('Excellent(5)=clear and complete; good(3)=mostly right; bad(1)=x')).toEqual({
      excellent: { criteria: 'clear and complete', points: 5 },
      good: { criteria: 'mostly right', points: 3 },
      fair: { criteria: '', points: 2 },
      poor: { criteria: '', points: 1 },
    });
  });

  it.each([
    ['a space before the parenthesis', 'excellent (5)=x'],
    ['points that are no digits', 'excellent(five)=x'],
    ['no equals sign', 'excellent(5) x'],
    ['nothing at all', ''],
    ['only separators', ' ; ;; '],
  ])('keeps the default rubric for %s', (_, text) => {
    expect(parseRubricText(text)).toEqual(defaultRubric());
  });

  it('allows blanks around "=" and keeps a four-digit score', () => {
    expect(parseRubricText('poor(1000)  =   barely ').poor).toEqual({ criteria: 'barely', points: 1000 });
  });
});

describe('splitInlineOptions', () => {
  it.each([
    [
      'Which is a noun? (a) run (b) table (c) quick (d) slowly',
      { stem: 'Which is a noun?', options: ['run', 'table', 'quick', 'slowly'] },
    ],
    ['Pick one: a) 12 b) 14', { stem: 'Pick one:', options: ['12', '14'] }],
    ['(a) 12 (b) 14 (c) 16d) 18', { stem: '', options: ['12', '14', '16', '18'] }],
    ['Pick (a) 12 (b) 14 (d) 18', { stem: 'Pick', options: ['12', '14', '18'] }],
    ['Sum: (A) 3, (B) 4; (C) 5. (D) 6', { stem: 'Sum:', options: ['3', '4', '5', '6'] }],
    ['x:(a)1 (b)2 (c)3', { stem: 'x:', options: ['1', '2', '3'] }],
    [
      'A. Lagos B. Abuja C. Kano D. Jos E. Ibadan F. Enugu',
      { stem: '', options: ['Lagos', 'Abuja', 'Kano', 'Jos', 'Ibadan'] },
    ],
    ['Only (a) one marker', { stem: 'Only (a) one marker', options: [] }],
    ['  no markers at all  ', { stem: 'no markers at all', options: [] }],
    ['', { stem: '', options: [] }],
    // "b." needs a capital, a digit or a blank after it; "(c)" inside a word is no marker.
    ['vitamin b.x and ab(c)d (a) 1 (b) 2', { stem: 'vitamin b.x and ab(c)d', options: ['1', '2'] }],
  ])('splits %j', (text, expected) => {
    expect(splitInlineOptions(text)).toEqual(expected);
  });

  it('recovers a glued marker between two markers a letter apart', () => {
    expect(splitInlineOptions('(a) 1 (b) 2c) 3 (d) 4').options).toEqual(['1', '2', '3', '4']);
  });

  it('leaves an option whole when the missing letter is not glued to it', () => {
    expect(splitInlineOptions('(a) 12 (b) 14 (c) 16 d) 18').options).toEqual(['12', '14', '16', '18']);
    expect(splitInlineOptions('(a) 12 (b) 14 (c) 16').options).toEqual(['12', '14', '16']);
  });
});

describe('stripLeadingMarker', () => {
  it.each([
    ['1. What is 2 + 2?', 'What is 2 + 2?'],
    ['(12) Name it', 'Name it'],
    ['b) Name it', 'Name it'],
    ['(H. Name it', 'Name it'],
    ['123. Name it', '123. Name it'],
    ['2.5 is a number', '2.5 is a number'],
    ['i) roman stays', 'i) roman stays'],
    ['a.no blank after', 'a.no blank after'],
  ])('%j → %j', (text, expected) => {
    expect(stripLeadingMarker(text)).toBe(expected);
  });
});

describe('resolveLetterAnswer', () => {
  const options = ['run', 'table', 'quick', 'slowly'];
  it.each([
    [' b ', options, 'table'],
    ['D', options, 'slowly'],
    ['E', options, 'E'],
    ['F', options, 'F'],
    ['b', [], 'b'],
    [' table ', options, 'table'],
  ])('%j against %j is %j', (raw, given, expected) => {
    expect(resolveLetterAnswer(raw, given)).toBe(expected);
  });
});

describe('finalizeImportedSections', () => {
  it.each([
    ['options', { options: ['w', 'x', 'y', 'z'], __rawAnswer: 'b' }, 'MCQ', 'x'],
    ['a rubric', { rubric: parseRubricText('good(3)=ok') }, 'ESSAY', ''],
    ['the answer "TRUE"', { __rawAnswer: 'TRUE' }, 'TRUE_FALSE', 'TRUE'],
    ['the answer " false "', { __rawAnswer: ' false ' }, 'TRUE_FALSE', 'false'],
    ['a written answer', { __rawAnswer: ' photosynthesis ' }, 'SHORT_ANSWER', 'photosynthesis'],
    ['nothing', {}, 'SHORT_ANSWER', ''],
  ])('in an ANY section infers the type from %s', (_, fields, type, answer) => {
    const q = finalized('ANY', { question: 'What is it?', ...fields });
    expect([q.questionType, q.answer]).toEqual([type, answer]);
  });

  it('makes a question with a blank answer in a written section an essay with the default rubric', () => {
    const q = finalized('ANY', { question: 'Describe the heart.' }, { __written: true });
    expect(q).toMatchObject({ questionType: 'ESSAY', points: 5, rubric: defaultRubric() });
  });

  it('resolves the letter answer against the options of an MCQ', () => {
    const q = finalized('ANY', { question: 'Pick', options: ['4', '5', '6', '7'], __rawAnswer: 'b' });
    expect(q).toMatchObject({ questionType: 'MCQ', answer: '5' });
  });

  it('splits inline options from the stem and pads them to four', () => {
    const q = finalized('ANY', { question: 'Pick one: a) 12 b) 14', __rawAnswer: 'B' });
    expect(q).toMatchObject({
      question: 'Pick one:',
      options: ['12', '14', '', ''],
      questionType: 'MCQ',
      answer: '14',
    });
  });

  it.each([
    ['merged sub-parts', { __mergedSubParts: true }],
    ['a rubric', { rubric: defaultRubric() }],
    ['options already', { options: ['x', 'y', 'z', 'w'] }],
  ])('does not look for inline options in a question with %s', (_, fields) => {
    const q = finalized('ANY', { question: 'Explain (a) one (b) two', ...fields });
    expect(q.question).toBe('Explain (a) one (b) two');
  });

  it('takes the section type outside ANY sections and drops options of other types', () => {
    const q = finalized('SHORT_ANSWER', { question: 'Name it', options: ['a', 'b'], __rawAnswer: ' b ' });
    expect(q).toMatchObject({ questionType: 'SHORT_ANSWER', options: [], answer: 'b', points: 1 });
  });

  it('turns an unknown section type into ANY', () => {
    const [section] = finalizeImportedSections([sectionWith('MATCHING', [{ question: 'Name it', __rawAnswer: 'x' }])]);
    expect(section.type).toBe('ANY');
    expect(section.questions[0].questionType).toBe('SHORT_ANSWER');
  });

  it('strips the leading marker and non-breaking hyphens, and removes the parsing flags', () => {
    const [section] = finalizeImportedSections([
      sectionWith(
        'ANY',
        [
          {
            question: '3. x\u20111 is?',
            options: ['\u20111', '1', '2', '3'],
            __mergedSubParts: false,
            __optionsByLine: true,
          },
        ],
        { __written: false },
      ),
    ]);
    const q = section.questions[0];
    expect([q.question, q.options[0]]).toEqual(['x-1 is?', '-1']);
    for (const flag of ['__rawAnswer', '__mergedSubParts', '__optionsByLine']) expect(q).not.toHaveProperty(flag);
    expect(section).not.toHaveProperty('__written');
  });

  it.each([
    ['MCQ', null, 1],
    ['ESSAY', null, 5],
    ['SHORT_ANSWER', Number.NaN, 1],
    ['ESSAY', 12, 12],
  ])('gives a %s question with points %s the points %s', (type, points, expected) => {
    expect(finalized(type, { question: 'Q?', points }).points).toBe(expected);
  });

  it('keeps an essay rubric that was given', () => {
    const rubric = parseRubricText('excellent(6)=all');
    expect(finalized('ESSAY', { question: 'Q?', rubric }).rubric).toBe(rubric);
  });
});

describe('isImportAccepted', () => {
  const sections = (...counts: number[]) =>
    counts.map((n) =>
      sectionWith(
        'ANY',
        Array.from({ length: n }, () => ({})),
      ),
    );
  it.each([
    [[1], 2, false],
    [[2], 2, true],
    [[1, 1], 2, true],
    [[1], undefined, true],
    [[0], 0, false],
    [[], 0, false],
    [[3], 4, false],
  ])('questions per section %j with %s malformed markers: %s', (counts, malformed, expected) => {
    expect(isImportAccepted({ sections: sections(...counts), malformedMarkerCount: malformed })).toBe(expected);
  });
});

describe('normalizeImport and finishImport', () => {
  it('turns tokens into HTML in rich fields and into text elsewhere, and records issues', () => {
    const raised = scriptToken('sup', '2');
    const section = sectionWith('ANY', [
      {
        question: `Simplify x${raised} < y`,
        options: [`x${raised}`, 'x', '2x', 'x+2'],
        answer: `x${raised}`,
        explanation: `Since x${raised}`,
        topic: `Powers x${raised}`,
        questionType: 'MCQ',
        points: 1,
        rubric: { ...defaultRubric(), good: { criteria: `uses x${raised}`, points: 3 } },
      },
      { question: `Area in m${raised}`, questionType: 'SHORT_ANSWER', answer: `4 m${raised}`, points: 1 },
    ]);
    section.name = `Part x${raised}`;
    section.instructions = `Use x${raised} & y`;
    const result = normalizeImport({ sections: [section], sourceTier: 2 });
    const [mcq, short] = result.sections[0].questions;
    expect(result.sections[0]).toMatchObject({ name: 'Part x²', instructions: 'Use x<sup>2</sup> &amp; y' });
    expect(mcq).toMatchObject({
      question: 'Simplify x<sup>2</sup> &lt; y',
      options: ['x<sup>2</sup>', 'x', '2x', 'x+2'],
      answer: 'x<sup>2</sup>',
      explanation: 'Since x<sup>2</sup>',
      topic: 'Powers x²',
      __importIssues: [],
      __sourceTier: 2,
      __lowConfidence: false,
    });
    expect(mcq.rubric?.good.criteria).toBe('uses x<sup>2</sup>');
    expect(short).toMatchObject({ question: 'Area in m<sup>2</sup>', answer: '4 m²' });
    expect(result).toMatchObject({ totalQuestions: 2, invalidQuestions: 0, warnings: [] });
  });

  it('marks tier 3 questions as low confidence and keeps the warnings', () => {
    const result = normalizeImport({
      sections: [sectionWith('ANY', [{ question: 'Hi', questionType: 'SHORT_ANSWER', points: 0 }])],
      sourceTier: 3,
      warnings: ['fell back'],
    });
    expect(result.sections[0].questions[0]).toMatchObject({
      __importIssues: [
        'Question must be at least 3 characters',
        'Points must be at least 1',
        'Give an answer or a grading rubric',
      ],
      __lowConfidence: true,
    });
    expect(result).toMatchObject({ totalQuestions: 1, invalidQuestions: 1, warnings: ['fell back'] });
  });

  it('reports a padded pick of two as missing options', () => {
    const sections = finalizeImportedSections([
      sectionWith('ANY', [{ question: 'Pick one: a) 12 b) 14', __rawAnswer: 'a' }]),
    ]);
    const result = finishImport(normalizeImport({ sections, sourceTier: 2 }));
    expect(result.sections[0].questions[0].__importIssues).toEqual(['All 4 options must be provided']);
    expect(result).toMatchObject({ invalidQuestions: 1, issueCount: 1 });
  });

  it.each([
    [['True', 'false'], 'A', 'True', []],
    [[' FALSE ', 'true'], 'true', 'True', []],
    [['true', 'false'], 'maybe', 'maybe', ['Correct answer must be either True or False']],
  ])('turns an MCQ with options %j and answer %j into TRUE_FALSE', (options, raw, answer, issues) => {
    const sections = finalizeImportedSections([
      sectionWith('ANY', [{ question: 'Is it so?', options, __rawAnswer: raw }]),
    ]);
    const result = finishImport(normalizeImport({ sections, sourceTier: 2 }));
    expect(result.sections[0].questions[0]).toMatchObject({
      questionType: 'TRUE_FALSE',
      options: ['True', 'False'],
      answer,
      __importIssues: issues,
    });
    expect(result.issueCount).toBe(issues.length ? 1 : 0);
  });

  it('keeps an MCQ whose two options are not true and false, and one of three options', () => {
    const sections = finalizeImportedSections([
      sectionWith('MCQ', [
        { question: 'Is it?', options: ['yes', 'no'], __rawAnswer: 'A' },
        { question: 'Is it?', options: ['true', 'false', 'maybe'], __rawAnswer: 'A' },
      ]),
    ]);
    const result = finishImport(normalizeImport({ sections, sourceTier: 1 }));
    expect(result.sections[0].questions.map((q) => q.questionType)).toEqual(['MCQ', 'MCQ']);
  });

  it('drops sections without questions and counts again', () => {
    const sections = [
      sectionWith('ANY', []),
      sectionWith('ANY', [{ question: 'Name a gas.', __rawAnswer: 'oxygen' }]),
      sectionWith('ANY', [{ question: 'No' }]),
    ];
    const result = finishImport(normalizeImport({ sections: finalizeImportedSections(sections), sourceTier: 2 }));
    expect(result.sections.map((s) => s.questions.length)).toEqual([1, 1]);
    expect(result).toMatchObject({ totalQuestions: 2, invalidQuestions: 1, issueCount: 1, sourceTier: 2 });
  });
});

describe('copies', () => {
  const original = () =>
    sectionWith('MCQ', [
      { question: 'One?', options: ['a', 'b', 'c', 'd'], rubric: defaultRubric() },
      { question: 'Two?', options: ['e', 'f', 'g', 'h'] },
    ]);

  it('gives copied questions new ids in the target section and shares nothing with the originals', () => {
    const section = original();
    const copies = copyQuestionsToSection(section.questions, 'S1a2');
    expect(copies.map((q) => q.section)).toEqual(['S1a2', 'S1a2']);
    copies.forEach((copy, i) => {
      expect(copy.id).toMatch(QUESTION_ID);
      expect(copy.id).not.toBe(section.questions[i].id);
    });
    copies[0].options.push('x');
    copies[0].rubric!.good.points = 99;
    expect(section.questions[0].options).toHaveLength(4);
    expect(section.questions[0].rubric!.good.points).toBe(3);
  });

  it('gives a copied section a new id that its copied questions point to', () => {
    const section = original();
    const copy = copySectionWithNewIds(section);
    expect(copy.id).toMatch(SECTION_ID);
    expect(copy.id).not.toBe(section.id);
    expect(copy.questions.every((q) => q.section === copy.id)).toBe(true);
    expect(copy.questions.map((q) => q.question)).toEqual(['One?', 'Two?']);
    expect(section.questions.every((q) => q.section === section.id)).toBe(true);
  });
});

describe('new parsed records', () => {
  it('start with the defaults the parsers rely on', () => {
    const section = newParsedSection('Objectives', 'MCQ');
    expect(section).toMatchObject({
      name: 'Objectives',
      type: 'MCQ',
      instructions: '',
      passage: '',
      electiveAnswerCount: 0,
      questions: [],
    });
    expect(section.id).toMatch(SECTION_ID);
    const question = newParsedQuestion(section, 'Why?');
    expect(question).toMatchObject({
      section: section.id,
      questionType: 'MCQ',
      question: 'Why?',
      options: [],
      answer: '',
      points: null,
      compulsory: true,
      difficulty: 'EASY',
      rubric: null,
    });
    expect(question.id).toMatch(QUESTION_ID);
  });
});
