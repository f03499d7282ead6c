/**
 * The question form's and the rubric dialog's rules, apart from the dialogs: the starting values,
 * the option-length cut, when the correct-option buttons show, the rubric's order check and the
 * question handed back.
 */
import { isInputInvalid } from '@/core/ui/kit/inputRules';
import {
  RUBRIC_LEVELS,
  hasRubric,
  normaliseRubric,
  optionText,
  stripMarkup,
  validateQuestion,
  type QuestionItem,
  type QuestionSection,
  type Rubric,
} from './questionSet';

export const QUESTION_LIMIT = 3000;
export const OPTION_LIMIT = 500;
export const OPTION_CUT = 490;
export const ANSWER_LIMIT = 1000;
export const OPTION_TOO_LONG = 'Option should not be more than 500 charaters';

export interface QuestionFormState {
  id: string;
  section: string;
  questionType: string;
  question: string;
  options: string[];
  answer: string;
  points: number;
  compulsory: boolean;
  topic: string;
  difficulty: string;
  explanation: string;
  rubric: Rubric;
  image: string;
}

const typeOfSection = (section: QuestionSection | undefined) =>
  !section?.type || section.type === 'ANY' ? 'MCQ' : String(section.type);

/** The form's values for a stored or new question. */
export function questionFormStart(question: QuestionItem, sections: readonly QuestionSection[]): QuestionFormState {
  const first = sections[0];
  const questionType = String(question.questionType || (first ? typeOfSection(first) : 'MCQ'));
  const stored = Number(question.points);
  const points = stored >= 1 ? stored : questionType === 'ESSAY' || questionType === 'SHORT_ANSWER' ? 5 : 1;
  const answer = typeof question.answer === 'string' ? question.answer : String(question.answer ?? '');
  const lower = answer.trim().toLowerCase();
  const options = Array.isArray(question.options) && question.options.length >= 4 ? [...question.options] : [];
  return {
    id: question.id,
    section: question.section || first?.id || '',
    questionType,
    question: question.question ?? '',
    options: options.length > 0 ? options.map((o) => (typeof o === 'string' ? o : '')) : ['', '', '', ''],
    answer: lower === 'true' ? 'True' : lower === 'false' ? 'False' : answer,
    points,
    compulsory: question.compulsory !== false,
    topic: question.topic ?? '',
    difficulty: question.difficulty || 'EASY',
    explanation: question.explanation ?? '',
    rubric: normaliseRubric(question.rubric),
    image: question.image ?? '',
  };
}

/** The type a question takes when it is moved to a section. */
export const typeForSection = typeOfSection;

/** An option past the limit is cut to its first 490 characters, with the error to show. */
export function cutOption(value: string): { value: string; tooLong: boolean } {
  return value.length > OPTION_LIMIT ? { value: value.slice(0, OPTION_CUT), tooLong: true } : { value, tooLong: false };
}

/** Whether all four options hold text and no two read the same. */
export function optionsReady(options: readonly string[]): boolean {
  const shown = options.map(optionText);
  return shown.length >= 4 && shown.every((o) => o !== '') && new Set(shown).size === shown.length;
}

/** Why "Show Correct Option" cannot show the buttons yet; null when it can. */
export function correctOptionProblem(options: readonly string[]): string | null {
  const shown = options.map(optionText);
  if (shown.filter((o) => o !== '').length < 4) return 'All options must be provided';
  if (new Set(shown).size !== shown.length) return 'Question should not have duplicate options';
  return null;
}

/** Whether the correct-option buttons show after a change of type or options. */
export const correctOptionShown = (questionType: string, options: readonly string[]) =>
  questionType !== 'MCQ' || optionsReady(options);

/**
 * The plain fields' placeholders: the field's name, and once the author has left the field
 * without a usable value, what it needs instead (the placeholder is all an empty field shows).
 */
const FIELD_PLACEHOLDERS = {
  topic: { name: 'Topic', invalid: 'Enter a valid topic', kind: 'text' },
  points: { name: 'Points', invalid: 'Enter a valid point', kind: 'number' },
  explanation: { name: 'Answer Explanation (Optional).', invalid: 'Enter a valid Explanation', kind: 'text' },
} as const;

export type PlaceholderField = keyof typeof FIELD_PLACEHOLDERS;

/** The placeholder a field shows: its name until it was left holding a value its kind refuses. */
export function fieldPlaceholder(field: PlaceholderField, value: unknown, touched: boolean): string {
  const { name, invalid, kind } = FIELD_PLACEHOLDERS[field];
  // Points may be 0 (a question that carries no marks); any other number field starts at 1.
  const refused = kind === 'number' ? isInputInvalid('number', value, 0) : isInputInvalid('text', value);
  return touched && refused ? invalid : name;
}

/** The points a typed value gives; null when it is not a number (the field then keeps its value). */
export function typedPoints(value: string): number | null {
  if (value.trim() === '') return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
}

export type QuestionFinish = { ok: true; question: QuestionItem } | { ok: false; message: string };

/** The checked question the form hands back, or the first problem. */
export function finishQuestion(state: QuestionFormState): QuestionFinish {
  if (stripMarkup(state.question).length > QUESTION_LIMIT) {
    return { ok: false, message: `Question can't be longer than ${QUESTION_LIMIT} characters` };
  }
  const options = state.questionType === 'TRUE_FALSE' ? ['True', 'False'] : state.options;
  const { valid, errors } = validateQuestion({
    question: state.question,
    questionType: state.questionType,
    points: state.points,
    options,
    answer: state.answer,
    rubric: state.rubric,
  });
  if (!valid) return { ok: false, message: errors[0] };
  return {
    ok: true,
    question: {
      question: state.question,
      options,
      answer: state.answer,
      compulsory: state.compulsory,
      id: state.id,
      image: state.image,
      points: state.points,
      section: state.section,
      questionType: state.questionType,
      topic: state.topic,
      difficulty: state.difficulty,
      explanation: state.explanation,
      rubric: state.rubric,
    },
  };
}

export const INVALID_RUBRIC_HEADER = 'Invalid Rubric';
export const INVALID_RUBRIC_TEXT =
  "Please set at least one rubric criterion and assign corresponding points. If you do not wish to proceed, click 'Close' to cancel.";
export const POINTS_ORDER_HEADER = 'Invalid Points Order';
export const POINTS_ORDER_TEXT = 'Points must increase with performance levels (e.g., Poor < Fair < Good < Excellent).';

export type RubricFinish =
  { ok: true; rubric: Rubric; points: number } | { ok: false; header: string; message: string };

/** The rubric dialog's check: some criteria, and points rising strictly from poor to excellent. */
export function finishRubric(levels: Rubric): RubricFinish {
  const rubric = normaliseRubric(levels);
  const used = RUBRIC_LEVELS.filter((level) => hasRubric({ [level]: rubric[level] }));
  if (used.length === 0) return { ok: false, header: INVALID_RUBRIC_HEADER, message: INVALID_RUBRIC_TEXT };
  // A cleared or unreadable points field is not quietly read as the level's default.
  for (const level of used) rubric[level].points = Number(levels[level]?.points);
  const rising = [...used].reverse().map((level) => rubric[level].points);
  if (rising.some((p) => !Number.isFinite(p) || p < 0)) {
    return { ok: false, header: POINTS_ORDER_HEADER, message: POINTS_ORDER_TEXT };
  }
  for (let i = 1; i < rising.length; i++) {
    if (!(rising[i] > rising[i - 1])) return { ok: false, header: POINTS_ORDER_HEADER, message: POINTS_ORDER_TEXT };
  }
  return { ok: true, rubric, points: Math.max(...rising) };
}
