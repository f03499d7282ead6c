/**
 * The demo school's question bank: Mathematics and English Language papers for JSS 1 and JSS 2 in
 * every status, so each screen of the bank has something to show. One pending paper has an answer
 * that is not among its options (the paper checks refuse its approval without a reason); the
 * approved JSS 1 Mathematics paper was sat by JSS 1 A, whose grade records it carries; the first
 * demo teacher is still drafting a paper; the second has submitted an objective oral paper and a
 * mixed paper whose essay carries a rubric.
 */
type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoQuestionPlace {
  examId: string;
  termId: string;
  /** The exam's paper (exam type) of each subject, by subject name. */
  examTypeOf: (subject: string) => string;
  subjectIdOf: (subject: string) => string;
  /** The two demo teacher accounts: Mathematics and English Language. */
  mathsTeacherId: string;
  englishTeacherId: string;
  /** The students of JSS 1 A, who sat the approved Mathematics paper. */
  jss1aStudentIds: readonly string[];
}

interface DemoQuestion {
  type: 'MCQ' | 'TRUE_FALSE' | 'SHORT_ANSWER' | 'ESSAY';
  question: string;
  options?: string[];
  answer: string;
  points?: number;
  topic?: string;
  rubric?: Record<string, { criteria: string; points: number }>;
}

const ESSAY_RUBRIC = {
  excellent: {
    criteria: '<p>Clear opening, three well-developed points, a fitting close; few errors.</p>',
    points: 10,
  },
  good: { criteria: '<p>Clear points with some development; occasional errors.</p>', points: 7 },
  fair: { criteria: '<p>Points listed rather than developed; frequent errors.</p>', points: 4 },
  poor: { criteria: '<p>Off the topic or too short to judge.</p>', points: 1 },
};

const MATHS_JSS1: DemoQuestion[] = [
  {
    type: 'MCQ',
    question: '<p>What is 7 × 8?</p>',
    options: ['54', '56', '64', '48'],
    answer: '56',
    topic: 'Multiplication',
  },
  {
    type: 'MCQ',
    question: '<p>Which of these is a prime number?</p>',
    options: ['21', '27', '29', '33'],
    answer: '29',
    topic: 'Prime numbers',
  },
  {
    type: 'MCQ',
    question: '<p>Simplify 3/4 + 1/8.</p>',
    options: ['7/8', '4/12', '1', '5/8'],
    answer: '7/8',
    topic: 'Fractions',
  },
  {
    type: 'MCQ',
    question: '<p>What is the LCM of 4 and 6?</p>',
    options: ['2', '10', '12', '24'],
    answer: '12',
    topic: 'LCM and HCF',
  },
  {
    type: 'TRUE_FALSE',
    question: '<p>A triangle can have two right angles.</p>',
    options: ['True', 'False'],
    answer: 'False',
    topic: 'Angles',
  },
  {
    type: 'SHORT_ANSWER',
    question: '<p>Round 3.476 to two decimal places.</p>',
    answer: '<p>3.48</p>',
    points: 2,
    topic: 'Approximation',
  },
];

const MATHS_JSS2: DemoQuestion[] = [
  // The key was typed as the working, not as the option: the paper checks catch it.
  {
    type: 'MCQ',
    question: '<p>Solve for x: 2x + 3 = 11.</p>',
    options: ['3', '4', '5', '7'],
    answer: 'x = 4',
    topic: 'Linear equations',
  },
  {
    type: 'MCQ',
    question: '<p>Expand 3(a + 2b).</p>',
    options: ['3a + 2b', '3a + 6b', 'a + 6b', '6ab'],
    answer: '3a + 6b',
    topic: 'Algebraic expressions',
  },
  { type: 'MCQ', question: '<p>What is 15% of 80?</p>', options: ['8', '10', '12', '15'], answer: '12' },
  {
    type: 'TRUE_FALSE',
    question: '<p>The angles of a quadrilateral add up to 360°.</p>',
    options: ['True', 'False'],
    answer: 'True',
    topic: 'Angles',
  },
  {
    type: 'SHORT_ANSWER',
    question: '<p>Find the mean of 4, 7, 9 and 12.</p>',
    answer: '<p>8</p>',
    points: 2,
    topic: 'Statistics',
  },
];

