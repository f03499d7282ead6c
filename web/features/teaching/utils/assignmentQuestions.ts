/** The rules of the assignment question editor: a new question, its checks, and the list's total. */
import type { AssignmentQuestion } from '../types';
import { optionText } from './assignments';

export const QUESTION_TYPES = ['MCQ', 'ESSAY', 'SHORT_ANSWER', 'TRUE_FALSE'] as const;
export const DIFFICULTIES = ['EASY', 'MEDIUM', 'HARD'] as const;
export const OPTION_LETTERS = ['A', 'B', 'C', 'D'] as const;

/** Rich text with every tag taken out (each run from "<" to the next ">"). */
export const withoutTags = (html: unknown) => String(html ?? '').replace(/<[^>]*>/g, '');

const randomPart = (random: () => number) => Math.floor(random() * 1_000_000);

/** An empty multiple-choice question worth 1 point, with four empty options and an id of its own. */
export function newAssignmentQuestion(random: () => number = Math.random): AssignmentQuestion {
  return {
    id: `AQ${randomPart(random)}a${randomPart(random)}`,
    question: '',
    questionType: 'MCQ',
    difficulty: 'EASY',
    options: OPTION_LETTERS.map(() => ({ option: '', image: '' })),
    answer: '',
    explanation: '',
    points: 1,
    topic: '',
  };
}

/** A number of points as typed; an emptied field reads as 0. */
const pointsOf = (points: unknown) => (points === '' || points === null || points === undefined ? 0 : Number(points));

/** What is wrong with a question, in the order the editor lists it; valid when nothing is. */
export function validateAssignmentQuestion(question: AssignmentQuestion): { valid: boolean; errors: string[] } {
  const errors: string[] = [];
  if (withoutTags(question.question).trim().length < 3) errors.push('Question must be at least 3 characters');
  const points = pointsOf(question.points);
  if (!Number.isFinite(points) || points < 1) errors.push('Points must be at least 1');
  const answer = String(question.answer ?? '');
  if (question.questionType === 'MCQ') {
    const texts = (question.options ?? []).map((o) => optionText(o).trim()).filter(Boolean);
    if (texts.length < 4) errors.push('All 4 options must be provided');
    else if (new Set(texts).size !== texts.length) errors.push('Options must not be duplicated');
    else if (!texts.includes(answer.trim())) errors.push('Select the correct option');
  } else if (question.questionType === 'TRUE_FALSE') {
    if (!['true', 'false'].includes(answer.toLowerCase())) errors.push('Select True or False');
  } else if (question.questionType === 'SHORT_ANSWER') {
    if (!answer.trim()) errors.push('Answer is required');
  }
  return { valid: errors.length === 0, errors };
}

/** The sum of the questions' points; a missing or non-numeric value counts 0. */
export function questionsTotal(questions: readonly AssignmentQuestion[]): number {
  return questions.reduce((sum, q) => {
    const n = Number(q.points);
    return sum + (q.points === null || q.points === '' || !Number.isFinite(n) ? 0 : n);
  }, 0);
}

/**
 * The total an edited assignment is saved with: the questions' sum while it has questions, else the
 * number typed; an emptied box keeps the total it had, so a cleared field never marks it out of 0.
 */
export function editedTotalPoints(typed: string, questions: readonly AssignmentQuestion[], current: number): number {
  if (questions.length) return questionsTotal(questions);
  const n = Number(typed);
  return typed.trim() === '' || !Number.isFinite(n) ? current : n;
}

/** A copy of a question to edit: its options copied one by one, four empty ones when it has none. */
export function draftOf(question: AssignmentQuestion): AssignmentQuestion {
  const options = question.options?.length
    ? question.options.map((o) => (typeof o === 'string' ? { option: o, image: '' } : { ...o }))
    : newAssignmentQuestion().options;
  return { ...question, options };
}

/** The draft with option `index` set to `text`; a chosen option stays chosen under its new text. */
export function withOptionText(draft: AssignmentQuestion, index: number, text: string): AssignmentQuestion {
  const options = [...(draft.options ?? [])];
  const old = optionText(options[index]);
  const current = options[index];
  options[index] = { ...(typeof current === 'object' && current ? current : {}), option: text };
  const answer = old && draft.answer === old ? text : draft.answer;
  return { ...draft, options, answer };
}
