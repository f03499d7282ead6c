import DOMPurify, { type Config } from 'dompurify';

/**
 * The one sanitiser configuration for rich text: lesson notes, messages, policies, converted Word
 * files, anything written by a person or another program and shown as HTML. Every such display goes
 * through `sanitizeHtml` (the lint rule in eslint.config.mjs keeps DOMPurify's import to this file).
 *
 * HTML, MathML and SVG stay, since KaTeX writes all three; scripts, inline handlers, `javascript:`
 * addresses, style sheets and form controls go. Inline `style` attributes stay because KaTeX sizes
 * its glyphs with them; the page's Content-Security-Policy keeps them from loading anything.
 */
const RICH_TEXT: Config = {
  USE_PROFILES: { html: true, mathMl: true, svg: true },
  // A <style> element would restyle the whole page; form controls could pose as the app's own.
  FORBID_TAGS: ['style', 'form', 'input', 'button', 'textarea', 'select', 'option'],
};

/** Answers `html` with everything that could run or restyle the page removed. */
export function sanitizeHtml(html: string): string {
  return DOMPurify.sanitize(html, { ...RICH_TEXT, RETURN_TRUSTED_TYPE: false });
}