const MATHS_JSS1_PAPER2: DemoQuestion[] = [
  {
    type: 'SHORT_ANSWER',
    question: '<p>Write 0.375 as a fraction in its lowest terms.</p>',
    answer: '<p>3/8</p>',
    points: 2,
    topic: 'Fractions',
  },
  {
    type: 'SHORT_ANSWER',
    question: '<p>A rectangle is 9 cm long and 4 cm wide. Find its area.</p>',
    answer: '<p>36 cm²</p>',
    points: 2,
    topic: 'Mensuration',
  },
];

const ENGLISH_JSS1: DemoQuestion[] = [
  {
    type: 'MCQ',
    question: '<p>Choose the noun in the sentence: “The girl sang sweetly.”</p>',
    options: ['The', 'girl', 'sang', 'sweetly'],
    answer: 'girl',
    topic: 'Parts of speech',
  },
  {
    type: 'MCQ',
    question: '<p>Choose the word opposite in meaning to <em>generous</em>.</p>',
    options: ['kind', 'mean', 'rich', 'happy'],
    answer: 'mean',
    topic: 'Antonyms',
  },
  {
    type: 'MCQ',
    question: '<p>Which sentence is correctly punctuated?</p>',
    options: ['Where are you going.', 'where are you going?', 'Where are you going?', 'Where, are you going?'],
    answer: 'Where are you going?',
    topic: 'Punctuation',
  },
  {
    type: 'TRUE_FALSE',
    question: '<p>“Quickly” is an adverb.</p>',
    options: ['True', 'False'],
    answer: 'True',
    topic: 'Parts of speech',
  },
];

const ENGLISH_JSS1_PAPER2: DemoQuestion[] = [
  {
    type: 'ESSAY',
    question: '<p>Write a letter to a friend describing your first week in secondary school.</p>',
    answer: '',
    points: 10,
    topic: 'Letter writing',
    rubric: ESSAY_RUBRIC,
  },
];

const ENGLISH_JSS2: DemoQuestion[] = [
  {
    type: 'MCQ',
    question: '<p>Choose the correct form: “She ___ to school every day.”</p>',
    options: ['go', 'goes', 'going', 'gone'],
    answer: 'goes',
    topic: 'Concord',
  },
  {
    type: 'MCQ',
    question: '<p>Choose the word nearest in meaning to <em>vast</em>.</p>',
    options: ['tiny', 'huge', 'quiet', 'empty'],
    answer: 'huge',
    topic: 'Synonyms',
  },
  {
    type: 'SHORT_ANSWER',
    question: '<p>Give the past tense of “write”.</p>',
    answer: '<p>wrote</p>',
    points: 1,
    topic: 'Tenses',
  },
];

const ENGLISH_JSS2_SUBMITTED: DemoQuestion[] = [
  {
    type: 'MCQ',
    question: '<p>Which of these is a compound sentence?</p>',
    options: ['I ran.', 'I ran and she walked.', 'Running fast.', 'Because I ran.'],
    answer: 'I ran and she walked.',
    topic: 'Sentence types',
  },
  {
    type: 'ESSAY',
    question: '<p>Write a short story that ends with: “…and that was the last time I trusted a map.”</p>',
    answer: '',
    points: 10,
    topic: 'Narrative writing',
    rubric: ESSAY_RUBRIC,
  },
];

const ENGLISH_JSS1_ORAL: DemoQuestion[] = [
  {
    type: 'MCQ',
    question: '<p>Choose the word that has the same vowel sound as <em>seat</em>.</p>',
    options: ['sit', 'key', 'set', 'sat'],
    answer: 'key',
    topic: 'Vowels',
  },
  {
    type: 'MCQ',
    question: '<p>Choose the word that rhymes with <em>night</em>.</p>',
    options: ['neat', 'kite', 'knit', 'note'],
    answer: 'kite',
    topic: 'Rhymes',
  },
  {
    type: 'MCQ',
    question: '<p>Which syllable is stressed in <em>teacher</em>?</p>',
    options: ['the first', 'the second', 'both', 'neither'],
    answer: 'the first',
    topic: 'Stress',
  },
  {
    type: 'MCQ',
    question: '<p>Choose the word whose first sound is different: <em>ship, sure, chip, shoe</em>.</p>',
    options: ['ship', 'sure', 'chip', 'shoe'],
    answer: 'chip',
    topic: 'Consonants',
  },
];

