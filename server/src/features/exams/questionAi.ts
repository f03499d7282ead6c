/**
 * The stand-in for the question AI: `generateQuestion` writes sections of questions and
 * `enhanceQuestion` suggests improvements to one question. Both follow fixed rules, so tests can
 * predict every answer, and neither writes anything. In test mode two switches make the writer
 * answer nothing, or only essays, whatever was asked.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';

export const questionAiTypeDefs = `
input TopicDetailInput { topic: String, objective: String }
input GenerateQuestionInput {
  subject: String
  classLevel: String
  questionType: String!
  paper: String
  topics: [String]
  structureTopics: [String]
  compositionTopics: [String]
  speechworkTopics: [String]
  literatureTopics: [String]
  comprehensionTopic: String
  summaryTopic: String
  noOfQuestions: Int
  noOfMCQs: Int
  noOfEssayQuestions: Int
  noOfAntonymQs: Int
  noOfSynonymQs: Int
  noOfFillGapQs: Int
  noOfInterpretationQs: Int
  noOfSentenceCompletionQs: Int
  clozeTestLength: Int
  summarySentenceCount: Int
  noOfVowelQs: Int
  noOfConsonantQs: Int
  noOfRhymeQs: Int
  noOfStressQs: Int
  noOfStressPatternQs: Int
  noOfEmphaticStressQs: Int
  noOfPhoneticSymbolQs: Int
  includeComprehension: Boolean
  includeSummary: Boolean
  includeLiterature: Boolean
  includeSpeechWork: Boolean
  topicDetails: [TopicDetailInput]
  forSection: Boolean
}
type GeneratedQuestion {
  answer: String
  difficulty: String
  explanation: String
  id: ID
  image: String
  options: [String]
  points: Float
  question: String
  questionType: String
  rubric: JSON
  section: ID
  topic: String
  video: String
}
type GeneratedSection {
  id: ID
  instructions: String
  name: String
  passage: String
  type: String
  questions: [GeneratedQuestion]
}
type GeneratedQuestionSet { sections: [GeneratedSection] }
input EnhanceQuestionInput {
  question: String
  questionType: String
  options: [String]
  answer: String
  topic: String
  difficulty: String
  mode: String!
}
type QuestionSuggestion {
  question: String
  topic: String
  difficulty: String
  rubric: JSON
  answer: String
  explanation: String
}
extend type Mutation {
  generateQuestion(input: GenerateQuestionInput!): GeneratedQuestionSet
  enhanceQuestion(input: EnhanceQuestionInput!): QuestionSuggestion
}
`;

type Input = Record<string, unknown>;
type Kind = 'MCQ' | 'TRUE_FALSE' | 'SHORT_ANSWER' | 'ESSAY';

const MAX_PER_KIND = 50;
const DIFFICULTIES = ['EASY', 'MEDIUM', 'HARD'];
const LETTERS = ['A', 'B', 'C', 'D'];

export const GENERATED_RUBRIC = {
  excellent: { criteria: '<p>Answers fully with accurate, well-organised points and examples.</p>', points: 10 },
  good: { criteria: '<p>Answers with mostly accurate points; some lack development.</p>', points: 7 },
  fair: { criteria: '<p>Few relevant points, loosely organised.</p>', points: 4 },
  poor: { criteria: '<p>Little that answers the question.</p>', points: 1 },
};

const words = (value: unknown) => (typeof value === 'string' ? value : '');
const stripped = (html: string) =>
  html
    .replace(/<[^>]*>/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
const escape = (text: string) => text.replace(/[<>&"]/g, (c) => `&#${c.charCodeAt(0)};`);

/** A count the caller gave: 0 when none, refused when not a whole number from 0 to 50. */
function countOf(input: Input, field: string): number {
  const value = input[field];
  if (value === null || value === undefined) return 0;
  if (!Number.isInteger(value) || (value as number) < 0 || (value as number) > MAX_PER_KIND) {
    throw badInput(`${field} must be a whole number from 0 to ${MAX_PER_KIND}.`);
  }
  return value as number;
}

const listOf = (value: unknown): string[] =>
  (Array.isArray(value) ? value : [])
    .flatMap((entry) => words(entry).split(','))
    .map((t) => t.trim())
    .filter(Boolean);

