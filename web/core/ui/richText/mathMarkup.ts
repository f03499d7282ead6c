/**
 * The one stored form of a formula in rich text: an empty element carrying its LaTeX in
 * `data-latex`, inline as a span and on its own line as a div. The editor, the importers and the
 * truth-table builder write it; every display draws it from the attribute.
 */
import { escapeHtml } from '@/core/format/escapeHtml';

export type MathMode = 'inline' | 'block';

/** The markup of one formula. */
export function mathMarkup(latex: string, mode: MathMode): string {
  return mode === 'block'
    ? `<div data-type="block-math" data-latex="${escapeHtml(latex)}"></div>`
    : `<span data-type="inline-math" data-latex="${escapeHtml(latex)}"></span>`;
}
