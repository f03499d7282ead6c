import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';

export const writingAssistTypeDefs = `
"What the rich-text editor's writing assistant sends: one instruction and the text it applies to."
input AiWritingAssistInput { instruction: String!, text: String! }
type AiWritingAssistResult { result: String }
extend type Mutation { aiWritingAssist(input: AiWritingAssistInput!): AiWritingAssistResult }
`;

/** The text's sentences, each ending at its own ".", "!" or "?". */
function sentences(text: string): string[] {
  return text.split(/(?<=[.!?])\s+/).filter(Boolean);
}

/**
 * The stand-in for a writing model: fixed rules, so tests can predict the answer. A summary keeps
 * the first two sentences; a bullet conversion puts "• " before each sentence; a translation is
 * tagged with its language; anything else comes back with its white space normalised.
 */
export function rewrite(instruction: string, text: string): string {
  const normalised = text.replace(/\s+/g, ' ').trim();
  if (/^summari[sz]e\b/i.test(instruction)) return sentences(normalised).slice(0, 2).join(' ');
  if (/^convert\b.*\bbullet/i.test(instruction)) {
    return sentences(normalised)
      .map((sentence) => `• ${sentence}`)
      .join('\n');
  }
  const language = /^translate this text to\s+(.+?)\.?\s*$/i.exec(instruction.trim());
  if (language) return `[${language[1]}] ${text}`;
  return normalised;
}

function aiWritingAssist(ctx: Context, input: { instruction: string; text: string }) {
  requireIdentity(ctx, ['admin', 'teacher']);
  if (!input.instruction.trim() || !input.text.trim()) throw badInput('Give an instruction and some text to work on.');
  return { result: rewrite(input.instruction.trim(), input.text) };
}

/** The writing assistant's resolver, as the exams module mounts it. */
export const aiWritingAssistResolver = (
  _: unknown,
  a: { input: { instruction: string; text: string } },
  ctx: Context,
) => aiWritingAssist(ctx, a.input);