/** Ids in the editor's forms (S…a… and Q…a…), fixed so the demo is the same at every seeding. */
const sectionId = (set: number, n: number) => `S${100 + set * 7}a${n + 1}`;
const questionId = (set: number, n: number) => `Q${200 + set * 13}a${n + 1}`;

function sectionsOf(
  set: number,
  groups: Array<{ name: string; type: string; instructions: string; questions: DemoQuestion[] }>,
) {
  return groups.map((group, g) => ({
    id: sectionId(set, g),
    name: group.name,
    type: group.type,
    instructions: `<p>${group.instructions}</p>`,
    passage: '',
    passageImage: null,
    electiveAnswerCount: 0,
    questions: group.questions.map((q, n) => ({
      id: questionId(set, g * 20 + n),
      section: sectionId(set, g),
      questionType: q.type,
      question: q.question,
      options: q.options ?? ['', '', '', ''],
      answer: q.answer,
      points: q.points ?? 1,
      compulsory: true,
      topic: q.topic ?? '',
      difficulty: 'EASY',
      explanation: '',
      rubric: q.rubric ?? null,
      image: null,
      video: '',
      hasOpenFlag: false,
      flags: [] as Array<{ id: string; context: string; comment: string; flaggedAt: string; resolved: boolean }>,
    })),
  }));
}

/** Students' flags on the approved paper: two still open on its first question, one resolved on its second. */
function withStudentFlags(sections: ReturnType<typeof sectionsOf>) {
  const flag = (n: number, context: string, comment: string, resolved: boolean) => ({
    id: `F300a${n}`,
    context,
    comment,
    flaggedAt: `2026-01-1${n}T10:15:00.000Z`,
    resolved,
  });
  const [first, second] = sections[0].questions;
  first.flags = [
    flag(1, 'First Term Examination · question 1', 'Two of the options look correct to me.', false),
    flag(2, 'First Term Examination · question 1', 'We were taught 7 × 8 as 54 in class; please check the key.', false),
  ];
  first.hasOpenFlag = true;
  second.flags = [flag(3, 'First Term Examination · question 2', 'The question was cut off on my screen.', true)];
  return sections;
}

const totalsOf = (sections: ReturnType<typeof sectionsOf>) => ({
  totalPoints: sections.flatMap((s) => s.questions).reduce((sum, q) => sum + q.points, 0),
  totalQuestions: sections.flatMap((s) => s.questions).length,
});

