import { useEffect } from 'react';
import { DB } from '@/core/data/DB';

/** Locks the app on Ctrl+Shift+L (⌘⇧L on a Mac keyboard), as the header's Lock button does. */
export function useLockShortcut(): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || !event.shiftKey || event.key.toLowerCase() !== 'l') return;
      event.preventDefault();
      DB.lockNow();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
}
