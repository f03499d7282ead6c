import { sanitizeHtml } from '../richText/sanitizeHtml';
import { checkZipDocument } from './documentBounds';

export interface WordDocumentHtml {
  /** The document as sanitised HTML, ready for `RichTextView`. */
  html: string;
  /** What mammoth could not carry over (unknown styles, missing pictures), in its words. */
  warnings: string[];
}

/**
 * Converts a Word file (.docx) into HTML for display. Pictures come inline; linked files are never
 * fetched. Rejects with mammoth's message when the file is not a Word document, and with a
 * `DocumentBoundsError` past the reading bounds.
 */
export async function docxToHtml(data: ArrayBuffer): Promise<WordDocumentHtml> {
  checkZipDocument(data);
  const mammoth = await import('mammoth');
  const result = await mammoth.convertToHtml({ arrayBuffer: data });
  return { html: sanitizeHtml(result.value), warnings: result.messages.map((m) => m.message) };
}

/**
 * The HTML mammoth makes of a Word file, not sanitised: only for readers that take text out of its
 * tables and never show it. Rejects with mammoth's message when the file is not a Word document,
 * and with a `DocumentBoundsError` past the reading bounds.
 */
export async function docxRawHtml(data: ArrayBuffer): Promise<string> {
  checkZipDocument(data);
  const lib = (await import('mammoth')) as typeof import('mammoth') & { default?: typeof import('mammoth') };
  const mammoth = lib.default ?? lib;
  // The page's build of mammoth reads `arrayBuffer`; its Node build (tests, benchmarks) reads `buffer`.
  const input = { arrayBuffer: data, buffer: data } as never;
  return (await mammoth.convertToHtml(input)).value;
}
