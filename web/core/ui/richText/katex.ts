import katex, { type KatexOptions } from 'katex';
import 'katex/dist/katex.min.css';

/**
 * KaTeX as every formula in the app is typeset: a formula it cannot read shows its source in red
 * instead of throwing, and it never trusts `\href`, `\url` or `\includegraphics` to load anything.
 */
export const KATEX_OPTIONS: KatexOptions = { throwOnError: false, trust: false, strict: 'ignore' };

/** Typesets `latex` into `element`, in display style for a formula on its own line. */
export function typeset(latex: string, element: HTMLElement, displayMode = false): void {
  katex.render(latex, element, { ...KATEX_OPTIONS, displayMode });
}

/**
 * Typesets `latex` for the formula dialog's preview, which must tell a broken formula apart: answers
 * the parse message (without KaTeX's own prefix) instead of drawing its source.
 */
export function typesetStrict(latex: string, element: HTMLElement, displayMode: boolean): string | null {
  try {
    katex.render(latex, element, { ...KATEX_OPTIONS, throwOnError: true, displayMode });
    return null;
  } catch (error) {
    element.textContent = '';
    const message = error instanceof Error ? error.message : String(error);
    return message.replace(/^KaTeX parse error:\s*/i, '');
  }
}
