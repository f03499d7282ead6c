// Printing a prepared document: build it with `html`/`htmlDocument`, print it with `printHtml`.
export {
  escapeHtml,
  html,
  htmlDocument,
  isSafeHtml,
  sanitizedHtml,
  type HtmlDocumentParts,
  type SafeHtml,
} from './html';
export { printHtml, PRINT_AFTER_MS, REMOVE_FRAME_AFTER_MS, type PrintOptions } from './printHtml';
