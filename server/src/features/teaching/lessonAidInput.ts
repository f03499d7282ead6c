/** The checks of a study aid's content as given: the note's text, the cards and the source. */
import { badInput } from '../../graphql/errors.js';
import { MAX_NOTE_CHARS } from './lessonNoteRecords.js';

const SOURCES = ['MANUAL', 'AI'];
/** Cards a set may hold, and the longest front and back kept. */
const MAX_CARDS = 100;
const MAX_FRONT = 500;
const MAX_BACK = 20_000;

type Data = Record<string, unknown>;

export function noteContent(input: { content?: unknown }): string {
  const content = input.content ?? '';
  if (typeof content !== 'string') throw badInput('The note must be text.');
  if (content.length > MAX_NOTE_CHARS) throw badInput(`A note may hold at most ${MAX_NOTE_CHARS} characters.`);
  return content;
}

const textWithin = (value: unknown, limit: number, what: string): string => {
  if (value === null || value === undefined) return '';
  if (typeof value !== 'string') throw badInput(`${what} must be text.`);
  if (value.length > limit) throw badInput(`${what} may hold at most ${limit} characters.`);
  return value;
};

/** The cards as kept: front and back trimmed, each with its order; throws for a set that does not read. */
export function cardsOf(value: unknown): Array<{ front: string; back: string; order: number }> {
  let list = value;
  if (typeof value === 'string') {
    try {
      list = JSON.parse(value);
    } catch {
      throw badInput('The key points cannot be read.');
    }
  }
  if (!Array.isArray(list)) throw badInput('The key points must be a list.');
  if (list.length > MAX_CARDS) throw badInput(`A week may hold at most ${MAX_CARDS} key points.`);
  return list.map((raw, i) => {
    const card = (raw && typeof raw === 'object' ? raw : {}) as Data;
    const order = Number(card.order ?? i);
    return {
      front: textWithin(card.front, MAX_FRONT, `The front of key point ${i + 1}`).trim(),
      back: textWithin(card.back, MAX_BACK, `The back of key point ${i + 1}`).trim(),
      order: Number.isInteger(order) && order >= 0 ? order : i,
    };
  });
}

export const sourceOf = (value: unknown): string => {
  if (value === null || value === undefined || value === '') return 'MANUAL';
  if (!SOURCES.includes(String(value))) throw badInput('The source is "MANUAL" or "AI".');
  return String(value);
};
