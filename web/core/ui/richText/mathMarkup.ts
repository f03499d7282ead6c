/**
 * The one stored form of a formula in rich text: an empty element carrying its LaTeX in
 * `data-latex`, inline as a span and on its own line as a div. The editor, the importers and the
 * truth-table builder write it; every display draws it from the attribute.
 */
export type MathMode = 'inline' | 'block';

/** Escapes text for a double-quoted attribute value; the ampersand goes first. */
export function escapeAttribute(value: string): string {
  return value.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

/** The markup of one formula. */
export function mathMarkup(latex: string, mode: MathMode): string {
  return mode === 'block'
    ? `<div data-type="block-math" data-latex="${escapeAttribute(latex)}"></div>`
    : `<span data-type="inline-math" data-latex="${escapeAttribute(latex)}"></span>`;
}
