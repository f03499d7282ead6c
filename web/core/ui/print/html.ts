/**
 * Building HTML documents from data: for printing through `printHtml`, and
 * anywhere else a whole document is written as text. Every value placed in a
 * document goes through `escapeHtml`, so a name such as `<b>Ann</b>` prints as
 * written and can never add markup or script to the document.
 */
import { escapeHtml } from '@/core/format/escapeHtml';
import { sanitizeHtml } from '@/core/ui/richText/sanitizeHtml';

export { escapeHtml };

/** A piece of HTML whose values were escaped when it was built; only `html` and `htmlDocument` make one. */
export interface SafeHtml {
  readonly kind: 'safe-html';
  toString(): string;
}

// What the builders made: a look-alike object (or a cast string) is not in here.
const built = new WeakSet<object>();

function safe(text: string): SafeHtml {
  const piece: SafeHtml = { kind: 'safe-html', toString: () => text };
  built.add(piece);
  return Object.freeze(piece);
}

/** Whether `value` was made by `html` or `htmlDocument`. */
export function isSafeHtml(value: unknown): value is SafeHtml {
  return typeof value === 'object' && value !== null && built.has(value);
}

function piece(value: unknown): string {
  if (isSafeHtml(value)) return value.toString();
  if (Array.isArray(value)) return value.map(piece).join('');
  if (value === false || value === null || value === undefined) return '';
  return escapeHtml(value);
}

/**
 * A template tag: `html\`<td>${student.name}</td>\`` escapes every value; a
 * value that is itself `html` (or a list of them, e.g. table rows) is kept as
 * built; null, undefined and false leave nothing, so `${cond && html\`…\`}` works.
 */
export function html(strings: TemplateStringsArray, ...values: unknown[]): SafeHtml {
  let text = strings[0];
  values.forEach((value, i) => {
    text += piece(value) + strings[i + 1];
  });
  return safe(text);
}

/**
 * Rich text a person wrote, placed as markup: it goes through the rich-text sanitiser, so its
 * formatting stays and anything that could run is removed.
 */
export function sanitizedHtml(richText: string | null | undefined): SafeHtml {
  return safe(sanitizeHtml(richText ?? ''));
}

export interface HtmlDocumentParts {
  /** The document's title (escaped); a print dialog offers it as the job's name. */
  title: string;
  /** Style rules written by the caller (constant text, never data). */
  css?: string;
  body: SafeHtml;
}

/** A complete document: UTF-8, the title, the styles and the body. */
export function htmlDocument({ title, css = '', body }: HtmlDocumentParts): SafeHtml {
  // The rules are the caller's own text; one that closes the style element is a mistake to catch here.
  if (/<\/style/i.test(css)) throw new Error('Print styles must not close their <style> element.');
  return html`<!doctype html>
    <html>
      <head>
        <meta charset="utf-8" />
        <title>${title}</title>
        <style>
          ${safe(css)}
        </style>
      </head>
      <body>
        ${body}
      </body>
    </html>`;
}
