import { badInput } from '../../graphql/errors.js';

const TYPES = new Set(['INFO', 'REMINDER', 'ALERT']);
const MAX_TITLE = 200;
const MAX_MESSAGE = 2000;

/** A notification's title, message and type as stored: trimmed, within their limits, the type known. */
export function notificationContent(input: { title: string; message?: string | null; type?: string | null }) {
  const title = input.title.trim();
  if (!title || title.length > MAX_TITLE)
    throw badInput(`A notification needs a title of at most ${MAX_TITLE} characters.`);
  const message = (input.message ?? '').trim();
  if (message.length > MAX_MESSAGE) throw badInput(`The message may be at most ${MAX_MESSAGE} characters.`);
  const type = (input.type ?? 'INFO').toUpperCase();
  if (!TYPES.has(type)) throw badInput('The type must be INFO, REMINDER or ALERT.');
  return { title, message, type };
}