/** The topics asked for, in order and each once; "General" when none were given. */
function topicsOf(input: Input): { topics: string[]; objectives: Map<string, string> } {
  const objectives = new Map<string, string>();
  const detailed: string[] = [];
  for (const detail of Array.isArray(input.topicDetails) ? input.topicDetails : []) {
    const topic = words((detail as Input | null)?.topic).trim();
    const objective = words((detail as Input | null)?.objective).trim();
    if (topic && objective) {
      objectives.set(topic.toLowerCase(), objective);
      detailed.push(topic);
    }
  }
  const all = [
    ...listOf(input.topics),
    ...listOf(input.structureTopics),
    ...listOf(input.compositionTopics),
    ...listOf(input.speechworkTopics),
    ...listOf(input.literatureTopics),
    ...detailed,
  ];
  const seen = new Set<string>();
  const topics = all.filter((t) => !seen.has(t.toLowerCase()) && seen.add(t.toLowerCase()));
  return { topics: topics.length ? topics : ['General'], objectives };
}

interface Writer {
  subject: string;
  classLevel: string;
  topics: string[];
  objectives: Map<string, string>;
  n: number;
}

/** One question of a kind: four distinct options with the key among them for MCQ, a rubric for essays. */
function question(kind: Kind, w: Writer, label: string) {
  const i = w.n++;
  const topic = w.topics[i % w.topics.length];
  const about = `${escape(label)} ${i + 1} on ${escape(topic)}`;
  const objective = w.objectives.get(topic.toLowerCase());
  const base = {
    id: `gen-q${i + 1}`,
    topic,
    difficulty: DIFFICULTIES[i % DIFFICULTIES.length],
    explanation: objective ? `<p>${escape(objective)}</p>` : `<p>This checks ${escape(topic)}.</p>`,
    image: '',
    video: '',
    rubric: null as unknown,
  };
  switch (kind) {
    case 'MCQ': {
      const options = LETTERS.map((letter) => `${escape(topic)}: choice ${letter} of item ${i + 1}`);
      return {
        ...base,
        questionType: 'MCQ',
        question: `<p>${about} (${escape(w.subject)}, ${escape(w.classLevel)}): choose the correct answer.</p>`,
        options,
        answer: options[i % options.length],
        points: 1,
      };
    }
    case 'TRUE_FALSE':
      return {
        ...base,
        questionType: 'TRUE_FALSE',
        question: `<p>${about}: true or false?</p>`,
        options: ['True', 'False'],
        answer: i % 2 === 0 ? 'True' : 'False',
        points: 1,
      };
    case 'SHORT_ANSWER':
      return {
        ...base,
        questionType: 'SHORT_ANSWER',
        question: `<p>${about}: answer in a few words.</p>`,
        options: [],
        answer: `<p>${escape(topic)}</p>`,
        points: 2,
      };
    case 'ESSAY':
      return {
        ...base,
        questionType: 'ESSAY',
        question: `<p>${about}: write a short essay.</p>`,
        options: [],
        answer: '',
        points: GENERATED_RUBRIC.excellent.points,
        rubric: GENERATED_RUBRIC,
      };
  }
}

function section(name: string, kind: Kind, count: number, w: Writer, label = 'Question', instructions = '') {
  const id = `gen-s${w.n + 1}`;
  return {
    id,
    name,
    type: kind,
    instructions: instructions ? `<p>${escape(instructions)}</p>` : '',
    passage: '',
    questions: Array.from({ length: count }, () => ({ ...question(kind, w, label), section: id })),
  };
}

const SINGLE_TYPES: Record<string, Kind> = {
  MCQ: 'MCQ',
  TRUE_FALSE: 'TRUE_FALSE',
  SHORT_ANSWER: 'SHORT_ANSWER',
  ESSAY: 'ESSAY',
};

