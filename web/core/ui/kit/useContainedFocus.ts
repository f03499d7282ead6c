import { useEffect, useRef, type KeyboardEvent, type RefObject } from 'react';
import { enterFocus, keepKeysInside } from './containFocus';

/**
 * Keeps the keyboard inside a modal box while `active`: focus moves into it when it opens (to
 * the first control, or with `focusBox` to the box itself, which then needs tabIndex -1; unless
 * something inside already took it), Tab and Shift+Tab wrap around inside it, Escape calls
 * `onEscape` where one is given, and focus goes back to where it was once the box closes. Put
 * `ref` on the box and `onKeyDown` on it or on an element around it.
 */
export function useContainedFocus<T extends HTMLElement>(
  active: boolean,
  focusBox = false,
  onEscape?: () => void,
): { ref: RefObject<T>; onKeyDown: (event: KeyboardEvent) => void } {
  const ref = useRef<T>(null);
  // The latest handler, so a caller's fresh closure (its busy flag) decides, not the first one.
  const escape = useRef(onEscape);
  escape.current = onEscape;

  // Where focus was as the box began to open, read while rendering: a field that focuses itself
  // as it mounts (autoFocus) has taken it by the time the effect runs, and closing would then
  // give focus back to nothing.
  const openedFrom = useRef<Element | null>(null);
  const wasActive = useRef(false);
  if (active && !wasActive.current)
    openedFrom.current = typeof document === 'undefined' ? null : document.activeElement;
  wasActive.current = active;

  useEffect(() => {
    const box = ref.current;
    if (!active || !box) return undefined;
    return enterFocus(box, focusBox, openedFrom.current);
  }, [active, focusBox]);

  const onKeyDown = (event: KeyboardEvent) => {
    if (!ref.current) return;
    keepKeysInside(ref.current, event, escape.current && (() => escape.current?.()));
  };

  return { ref, onKeyDown };
}
