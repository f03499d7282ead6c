import { sanitizeHtml } from '../richText/sanitizeHtml';

export interface WordDocumentHtml {
  /** The document as sanitised HTML, ready for `RichTextView`. */
  html: string;
  /** What mammoth could not carry over (unknown styles, missing pictures), in its words. */
  warnings: string[];
}

/**
 * Converts a Word file (.docx) into HTML for display. Pictures come inline; linked files are never
 * fetched. Rejects with mammoth's message when the file is not a Word document.
 */
export async function docxToHtml(data: ArrayBuffer): Promise<WordDocumentHtml> {
  const mammoth = await import('mammoth');
  const result = await mammoth.convertToHtml({ arrayBuffer: data });
  return { html: sanitizeHtml(result.value), warnings: result.messages.map((m) => m.message) };
}
