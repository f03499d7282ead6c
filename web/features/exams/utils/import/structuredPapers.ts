/**
 * Question papers as a Word document's HTML gives them, with the sections a reading must find.
 * The reader's tests run them under jsdom, and the browser tests run them again in Chromium, so
 * that the HTML parser users get reads the papers the same way.
 */
import type { StructuredRead } from './structuredReader';

export interface QuestionSummary {
  type: string;
  question: string;
  options: string[];
  answer: string;
  points: number | null;
}

export interface SectionSummary {
  name: string;
  electiveAnswerCount: number;
  instructions: string;
  questions: QuestionSummary[];
}

export interface ReadSummary {
  accepted: boolean;
  sections: SectionSummary[];
}

export interface StructuredPaper {
  name: string;
  html: string;
  expected: ReadSummary;
}

/** What a paper's reading shows a person: everything but the drawn ids. */
export function summariseRead(read: StructuredRead): ReadSummary {
  return {
    accepted: read.accepted,
    sections: read.sections.map((section) => ({
      name: section.name,
      electiveAnswerCount: section.electiveAnswerCount,
      instructions: section.instructions,
      questions: section.questions.map((q) => ({
        type: q.questionType,
        question: q.question,
        options: q.options,
        answer: q.answer,
        points: q.points,
      })),
    })),
  };
}

const mcq = (question: string, options: string[], answer = ''): QuestionSummary => ({
  type: 'MCQ',
  question,
  options,
  answer,
  points: 1,
});
const essay = (question: string): QuestionSummary => ({ type: 'ESSAY', question, options: [], answer: '', points: 5 });
const short = (question: string, answer = ''): QuestionSummary => ({
  type: 'SHORT_ANSWER',
  question,
  options: [],
  answer,
  points: 1,
});
const section = (name: string, questions: QuestionSummary[], extra: Partial<SectionSummary> = {}): SectionSummary => ({
  name,
  electiveAnswerCount: 0,
  instructions: '',
  questions,
  ...extra,
});
const p = (...texts: string[]) => texts.map((t) => `<p>${t}</p>`).join('');
const numbered = (...items: string[]) => `<ol>${items.map((i) => `<li>${i}</li>`).join('')}</ol>`;
const CELL_OPTIONS = ['cell', 'tissue', 'organ', 'system'];
const FOUR_TO_SEVEN = ['4', '5', '6', '7'];

