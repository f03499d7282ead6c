/**
 * The keyboard rules every modal of the kit keeps, written once for both the React dialogs
 * (through `useContainedFocus`) and the dialogs built straight on the document (`confirmDialog`).
 */

const FOCUSABLE =
  'a[href], button:not(:disabled), input:not(:disabled), select:not(:disabled), textarea:not(:disabled), [tabindex]:not([tabindex="-1"])';

function focusablesIn(container: HTMLElement): HTMLElement[] {
  return [...container.querySelectorAll<HTMLElement>(FOCUSABLE)];
}

/**
 * Moves focus into a box that has just opened: to its first control, or with `focusBox` to the
 * box itself (which then needs tabIndex -1); left alone when something inside already has it.
 * Returns the function that gives focus back to where it was (`openedFrom` where the caller saw
 * it before the box was drawn), to call once the box closes; nothing is focused if that element
 * has left the page meanwhile.
 */
export function enterFocus(box: HTMLElement, focusBox = false, openedFrom?: Element | null): () => void {
  // Read without `instanceof HTMLElement`: a document of another realm (a frame, a test's own
  // jsdom) has its own element classes.
  const active = (openedFrom === undefined ? document.activeElement : openedFrom) as HTMLElement | null;
  const before = typeof active?.focus === 'function' ? active : null;
  if (!box.contains(document.activeElement)) ((focusBox ? null : focusablesIn(box)[0]) ?? box).focus();
  return () => {
    if (before?.isConnected && before !== document.body) before.focus();
  };
}

/** The parts of a key press the rules read, shared by React's and the DOM's events. */
export interface KeyPress {
  key: string;
  shiftKey: boolean;
  preventDefault(): void;
  stopPropagation(): void;
}

/**
 * Applies the modal keyboard rules to one key press inside (or, for a document listener, while)
 * the box is open: Tab and Shift+Tab wrap around its controls and never leave it; Escape, when
 * the box has an `onEscape`, goes no further (a modal beneath stays open) and calls it, the
 * same path as the box's own close button, so a box that refuses to close while busy refuses
 * Escape too.
 */
export function keepKeysInside(box: HTMLElement, event: KeyPress, onEscape?: () => void): void {
  if (event.key === 'Escape' && onEscape) {
    event.preventDefault();
    event.stopPropagation();
    onEscape();
    return;
  }
  if (event.key !== 'Tab') return;
  const focusables = focusablesIn(box);
  if (focusables.length === 0) {
    event.preventDefault();
    return;
  }
  const first = focusables[0];
  const last = focusables[focusables.length - 1];
  // From the box itself (or anything not in the tab order) the next stop is still inside.
  if (!focusables.includes(document.activeElement as HTMLElement)) {
    event.preventDefault();
    (event.shiftKey ? last : first).focus();
  } else if (event.shiftKey && document.activeElement === first) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && document.activeElement === last) {
    event.preventDefault();
    first.focus();
  }
}
