/**
 * The AI question form's rules, apart from the form: which question types it offers, the checks of
 * "Generate Questions", the English topic lists, the objectives picked from the scheme of work and
 * the request handed to the editor.
 */
import { titleCase } from '@/core/format/textCase';

export const GENERAL_TYPES = ['MIXED', 'MCQ', 'ESSAY', 'SHORT_ANSWER', 'TRUE_FALSE'] as const;
export const ENGLISH_PAPERS: ReadonlyArray<[string, string]> = [
  ['paper 1', 'Paper 1 (Objective)'],
  ['paper 2', 'Paper 2 (Essay)'],
  ['paper 3', 'Paper 3 (Test of Oral)'],
];

export const SCHEME_WEEK_DONE_LABELS: Readonly<Record<string, string>> = {
  MARKED: 'marked taught',
  LESSONS: 'lessons held',
  ASSIGNMENT: 'assignment done',
};

/** "Taught (lessons held, assignment done)". */
export const taughtBadge = (doneBy: readonly string[] | null | undefined) =>
  `Taught (${(doneBy ?? []).map((kind) => SCHEME_WEEK_DONE_LABELS[kind] ?? kind).join(', ')})`;

/** Whether the form asks for English-language papers: the whole set, for English Language. */
export const isEnglishMode = (subjectName: string | null | undefined, forSection: boolean) =>
  !forSection && (subjectName ?? '').trim().toLowerCase() === 'english language';

/** What a generation asks the server for. */
export interface GenerateQuestionInput {
  subject: string;
  classLevel: string;
  questionType: string;
  paper: string | null;
  topics: string[];
  structureTopics: string[];
  compositionTopics: string[];
  speechworkTopics: string[];
  literatureTopics: string[];
  comprehensionTopic: string;
  summaryTopic: string;
  noOfQuestions: number | null;
  noOfMCQs: number | null;
  noOfEssayQuestions: number | null;
  noOfAntonymQs: number | null;
  noOfSynonymQs: number | null;
  noOfFillGapQs: number | null;
  noOfInterpretationQs: number | null;
  noOfSentenceCompletionQs: number | null;
  clozeTestLength: number | null;
  summarySentenceCount: number | null;
  noOfVowelQs: number | null;
  noOfConsonantQs: number | null;
  noOfRhymeQs: number | null;
  noOfStressQs: number | null;
  noOfStressPatternQs: number | null;
  noOfEmphaticStressQs: number | null;
  noOfPhoneticSymbolQs: number | null;
  includeComprehension: boolean;
  includeSummary: boolean;
  includeLiterature: boolean;
  includeSpeechWork: boolean;
  topicDetails: Array<{ topic: string; objective: string }>;
  forSection: boolean;
}

export const PAPER1_COUNTS = [
  ['noOfAntonymQs', 'Number of Antonyms'],
  ['noOfSynonymQs', 'Number of Synonyms'],
  ['noOfFillGapQs', 'Number of Fill Gaps'],
  ['noOfInterpretationQs', 'Number of Interpretation Questions'],
  ['noOfSentenceCompletionQs', 'Number of Sentence Completions'],
  ['clozeTestLength', 'Number of Cloze Test'],
] as const;

export const PAPER3_COUNTS = [
  ['noOfVowelQs', 'Number of Vowel Questions'],
  ['noOfConsonantQs', 'No of Consonant Questions'],
  ['noOfRhymeQs', 'No of Rhyme Questions'],
  ['noOfStressQs', 'No of Stress Questions'],
  ['noOfStressPatternQs', 'No of Stress Pattern Questions'],
  ['noOfEmphaticStressQs', 'No of Emphatic Stress Questions'],
  ['noOfPhoneticSymbolQs', 'No of Phonetic Symbol Questions'],
] as const;

export type CountField =
  | (typeof PAPER1_COUNTS)[number][0]
  | (typeof PAPER3_COUNTS)[number][0]
  | 'noOfQuestions'
  | 'noOfMCQs'
  | 'noOfEssayQuestions'
  | 'summarySentenceCount';

/** The form's entries: counts as typed, English lists as one text each. */
export interface FlashFormState {
  subjectName: string;
  classLevel: string;
  questionType: string;
  counts: Partial<Record<CountField, string>>;
  topics: string[];
  structureTopics: string;
  compositionTopics: string;
  speechworkTopics: string;
  literatureTopics: string;
  comprehensionTopic: string;
  summaryTopic: string;
  includeComprehension: boolean;
  includeSummary: boolean;
  includeLiterature: boolean;
  includeSpeechWork: boolean;
  objectives: Record<string, string>;
  forSection: boolean;
}

