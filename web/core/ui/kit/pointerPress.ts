/**
 * Whether a mouse, pen or finger press is under way on the page, so a widget
 * can hold back a change of layout until the press has made its click: moving
 * the button under a pressed pointer makes the press miss it.
 */
let pressing = false;
let listening = false;
const waiting = new Set<() => void>();

function listen() {
  if (listening || typeof document === 'undefined') return;
  listening = true;
  document.addEventListener('pointerdown', () => (pressing = true), true);
  const end = () =>
    // The click a press makes is dispatched after its pointerup: let it land first.
    setTimeout(() => {
      pressing = false;
      const callbacks = [...waiting];
      waiting.clear();
      for (const callback of callbacks) callback();
    });
  document.addEventListener('pointerup', end, true);
  document.addEventListener('pointercancel', end, true);
}

/** Starts watching presses; a widget that asks `afterPress` calls this once it is mounted. */
export const watchPresses = listen;

/**
 * While a press is under way: calls `callback` once it has ended and answers a
 * function that cancels that. With no press under way: answers null.
 */
export function afterPress(callback: () => void): (() => void) | null {
  if (!pressing) return null;
  waiting.add(callback);
  return () => void waiting.delete(callback);
}