/** Seeds the question sets and the grade records of the approved paper. */
export function seedDemoQuestions(put: Put, place: DemoQuestionPlace): { approvedSetId: string; blockedSetId: string } {
  const sets: Array<{
    subject: string;
    classNum: number;
    paper: string;
    status: string;
    teacherId: string | null;
    groups: Parameters<typeof sectionsOf>[1];
    comments?: Array<{ comment: string; date: string }>;
  }> = [
    {
      subject: 'Mathematics',
      classNum: 0,
      paper: 'paper 1',
      status: 'APPROVED',
      teacherId: place.mathsTeacherId,
      groups: [
        {
          name: 'Objective',
          type: 'ANY',
          instructions: 'Choose the correct answer.',
          questions: MATHS_JSS1.slice(0, 5),
        },
        {
          name: 'Short answers',
          type: 'SHORT_ANSWER',
          instructions: 'Show your working.',
          questions: MATHS_JSS1.slice(5),
        },
      ],
    },
    {
      subject: 'Mathematics',
      classNum: 1,
      paper: 'paper 1',
      status: 'PENDING',
      teacherId: place.mathsTeacherId,
      groups: [
        {
          name: 'Objective',
          type: 'ANY',
          instructions: 'Choose the correct answer.',
          questions: MATHS_JSS2.slice(0, 4),
        },
        {
          name: 'Short answers',
          type: 'SHORT_ANSWER',
          instructions: 'Show your working.',
          questions: MATHS_JSS2.slice(4),
        },
      ],
    },
    {
      subject: 'English Language',
      classNum: 0,
      paper: 'paper 1',
      status: 'PENDING',
      teacherId: null,
      groups: [{ name: 'Grammar', type: 'ANY', instructions: 'Answer every question.', questions: ENGLISH_JSS1 }],
    },
    {
      subject: 'English Language',
      classNum: 1,
      paper: 'paper 1',
      status: 'DISAPPROVED',
      teacherId: place.englishTeacherId,
      groups: [{ name: 'Grammar', type: 'ANY', instructions: 'Answer every question.', questions: ENGLISH_JSS2 }],
      comments: [
        {
          comment: 'Question 3 needs more than one accepted spelling. Please add a rubric and resubmit.',
          date: '2026-01-12T09:30:00.000Z',
        },
      ],
    },
    {
      subject: 'Mathematics',
      classNum: 0,
      paper: 'paper 2',
      status: 'DRAFT',
      teacherId: place.mathsTeacherId,
      groups: [
        { name: 'Theory', type: 'SHORT_ANSWER', instructions: 'Answer both questions.', questions: MATHS_JSS1_PAPER2 },
      ],
    },
    {
      subject: 'English Language',
      classNum: 1,
      paper: 'paper 2',
      status: 'SUBMITTED',
      teacherId: place.englishTeacherId,
      groups: [
        {
          name: 'Structure',
          type: 'MCQ',
          instructions: 'Choose the correct answer.',
          questions: ENGLISH_JSS2_SUBMITTED.slice(0, 1),
        },
        {
          name: 'Composition',
          type: 'ESSAY',
          instructions: 'Write about one page.',
          questions: ENGLISH_JSS2_SUBMITTED.slice(1),
        },
      ],
    },
    {
      subject: 'English Language',
      classNum: 0,
      paper: 'paper 2',
      status: 'SUBMITTED',
      teacherId: place.englishTeacherId,
      groups: [
        { name: 'Composition', type: 'ESSAY', instructions: 'Write about one page.', questions: ENGLISH_JSS1_PAPER2 },
      ],
    },
    {
      subject: 'English Language',
      classNum: 0,
      paper: 'paper 3',
      status: 'SUBMITTED',
      teacherId: place.englishTeacherId,
      groups: [
        { name: 'Test of Oral', type: 'MCQ', instructions: 'Choose the correct answer.', questions: ENGLISH_JSS1_ORAL },
      ],
    },
  ];

  const ids = sets.map((set, i) => {
    const sections = i === 0 ? withStudentFlags(sectionsOf(i, set.groups)) : sectionsOf(i, set.groups);
    const approved = set.status === 'APPROVED';
    return put('questions', {
      examId: place.examId,
      examTypeId: place.examTypeOf(set.subject),
      subjectId: place.subjectIdOf(set.subject),
      teacherId: set.teacherId,
      classNum: set.classNum,
      paper: set.paper,
      status: set.status,
      instructions: 'Answer all questions.\nWrite your name and admission number on every sheet.',
      sections,
      ...totalsOf(sections),
      comments: set.comments ?? [],
      stats: null,
      noOfGrades: approved ? place.jss1aStudentIds.length : 0,
      hasOpenFlags: sections.some((section) => section.questions.some((q) => q.hasOpenFlag)) ? 1 : 0,
    });
  });

  // JSS 1 A sat the approved paper: each student's script, marked question by question.
  const approvedId = ids[0];
  const paper = sectionsOf(0, sets[0].groups);
  const questions = paper.flatMap((s) => s.questions);
  const total = totalsOf(paper).totalPoints;
  place.jss1aStudentIds.forEach((studentId, s) => {
    const answers = questions.map((q, n) => {
      const right = (s * 37 + n * 11) % 100 < 35 + s * 3;
      const wrongChoice = q.options.find((o, k) => o && o !== q.answer && k === (s + n) % q.options.length);
      const answer = right ? q.answer : q.questionType === 'TRUE_FALSE' ? 'True' : (wrongChoice ?? q.options[0]);
      const shortAnswer = q.questionType === 'SHORT_ANSWER';
      return {
        id: q.id,
        sectionId: q.section,
        subjectId: place.subjectIdOf('Mathematics'),
        answer: shortAnswer ? (right ? '3.48' : '3.47') : answer,
        score: right ? q.points : 0,
        feedback: '',
      };
    });
    const score = answers.reduce((sum, a) => sum + a.score, 0);
    put('grade_records', {
      studentId,
      subjectId: place.subjectIdOf('Mathematics'),
      questionId: approvedId,
      termId: place.termId,
      type: 'EXAM',
      attempts: 1,
      percentage: Math.round((score / total) * 10_000) / 100,
      totalPoints: total,
      totalQuestions: questions.length,
      aiUsed: false,
      reviewStatus: 'APPROVED',
      submittedAnswers: answers,
      aiAnswers: [],
    });
  });
  return { approvedSetId: approvedId, blockedSetId: ids[1] };
}
