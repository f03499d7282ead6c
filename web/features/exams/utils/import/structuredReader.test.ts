// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { scriptToken } from './inlineMathToken';
import { defaultRubric, finishImport, normalizeImport } from './importModel';
import { STRUCTURED_PAPERS, summariseRead } from './structuredPapers';
import {
  ELECTIVE_INSTRUCTION,
  HEADER_FIELD_LINE,
  NOISE_LINE,
  OPTION_START,
  SECTION_KIND_HEADING,
  SUBPART_MARKER,
  readQuestionBlock,
  readStructuredHtml,
} from './structuredReader';

describe('readStructuredHtml', () => {
  it.each(STRUCTURED_PAPERS.map((paper) => [paper.name, paper] as const))('reads %s', (_, paper) => {
    expect(summariseRead(readStructuredHtml(paper.html))).toEqual(paper.expected);
  });

  it('gives every section and question an id of the editor scheme, each question its section', () => {
    const read = readStructuredHtml(STRUCTURED_PAPERS[0].html);
    expect(read.sourceTier).toBe(1);
    for (const section of read.sections) {
      expect(section.id).toMatch(/^S\d+a\d+$/);
      for (const q of section.questions) {
        expect(q.id).toMatch(/^Q\d+a\d+$/);
        expect(q.section).toBe(section.id);
      }
    }
  });

  it('reads the labels of a question', () => {
    const html =
      '<h1>Biology</h1><p>Describe the heart.</p>' +
      '<p><b>Points:</b> 12 marks</p><p><strong>TOPIC</strong> Circulation</p><p><b>Difficulty:</b> hard</p>' +
      '<p><b>Explanation:</b> It pumps blood.</p><p><b>Rubric:</b> excellent(6)=four chambers; good(4)=two</p>';
    const [q] = readStructuredHtml(html).sections[0].questions;
    expect(q).toMatchObject({
      question: 'Describe the heart.',
      questionType: 'ESSAY',
      points: 12,
      topic: 'Circulation',
      difficulty: 'HARD',
      explanation: 'It pumps blood.',
      rubric: {
        ...defaultRubric(),
        excellent: { criteria: 'four chambers', points: 6 },
        good: { criteria: 'two', points: 4 },
      },
    });
  });

  it.each([
    ['a bold word that is no label', '<p><b>Note:</b> x</p>', 'Note: x'],
    ['a label not in the first element', '<p>See <i>x</i> <b>Answer:</b> B</p>', 'See x Answer: B'],
  ])('takes %s as text', (_, paragraph, text) => {
    const read = readStructuredHtml(`<h1>Quiz</h1><p>Name a gas.</p>${paragraph}`);
    expect(read.sections[0].questions.map((q) => q.question)).toEqual(['Name a gas.', text]);
  });

  it('ignores a label with no question to set, and points with no leading number', () => {
    const read = readStructuredHtml('<h1>Quiz</h1><p><b>Answer:</b> A</p><p>Name a gas.</p><p><b>Points:</b> many</p>');
    expect(read.sections[0].questions).toHaveLength(1);
    expect(read.sections[0].questions[0]).toMatchObject({ question: 'Name a gas.', points: 1, answer: '' });
  });

  it('keeps superscript tokens through the reading and shows them after normalising', () => {
    const html = `<h1>Maths</h1><p>Expand (x+1)${scriptToken('sup', '2')}</p><p>(a) 1 (b) 2 (c) 3 (d) x${scriptToken('sup', '2')}</p>`;
    const read = readStructuredHtml(html);
    const result = finishImport(normalizeImport({ sections: read.sections, sourceTier: read.sourceTier }));
    expect(result.sections[0].questions[0]).toMatchObject({
      question: 'Expand (x+1)<sup>2</sup>',
      options: ['1', '2', '3', 'x<sup>2</sup>'],
      __sourceTier: 1,
    });
  });

  it('escapes text that looks like markup when it becomes rich text', () => {
    const read = readStructuredHtml('<h1>Maths</h1><p>If a&lt;b and b&lt;c, is a&lt;c?</p>');
    const result = finishImport(normalizeImport({ sections: read.sections, sourceTier: 1 }));
    expect(result.sections[0].questions[0].question).toBe('If a&lt;b and b&lt;c, is a&lt;c?');
  });

  it('reads an empty document as nothing', () => {
    expect(readStructuredHtml('')).toEqual({ accepted: false, sections: [], sourceTier: 1 });
  });

  it('never runs what the document carries', () => {
    const win = window as unknown as { ranFromDocument?: boolean };
    readStructuredHtml(
      '<script>window.ranFromDocument = true</script><h1>Q</h1>' +
        '<p>Name it<img src="x" onerror="window.ranFromDocument = true"><svg onload="window.ranFromDocument = true"></svg></p>',
    );
    expect(win.ranFromDocument).toBeUndefined();
  });

  it('reads a long paper whole', () => {
    const html =
      '<h1>Long</h1>' +
      Array.from({ length: 2_000 }, (_, i) => `<p>Question ${i}?</p><p>(a) 1 (b) 2 (c) 3 (d) 4</p>`).join('');
    const questions = readStructuredHtml(html).sections[0].questions;
    expect(questions).toHaveLength(2_000);
    expect(questions[1_999]).toMatchObject({ question: 'Question 1999?', options: ['1', '2', '3', '4'] });
  });
});

