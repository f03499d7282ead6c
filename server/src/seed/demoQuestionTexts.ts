/**
 * The demo question bank's questions: Mathematics and English Language questions for JSS 1 and
 * JSS 2, grouped as the papers of `demoQuestions.ts` use them. Plain data; one pending paper's
 * answer is deliberately not among its options, for the paper checks to refuse.
 */
export interface DemoQuestion {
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

export const MATHS_JSS1: DemoQuestion[] = [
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

export const MATHS_JSS2: DemoQuestion[] = [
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

export const MATHS_JSS1_PAPER2: DemoQuestion[] = [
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

export const ENGLISH_JSS1: DemoQuestion[] = [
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

export const ENGLISH_JSS1_PAPER2: DemoQuestion[] = [
  {
    type: 'ESSAY',
    question: '<p>Write a letter to a friend describing your first week in secondary school.</p>',
    answer: '',
    points: 10,
    topic: 'Letter writing',
    rubric: ESSAY_RUBRIC,
  },
];

export const ENGLISH_JSS2: DemoQuestion[] = [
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

export const ENGLISH_JSS2_SUBMITTED: DemoQuestion[] = [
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

export const ENGLISH_JSS1_ORAL: DemoQuestion[] = [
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
