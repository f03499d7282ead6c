import { useEffect, useRef, type KeyboardEvent, type RefObject } from 'react';

const FOCUSABLE =
  'a[href], button:not(:disabled), input:not(:disabled), select:not(:disabled), textarea:not(:disabled), [tabindex]:not([tabindex="-1"])';

function focusablesIn(container: HTMLElement): HTMLElement[] {
  return [...container.querySelectorAll<HTMLElement>(FOCUSABLE)];
}

/**
 * Keeps the keyboard inside a modal box while `active`: focus moves into it when it opens (to
 * the first control, or with `focusBox` to the box itself, which then needs tabIndex -1; unless
 * something inside already took it), Tab and Shift+Tab wrap around inside it, and focus goes
 * back to where it was once the box closes. Put `ref` on the box and `onKeyDown` on it or on an
 * element around it.
 */
export function useContainedFocus<T extends HTMLElement>(
  active: boolean,
  focusBox = false,
): { ref: RefObject<T>; onKeyDown: (event: KeyboardEvent) => void } {
  const ref = useRef<T>(null);

  useEffect(() => {
    const box = ref.current;
    if (!active || !box) return undefined;
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    if (!box.contains(document.activeElement)) ((focusBox ? null : focusablesIn(box)[0]) ?? box).focus();
    return () => {
      if (before?.isConnected) before.focus();
    };
  }, [active, focusBox]);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Tab' || !ref.current) return;
    const focusables = focusablesIn(ref.current);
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
  };

  return { ref, onKeyDown };
}