describe('readQuestionBlock', () => {
  const block = (html: string) => {
    const holder = document.createElement('div');
    holder.innerHTML = html;
    return readQuestionBlock(holder.firstElementChild!);
  };

  it.each([
    ['a list inside the item', '<li>Pick<br>one<ul><li> a </li><li>b</li></ul></li>', 'Pick one', ['a', 'b']],
    ['option lines dropped beside a list', '<li>Pick<br>A. x<ol><li>y</li></ol></li>', 'Pick', ['y']],
    ['at most five list options', `<li>Pick<ol>${'<li>o</li>'.repeat(7)}</ol></li>`, 'Pick', Array(5).fill('o')],
    ['one option line only', '<p>Pick<br>B) x</p>', 'Pick B) x', []],
    ['inline options', '<p>Pick: a) 12 b) 14</p>', 'Pick:', ['12', '14']],
    [
      'lower-case option lines',
      '<p>Pick<br>a) one<br>b) two<br>c. three<br>d. four</p>',
      'Pick',
      ['one', 'two', 'three', 'four'],
    ],
    ['runs of blanks', '<p>  Pick\u00a0\u00a0 the   one </p>', 'Pick the one', []],
  ])('reads %s', (_, html, question, options) => {
    expect(block(html)).toEqual({ question, options });
  });
});

describe('the paper patterns', () => {
  it.each<[string, RegExp, string[], string[]]>([
    [
      'heading-block lines',
      HEADER_FIELD_LINE,
      ['SUBJECT: Biology', 'examination :x', 'Exam: 1', 'time:'],
      ['Subjects: x', 'Timer: x', 'The SUBJECT: x'],
    ],
    [
      'section kinds',
      SECTION_KIND_HEADING,
      ['Objectives', 'OBJ', 'essay questions.', 'Short-Answer Test:', 'Theory Part', 'multiple choice'],
      ['Objective questions here', 'Essays', 'Theory (Part 2)', 'theory  questions'],
    ],
    [
      'elective instructions',
      ELECTIVE_INSTRUCTION,
      [
        'Answer any 2 questions',
        'answer  3 questions',
        'Answer 1 question only',
        'Answer 2 of the following',
        'Please answer any 4',
      ],
      ['Answer any two questions', 'Answer all questions', 'Answer 2 in ink', 'answered any 2'],
    ],
    ['option starts', OPTION_START, ['(a) x', 'b.x', 'C)', 'e.) x'], ['f) x', '1. x', 'ab) x']],
    ['page noise', NOISE_LINE, ['- 2 -', '12', '......', '(3)', '– 4 –'], ['Page 2', '- a -']],
    ['sub-part markers', SUBPART_MARKER, ['(i) x', 'xii) x', '(h. x', 'iv.x'], ['(j) x', 'xiii) x', 'i x']],
  ])('%s', (_, pattern, matching, others) => {
    expect(matching.filter((text) => !pattern.test(text))).toEqual([]);
    expect(others.filter((text) => pattern.test(text))).toEqual([]);
  });
});