export const STRUCTURED_PAPERS: readonly StructuredPaper[] = [
  {
    name: 'a Biology paper with objectives on lettered paragraphs and an elective theory part',
    html:
      p('SUBJECT: Biology', 'Objectives') +
      numbered('The smallest unit of life is the') +
      p('a. cell', 'b. tissue', 'c. organ', 'd. system') +
      numbered('Blood is a kind of') +
      p('a. cell', 'b. tissue', 'c. organ', 'd. system') +
      p('Theory', 'Answer any 2 questions') +
      numbered('Describe osmosis.', 'Explain diffusion.', 'Name the parts of a cell.'),
    expected: {
      accepted: true,
      sections: [
        section('Objectives', [
          mcq('The smallest unit of life is the', CELL_OPTIONS),
          mcq('Blood is a kind of', CELL_OPTIONS),
        ]),
        section(
          'Theory',
          [essay('Describe osmosis.'), essay('Explain diffusion.'), essay('Name the parts of a cell.')],
          { electiveAnswerCount: 2, instructions: 'Answer any 2 questions' },
        ),
      ],
    },
  },
  {
    name: 'a count in words, which is no elective instruction but a question',
    html: '<h2>Theory</h2>' + p('Answer any two questions') + numbered('Describe osmosis.'),
    expected: {
      accepted: true,
      sections: [section('Theory', [essay('Answer any two questions'), essay('Describe osmosis.')])],
    },
  },
  {
    name: 'an option paragraph, and a second one that becomes a question of its own',
    html: '<h1>Maths</h1>' + p('What is 2 + 2?', '(a) 4 (b) 5 (c) 6 (d) 7', '(a) 4 (b) 5 (c) 6 (d) 7'),
    expected: {
      accepted: true,
      sections: [section('Maths', [mcq('What is 2 + 2?', FOUR_TO_SEVEN), mcq('', FOUR_TO_SEVEN)])],
    },
  },
  {
    name: 'options on separate paragraphs up to (e), and (f) taken as a sub-part',
    html: '<h1>Maths</h1>' + p('What is 2 + 2?', '(a) 4', '(b) 5', '(c) 6', '(d) 7', '(e) 8', '(f) 9'),
    expected: {
      accepted: true,
      sections: [section('Maths', [mcq('What is 2 + 2? (f) 9', ['4', '5', '6', '7', '8'])])],
    },
  },
  {
    name: 'a glued option letter in an option paragraph',
    html: '<h1>Maths</h1>' + p('What is 8 + 8?', '(a) 12 (b) 14 (c) 16d) 18', '<b>Answer:</b> c'),
    expected: { accepted: true, sections: [section('Maths', [mcq('What is 8 + 8?', ['12', '14', '16', '18'], '16')])] },
  },
  {
    name: 'roman sub-parts of a theory question',
    html: '<h2>Theory</h2>' + numbered('The heart') + p('(i) name two parts', '(ii) explain'),
    expected: {
      accepted: true,
      sections: [section('Theory', [essay('The heart (i) name two parts (ii) explain')])],
    },
  },
  {
    name: 'an elective instruction after questions, which starts the next part',
    html:
      '<h2>Theory</h2>' +
      numbered('Describe osmosis.') +
      p('Answer any 3 questions') +
      numbered('Explain diffusion.') +
      p('Answer 1000 of the following') +
      numbered('Define a cell.'),
    expected: {
      accepted: true,
      sections: [
        section('Theory', [essay('Describe osmosis.')]),
        section('Theory (Part 2)', [essay('Explain diffusion.')], {
          electiveAnswerCount: 3,
          instructions: 'Answer any 3 questions',
        }),
        section('Theory (Part 3)', [essay('Define a cell.')], {
          electiveAnswerCount: 1000,
          instructions: 'Answer 1000 of the following',
        }),
      ],
    },
  },
  {
    name: 'a page number between two questions',
    html: '<h1>Chemistry</h1>' + p('Name a noble gas.', '- 2 -', 'Name a metal.'),
    expected: {
      accepted: true,
      sections: [section('Chemistry', [short('Name a noble gas.'), short('Name a metal.')])],
    },
  },
  {
    name: 'a preamble whose school name and greeting are skipped but whose instructions stay',
    html:
      p('Federal Government College', 'INSTRUCTIONS: Answer all', 'Good luck', 'TIME: 2 hours') +
      '<h1>Objectives</h1>' +
      p('Name a gas.'),
    expected: {
      accepted: true,
      sections: [
        section('', [], { instructions: 'INSTRUCTIONS: Answer all' }),
        section('Objectives', [short('Name a gas.')]),
      ],
    },
  },
  {
    name: 'a bold answer label after a numbered question with its options in a nested list',
    html:
      numbered('Which is a noun?<ol type="a"><li>run</li><li>table</li><li>quick</li><li>slowly</li></ol>') +
      p('<strong>Answer:</strong> B'),
    expected: {
      accepted: true,
      sections: [section('', [mcq('Which is a noun?', ['run', 'table', 'quick', 'slowly'], 'table')])],
    },
  },
  {
    name: 'plain paragraphs after a heading',
    html: '<h1>General</h1>' + p('Name the capital of Ghana.', 'Name the largest ocean.'),
    expected: {
      accepted: true,
      sections: [section('General', [short('Name the capital of Ghana.'), short('Name the largest ocean.')])],
    },
  },
  {
    name: 'plain paragraphs with no heading, list or section title',
    html: p('Name the capital of Ghana.', 'Name the largest ocean.'),
    expected: { accepted: false, sections: [] },
  },
  {
    name: 'lettered lines within one paragraph, a missing letter left empty',
    html: '<h1>Quiz</h1><p>What is 2 + 2?<br>A. 3<br>B. 4<br>D) 6</p><p><b>Answer</b>: b</p>',
    expected: { accepted: true, sections: [section('Quiz', [mcq('What is 2 + 2?', ['3', '4', '', '6'], '4')])] },
  },
  {
    name: 'section titles of every kind, and heading-block lines dropped',
    html:
      p('CLASS : JSS 2', 'Multiple-Choice Questions:') +
      numbered('Pick one (a) red (b) blue (c) green (d) pink') +
      p('SECTION B', 'Name a colour.') +
      p('Part II: Essay') +
      numbered('Describe a rainbow.') +
      p('short answers.') +
      numbered('Name a shape.'),
    expected: {
      accepted: true,
      sections: [
        section('Multiple-Choice Questions:', [mcq('Pick one', ['red', 'blue', 'green', 'pink'])]),
        section('SECTION B', [short('Name a colour.')]),
        section('Part II: Essay', [essay('Describe a rainbow.')]),
        section('short answers.', [short('Name a shape.')]),
      ],
    },
  },
  {
    name: 'a lettered paragraph that carries a question and its own options',
    html: '<h1>Colours</h1>' + p('Name a colour.', 'a. Which is warm? (a) red (b) blue'),
    expected: {
      accepted: true,
      sections: [section('Colours', [short('Name a colour.'), mcq('Which is warm?', ['red', 'blue'])])],
    },
  },
  {
    name: 'tables, small headings and pictures, which hold no questions',
    html:
      '<h1>Quiz</h1><h3>Read carefully</h3><table><tr><td>Name a gas.</td></tr></table><div>Name a metal.</div>' +
      '<img src="data:," alt="">' +
      p('Name a river.'),
    expected: { accepted: true, sections: [section('Quiz', [short('Name a river.')])] },
  },
  {
    name: 'a script and event attributes, which are read as text and never run',
    html:
      '<script>document.title = "ran"</script><h1 onclick="document.title=\'ran\'">Quiz</h1>' +
      '<p>Name a gas.<img src="nowhere:x" onerror="document.title=\'ran\'"></p>' +
      '<p onmouseover="document.title=\'ran\'">Name a metal.</p>',
    expected: { accepted: true, sections: [section('Quiz', [short('Name a gas.'), short('Name a metal.')])] },
  },
  {
    name: 'unbalanced tags, which the parser closes',
    html: '<h1>Quiz</h1><p>Name a gas.</b></i><p><b>Name a metal.<p></span>Name a river.',
    expected: {
      accepted: true,
      sections: [section('Quiz', [short('Name a gas.'), short('Name a metal.'), short('Name a river.')])],
    },
  },
  {
    name: 'options in a list nested twenty deep',
    html: `<h1>Deep</h1><ol><li>Pick one${'<ol><li>x'.repeat(20)}${'</li></ol>'.repeat(20)}<ol><li>p</li><li>q</li></ol></li></ol>`,
    expected: {
      accepted: true,
      sections: [section('Deep', [mcq('Pick one', ['x'.repeat(20)])])],
    },
  },
];