/** The sections asked for, by type or English paper. */
export function generateSections(input: Input): Array<ReturnType<typeof section>> {
  const type = words(input.questionType).trim();
  const { topics, objectives } = topicsOf(input);
  const w: Writer = {
    subject: words(input.subject).trim() || 'the subject',
    classLevel: words(input.classLevel).trim() || 'the class',
    topics,
    objectives,
    n: 0,
  };
  const kind = SINGLE_TYPES[type.toUpperCase().replace(/[\s-]+/g, '_')];
  if (kind) return [section('', kind, countOf(input, 'noOfQuestions'), w)];
  const c = (field: string) => countOf(input, field);
  const named = (parts: Array<[string, Kind, number, string]>) =>
    parts.filter(([, , count]) => count > 0).map(([name, k, count, label]) => section(name, k, count, w, label));
  switch (type.toLowerCase()) {
    case 'mixed':
      return [section('Objective', 'MCQ', c('noOfMCQs'), w), section('Theory', 'ESSAY', c('noOfEssayQuestions'), w)];
    case 'paper 1':
      return named([
        ['Antonyms', 'MCQ', c('noOfAntonymQs'), 'Antonym'],
        ['Synonyms', 'MCQ', c('noOfSynonymQs'), 'Synonym'],
        ['Fill in the Gaps', 'MCQ', c('noOfFillGapQs'), 'Gap'],
        ['Interpretation', 'MCQ', c('noOfInterpretationQs'), 'Interpretation'],
        ['Sentence Completion', 'MCQ', c('noOfSentenceCompletionQs'), 'Sentence'],
        ['Cloze Test', 'MCQ', c('clozeTestLength'), 'Cloze item'],
        ['Literature', 'MCQ', input.includeLiterature === true ? 2 : 0, 'Literature question'],
      ]);
    case 'paper 2':
      return named([
        ['Composition', 'ESSAY', Math.max(1, c('noOfEssayQuestions')), 'Composition'],
        ['Comprehension', 'SHORT_ANSWER', input.includeComprehension === true ? 3 : 0, 'Comprehension question'],
        [
          'Summary',
          'SHORT_ANSWER',
          input.includeSummary === true ? Math.max(1, c('summarySentenceCount')) : 0,
          'Summary point',
        ],
      ]);
    case 'paper 3':
      return named([
        ['Vowels', 'MCQ', c('noOfVowelQs'), 'Vowel'],
        ['Consonants', 'MCQ', c('noOfConsonantQs'), 'Consonant'],
        ['Rhymes', 'MCQ', c('noOfRhymeQs'), 'Rhyme'],
        ['Stress', 'MCQ', c('noOfStressQs'), 'Stress'],
        ['Stress Patterns', 'MCQ', c('noOfStressPatternQs'), 'Stress pattern'],
        ['Emphatic Stress', 'MCQ', c('noOfEmphaticStressQs'), 'Emphatic stress'],
        ['Phonetic Symbols', 'MCQ', c('noOfPhoneticSymbolQs'), 'Symbol'],
      ]);
    default:
      throw badInput(`"${type.slice(0, 40)}" is not a question type the writer knows.`);
  }
}

function generateQuestion(_: unknown, { input }: { input: Input }, ctx: Context) {
  requireIdentity(ctx, ['admin', 'teacher']);
  const faults = ctx.services.testControls?.faults;
  const sections = generateSections(input);
  if (faults?.aiAnswersEmpty) return { sections: [] };
  if (faults?.aiAnswersEssaysOnly) {
    const count = sections.reduce((n, s) => n + s.questions.length, 0);
    const w: Writer = { subject: 'the subject', classLevel: 'the class', ...topicsOf(input), n: 0 };
    return { sections: [section('Theory', 'ESSAY', Math.max(1, count), w)] };
  }
  return { sections };
}

export const ENHANCE_MODES = ['CLEAN_TEXT', 'SUGGEST_RUBRIC', 'CLASSIFY', 'SUGGEST_ANSWER_EXPLANATION'] as const;

/** A suggestion for one question: only the fields the mode asks for are given, the rest null. */
export function enhance(input: Input) {
  const mode = words(input.mode);
  const none = { question: null, topic: null, difficulty: null, rubric: null, answer: null, explanation: null };
  const text = stripped(words(input.question));
  switch (mode) {
    case 'CLEAN_TEXT': {
      const clean = text ? text[0].toUpperCase() + text.slice(1) : '';
      return { ...none, question: `<p>${escape(/[.?!]$/.test(clean) ? clean : `${clean}?`)}</p>` };
    }
    case 'SUGGEST_RUBRIC':
      return { ...none, rubric: GENERATED_RUBRIC };
    case 'CLASSIFY': {
      const key = text
        .split(' ')
        .filter((w) => w.length > 3)
        .slice(0, 2)
        .join(' ');
      const difficulty = text.length < 60 ? 'EASY' : text.length < 160 ? 'MEDIUM' : 'HARD';
      return { ...none, topic: key ? `Topic: ${key}` : 'General', difficulty };
    }
    case 'SUGGEST_ANSWER_EXPLANATION': {
      const type = words(input.questionType).toUpperCase();
      const options = (Array.isArray(input.options) ? input.options : []).map(words).filter(Boolean);
      const answer =
        type === 'MCQ'
          ? (options.find((o) => o === input.answer) ?? options[0] ?? '')
          : type === 'TRUE_FALSE'
            ? 'True'
            : `<p>${escape(text.split(' ').slice(-2).join(' '))}</p>`;
      return { ...none, answer, explanation: `<p>The answer follows from the question: ${escape(text)}</p>` };
    }
    default:
      throw badInput(`"${mode.slice(0, 40)}" is not an enhancement mode.`);
  }
}

function enhanceQuestion(_: unknown, { input }: { input: Input }, ctx: Context) {
  requireIdentity(ctx, ['admin', 'teacher']);
  return enhance(input);
}

export const questionAiResolvers = { generateQuestion, enhanceQuestion };
