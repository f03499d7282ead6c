/** What an assignment's writers send, checked: its texts within their limits, dates, questions and links. */
import { badInput } from '../../graphql/errors.js';
import { newId } from '../../storage/ids.js';
import { timeOf } from './assignmentFigures.js';
import { listOf, type Data } from './assignmentRecords.js';

const QUESTION_TYPES = ['MCQ', 'ESSAY', 'SHORT_ANSWER', 'TRUE_FALSE'];
export const STATUSES = ['DRAFT', 'PUBLISHED', 'CLOSED', 'ARCHIVED'];
export const TYPES = ['HOMEWORK', 'MCQ', 'ESSAY', 'ACTIVITY', 'FILEUPLOAD', 'PROJECT'];
/** The longest texts kept: a question, an option, an answer or explanation, a title, a comment. */
export const LIMITS = { question: 3_000, option: 500, answer: 3_000, explanation: 1_000, title: 200, comment: 2_000 };

/** A text input within its limit, null when absent; throws BAD_USER_INPUT otherwise. */
export function textOf(value: unknown, limit: number, what: string): string | null {
  if (value === null || value === undefined) return null;
  if (typeof value !== 'string') throw badInput(`${what} must be text.`);
  if (value.length > limit) throw badInput(`${what} may hold at most ${limit} characters.`);
  return value;
}

/** A date-time as the store keeps it (ISO text); millisecond digits are read too; throws when it does not read. */
export function isoOf(value: unknown, what: string): string | null {
  if (value === null || value === undefined || value === '') return null;
  const ms = timeOf(value);
  if (ms === null) throw badInput(`${what} is not a date and time.`);
  return new Date(ms).toISOString();
}

/** The questions as kept: known types, texts within their limits, points a number of at least 1. */
export function questionsOf(value: unknown): Data[] {
  if (!Array.isArray(value)) throw badInput('The questions must be a list.');
  return value.map((raw, i) => {
    const q = (raw && typeof raw === 'object' ? raw : {}) as Data;
    const n = i + 1;
    const questionType = String(q.questionType ?? 'MCQ');
    if (!QUESTION_TYPES.includes(questionType)) throw badInput(`Question ${n} has an unknown type.`);
    const points = Number(q.points ?? 1);
    if (!Number.isFinite(points) || points < 1) throw badInput(`Question ${n} must be worth at least 1 point.`);
    const options = listOf(q.options).map((o) => ({
      option: textOf(o.option, LIMITS.option, `An option of question ${n}`) ?? '',
      image: typeof o.image === 'string' ? o.image : '',
    }));
    const optional = (name: string) => (typeof q[name] === 'string' && q[name] ? { [name]: q[name] } : {});
    return {
      id: typeof q.id === 'string' && q.id ? q.id : `AQ${newId()}`,
      question: textOf(q.question, LIMITS.question, `Question ${n}`) ?? '',
      questionType,
      difficulty: ['EASY', 'MEDIUM', 'HARD'].includes(String(q.difficulty)) ? q.difficulty : 'EASY',
      options,
      answer: textOf(q.answer, LIMITS.answer, `The answer of question ${n}`) ?? '',
      explanation: textOf(q.explanation, LIMITS.explanation, `The explanation of question ${n}`) ?? '',
      points,
      ...optional('image'),
      ...optional('video'),
      ...optional('section'),
      ...optional('topic'),
    };
  });
}

/** The attached links as kept: a name and an address of at most 2,000 characters each. */
export function resourcesOf(value: unknown): Data[] {
  if (!Array.isArray(value)) throw badInput('The resources must be a list.');
  return listOf(value).map((r) => ({
    name: textOf(r.name, 500, 'A resource name') ?? '',
    url: textOf(r.url, 2_000, 'A resource link') ?? '',
    mimeType: typeof r.mimeType === 'string' ? r.mimeType : null,
    size: Number.isFinite(Number(r.size)) ? Number(r.size) : null,
  }));
}

export interface UpdateInput {
  id: string;
  title?: string | null;
  description?: string | null;
  instructions?: Array<string | null> | null;
  dueDate?: string | null;
  opensAt?: string | null;
  totalPoints?: number | null;
  allowLateSubmissions?: boolean | null;
  allowResponses?: boolean | null;
  questions?: unknown[] | null;
  resources?: unknown[] | null;
}

/** The fields of an update the input carries, checked; absent fields stay as stored. */
export function editedFields(input: UpdateInput): Data {
  const out: Data = {};
  if (input.title !== undefined && input.title !== null) {
    const title = textOf(input.title, LIMITS.title, 'The title')!.trim();
    if (!title) throw badInput('The title may not be empty.');
    out.title = title;
  }
  if (input.description !== undefined) out.description = textOf(input.description, 5_000, 'The description');
  if (input.instructions != null) out.instructions = input.instructions.filter((s) => typeof s === 'string');
  if (input.dueDate != null) out.dueDate = isoOf(input.dueDate, 'The due date');
  if (input.opensAt !== undefined) out.opensAt = isoOf(input.opensAt, 'The opening time');
  if (input.totalPoints != null) {
    if (!Number.isFinite(input.totalPoints) || input.totalPoints < 0)
      throw badInput('Total points may not be below 0.');
    out.totalPoints = input.totalPoints;
  }
  if (input.allowLateSubmissions != null) out.allowLateSubmissions = input.allowLateSubmissions;
  if (input.allowResponses != null) out.allowResponses = input.allowResponses;
  if (input.questions != null) out.questions = questionsOf(input.questions);
  if (input.resources != null) out.resources = resourcesOf(input.resources);
  return out;
}
