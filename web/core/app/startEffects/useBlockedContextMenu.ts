import { useEffect } from 'react';

/** The web view's own menu (reload, inspect, …) never opens, in text fields neither. */
export function useBlockedContextMenu(): void {
  useEffect(() => {
    const block = (event: Event) => event.preventDefault();
    document.addEventListener('contextmenu', block);
    return () => document.removeEventListener('contextmenu', block);
  }, []);
}