export const emptyFlashForm = (): FlashFormState => ({
  subjectName: '',
  classLevel: '',
  questionType: '',
  counts: {},
  topics: [],
  structureTopics: '',
  compositionTopics: '',
  speechworkTopics: '',
  literatureTopics: '',
  comprehensionTopic: '',
  summaryTopic: '',
  includeComprehension: false,
  includeSummary: false,
  includeLiterature: false,
  includeSpeechWork: false,
  objectives: {},
  forSection: false,
});

/** A typed count: a whole number of at least 1, else nothing. */
export function countOf(value: string | undefined): number | null {
  if (value === undefined || value.trim() === '') return null;
  const n = Number(value);
  return Number.isInteger(n) && n >= 1 ? n : null;
}

/** The list's topics with the entry's added after them, each once: "tense, concord" + "concord, idioms". */
export function mergeTopicText(list: string, entry: string, replace = false): string {
  const split = (value: string) =>
    value
      .split(',')
      .map((t) => t.trim())
      .filter(Boolean);
  const out: string[] = [];
  for (const topic of [...(replace ? [] : split(list)), ...split(entry)]) if (!out.includes(topic)) out.push(topic);
  return out.join(', ');
}

const splitList = (value: string) =>
  value
    .split(',')
    .map((t) => t.trim())
    .filter(Boolean);

/** The first problem of the entries, as "Generate Questions" shows it; null when it may go. */
export function flashFormProblem(state: FlashFormState): string | null {
  if (!state.subjectName) return 'Select a subject';
  if (!state.classLevel) return 'Select a class level';
  if (!state.questionType) return 'Select question type';
  const c = (field: CountField) => countOf(state.counts[field]);
  const type = state.questionType;
  if (type === 'MIXED') {
    if (c('noOfMCQs') === null) return 'Enter number of MCQs';
    if (c('noOfEssayQuestions') === null) return 'Enter number of essay questions';
  } else if (type === 'paper 1') {
    if (PAPER1_COUNTS.some(([field]) => c(field) === null)) return 'Enter number of questions';
  } else if (type === 'paper 3') {
    if (PAPER3_COUNTS.some(([field]) => c(field) === null)) return 'Enter number of questions';
  } else if (type === 'paper 2') {
    if (c('noOfEssayQuestions') !== null && state.includeSummary && c('summarySentenceCount') === null) {
      return 'Enter number of questions';
    }
  } else if (c('noOfQuestions') === null) return 'Enter number of questions';
  if (type === 'paper 1') {
    if (!splitList(state.structureTopics).length && !splitList(state.literatureTopics).length) {
      return 'Enter at least one structure topic';
    }
  } else if (type === 'paper 2') {
    if (!splitList(state.compositionTopics).length) return 'Enter at least one composition topic';
  } else if (type === 'paper 3') {
    if (!splitList(state.speechworkTopics).length) return 'Enter at least one speech work topic';
  } else if (state.topics.filter((t) => t.trim()).length === 0) return 'Enter at least one topic';
  return null;
}

const listOf = (value: string) => {
  const joined = splitList(value).join(', ');
  return joined ? [joined] : [];
};

/** The request handed to the editor. */
export function generateInput(state: FlashFormState): GenerateQuestionInput {
  const english = state.questionType.startsWith('paper ');
  const c = (field: CountField) => countOf(state.counts[field]);
  const all = [
    ...state.topics,
    ...[state.structureTopics, state.compositionTopics, state.speechworkTopics, state.literatureTopics].flatMap(
      splitList,
    ),
  ];
  const topicDetails = [...new Set(all)]
    .filter((topic) => state.objectives[topic.trim().toLowerCase()])
    .map((topic) => ({ topic, objective: state.objectives[topic.trim().toLowerCase()] }));
  return {
    subject: state.subjectName,
    classLevel: titleCase(state.classLevel),
    questionType: state.questionType,
    paper: english ? state.questionType : null,
    topics: english ? [] : state.topics.map((t) => t.trim()).filter(Boolean),
    structureTopics: listOf(state.structureTopics),
    compositionTopics: listOf(state.compositionTopics),
    speechworkTopics: listOf(state.speechworkTopics),
    literatureTopics: listOf(state.literatureTopics),
    comprehensionTopic: state.comprehensionTopic.trim(),
    summaryTopic: state.summaryTopic.trim(),
    noOfQuestions: c('noOfQuestions'),
    noOfMCQs: c('noOfMCQs'),
    noOfEssayQuestions: c('noOfEssayQuestions'),
    noOfAntonymQs: c('noOfAntonymQs'),
    noOfSynonymQs: c('noOfSynonymQs'),
    noOfFillGapQs: c('noOfFillGapQs'),
    noOfInterpretationQs: c('noOfInterpretationQs'),
    noOfSentenceCompletionQs: c('noOfSentenceCompletionQs'),
    clozeTestLength: c('clozeTestLength'),
    summarySentenceCount: c('summarySentenceCount'),
    noOfVowelQs: c('noOfVowelQs'),
    noOfConsonantQs: c('noOfConsonantQs'),
    noOfRhymeQs: c('noOfRhymeQs'),
    noOfStressQs: c('noOfStressQs'),
    noOfStressPatternQs: c('noOfStressPatternQs'),
    noOfEmphaticStressQs: c('noOfEmphaticStressQs'),
    noOfPhoneticSymbolQs: c('noOfPhoneticSymbolQs'),
    includeComprehension: state.includeComprehension,
    includeSummary: state.includeSummary,
    includeLiterature: state.includeLiterature,
    includeSpeechWork: state.includeSpeechWork,
    topicDetails,
    forSection: state.forSection,
  };
}

