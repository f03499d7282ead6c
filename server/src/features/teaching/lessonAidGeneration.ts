/** Key points and a summary made from a lesson note's text, for the teacher to edit before saving. */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { escapeHtml } from './schemeFill.js';
import { noteContent } from './lessonAidInput.js';

/** Cards and recap lines the stand-in's generation makes at most. */
const GENERATED_CARDS = 10;
const RECAP_LINES = 5;

/** The note's text as lines: one per paragraph, heading or list item, then one per sentence. */
export function textUnits(html: string): string[] {
  const text = html
    .replace(/<\/(p|li|h[1-6]|div|tr)>|<br\s*\/?>/gi, '\n')
    .replace(/<[^>]*>/g, ' ')
    .replace(/&nbsp;/g, ' ')
    .replace(/&amp;/g, '&')
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&#39;/g, "'");
  return text
    .split('\n')
    .flatMap((line) => line.split(/(?<=[.!?])\s+(?=[A-Z0-9])/))
    .map((unit) => unit.replace(/\s+/g, ' ').trim())
    .filter((unit) => unit.split(' ').length >= 3);
}

/**
 * Cards made from the note's lines: "Term: explanation" gives the term and its explanation, "X is
 * (are) Y" asks what X is, any other line is shown after its first words. At most ten, in the
 * note's order; none for a note without text.
 */
export function generateKeyPointCards(html: string): Array<{ front: string; back: string }> {
  return textUnits(html)
    .slice(0, GENERATED_CARDS)
    .map((unit) => {
      const colon = /^([^:]{2,60}):\s*(.+)$/.exec(unit);
      if (colon) return { front: colon[1].trim(), back: `<p>${escapeHtml(colon[2].trim())}</p>` };
      const is = /^(.{2,60}?)\s+(is|are)\s+(.+)$/i.exec(unit);
      if (is) return { front: `What ${is[2].toLowerCase()} ${is[1]}?`, back: `<p>${escapeHtml(unit)}</p>` };
      const words = unit.split(' ');
      return { front: `${words.slice(0, 5).join(' ')}…`, back: `<p>${escapeHtml(unit)}</p>` };
    });
}

/** A short recap: the note's first five lines as a list; empty for a note without text. */
export function generateSummaryHtml(html: string): string {
  const units = textUnits(html).slice(0, RECAP_LINES);
  if (!units.length) return '';
  return `<p>In this lesson we learnt:</p><ul>${units.map((u) => `<li>${escapeHtml(u)}</li>`).join('')}</ul>`;
}

export function generateLessonKeyPoints(_: unknown, { input }: { input: { content?: unknown } }, ctx: Context) {
  requireIdentity(ctx, ['teacher', 'admin']);
  return { keyPoints: generateKeyPointCards(noteContent(input)) };
}

export function generateLessonSummary(_: unknown, { input }: { input: { content?: unknown } }, ctx: Context) {
  requireIdentity(ctx, ['teacher', 'admin']);
  return { content: generateSummaryHtml(noteContent(input)) };
}
