/**
 * Prints a prepared document without showing it: the document is written into
 * a frame placed off screen, and the frame's own window is printed, so the page
 * around it is not. In the desktop window this opens the system's print dialog
 * for that document; in a browser, the browser's.
 */
import { isSafeHtml, type SafeHtml } from './html';

/** How long the frame gets to lay out (and load its pictures) before the print starts. */
export const PRINT_AFTER_MS = 400;
/** How long the frame stays once the print call has returned. */
export const REMOVE_FRAME_AFTER_MS = 1_000;

const FRAME_STYLE = 'position:fixed;left:-9999px;top:-9999px;width:1px;height:1px;border:0;';

export interface PrintOptions {
  /** Where the frame goes; the page's body unless a test hands in another element. */
  host?: HTMLElement;
  /** Starts the print of the frame's window (a test may record it instead). */
  print?: (frameWindow: Window) => void;
  /** How long the frame lays out before the print starts; `PRINT_AFTER_MS` unless a screen needs its own. */
  printAfterMs?: number;
}

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/**
 * Prints `page` (built with `htmlDocument`). Resolves once the frame is gone;
 * rejects when the print could not start. Cancelling the print dialog is not a failure.
 */
export async function printHtml(page: SafeHtml, options: PrintOptions = {}): Promise<void> {
  // A plain string could carry unescaped data: only the builders' output is printed.
  if (!isSafeHtml(page)) throw new TypeError('printHtml prints documents made with htmlDocument.');
  const host = options.host ?? document.body;
  const frame = document.createElement('iframe');
  frame.setAttribute('style', FRAME_STYLE);
  frame.setAttribute('aria-hidden', 'true');
  // Printed documents carry text people typed (a parent's feedback, say): nothing in the frame may
  // run. Same origin lets this page write the document; modals let the frame's print dialog open.
  frame.setAttribute('sandbox', 'allow-same-origin allow-modals');
  frame.tabIndex = -1;
  host.appendChild(frame);
  try {
    const frameWindow = frame.contentWindow;
    const frameDocument = frame.contentDocument;
    if (!frameWindow || !frameDocument) throw new Error('The print frame could not be made.');
    frameDocument.open();
    frameDocument.write(page.toString());
    frameDocument.close();
    await wait(options.printAfterMs ?? PRINT_AFTER_MS);
    frameWindow.focus();
    (options.print ?? ((w: Window) => w.print()))(frameWindow);
    await wait(REMOVE_FRAME_AFTER_MS);
  } finally {
    frame.remove();
  }
}