const countText = (n: number | null | undefined) => (typeof n === 'number' ? String(n) : '');

/** The form's entries from an earlier request, so a failed generation can be sent again. */
export function flashFormFrom(input: GenerateQuestionInput): FlashFormState {
  const counts: FlashFormState['counts'] = {};
  for (const field of [
    'noOfQuestions',
    'noOfMCQs',
    'noOfEssayQuestions',
    'summarySentenceCount',
    ...PAPER1_COUNTS.map(([f]) => f),
    ...PAPER3_COUNTS.map(([f]) => f),
  ] as CountField[]) {
    counts[field] = countText(input[field]);
  }
  const objectives: Record<string, string> = {};
  for (const { topic, objective } of input.topicDetails ?? []) objectives[topic.trim().toLowerCase()] = objective;
  return {
    subjectName: input.subject,
    classLevel: input.classLevel,
    questionType: input.questionType,
    counts,
    topics: [...(input.topics ?? [])],
    structureTopics: (input.structureTopics ?? []).join(', '),
    compositionTopics: (input.compositionTopics ?? []).join(', '),
    speechworkTopics: (input.speechworkTopics ?? []).join(', '),
    literatureTopics: (input.literatureTopics ?? []).join(', '),
    comprehensionTopic: input.comprehensionTopic ?? '',
    summaryTopic: input.summaryTopic ?? '',
    includeComprehension: Boolean(input.includeComprehension),
    includeSummary: Boolean(input.includeSummary),
    includeLiterature: Boolean(input.includeLiterature),
    includeSpeechWork: Boolean(input.includeSpeechWork),
    objectives,
    forSection: Boolean(input.forSection),
  };
}

/** The topic list of the chosen English paper that scheme topics go to. */
export const paperTopicField = (paper: string) =>
  paper === 'paper 1'
    ? 'structureTopics'
    : paper === 'paper 2'
      ? 'compositionTopics'
      : paper === 'paper 3'
        ? 'speechworkTopics'
        : null;

/** A scheme topic clicked: added to (or, when chosen already, removed from) the right list. */
export function toggleSchemeTopic(
  state: FlashFormState,
  title: string,
  objective: string,
  englishMode: boolean,
): FlashFormState | { error: string } {
  const key = title.trim().toLowerCase();
  const objectives = { ...state.objectives };
  if (englishMode) {
    const field = paperTopicField(state.questionType);
    if (!field) return { error: 'Choose the paper first.' };
    const list = splitList(state[field]);
    const chosen = list.some((t) => t.toLowerCase() === key);
    if (chosen) delete objectives[key];
    else if (objective.trim()) objectives[key] = objective;
    const next = chosen ? list.filter((t) => t.toLowerCase() !== key) : [...list, title.trim()];
    return { ...state, [field]: next.join(', '), objectives };
  }
  const chosen = state.topics.some((t) => t.trim().toLowerCase() === key);
  if (chosen) delete objectives[key];
  else if (objective.trim()) objectives[key] = objective;
  return {
    ...state,
    topics: chosen ? state.topics.filter((t) => t.trim().toLowerCase() !== key) : [...state.topics, title.trim()],
    objectives,
  };
}

/** Whether a scheme topic is among the chosen ones (the general list or the paper's). */
export function isTopicChosen(state: FlashFormState, title: string): boolean {
  const key = title.trim().toLowerCase();
  const english = [state.structureTopics, state.compositionTopics, state.speechworkTopics, state.literatureTopics]
    .flatMap(splitList)
    .map((t) => t.toLowerCase());
  return state.topics.some((t) => t.trim().toLowerCase() === key) || english.includes(key);
}
