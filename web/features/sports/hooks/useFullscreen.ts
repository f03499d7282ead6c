import { useCallback, useEffect, useState, type RefObject } from 'react';

/**
 * Whether the document is shown full screen, following `fullscreenchange` (so leaving with Escape
 * or the window's own controls is seen too), and a toggle that asks the web view to show `target`
 * full screen or to leave it. A refused request changes nothing.
 */
export function useFullscreen(target: RefObject<HTMLElement | null>) {
  const [isFullscreen, setIsFullscreen] = useState(() => !!document.fullscreenElement);
  useEffect(() => {
    const follow = () => setIsFullscreen(!!document.fullscreenElement);
    document.addEventListener('fullscreenchange', follow);
    return () => document.removeEventListener('fullscreenchange', follow);
  }, []);
  const toggle = useCallback(() => {
    const asked = document.fullscreenElement ? document.exitFullscreen?.() : target.current?.requestFullscreen?.();
    void Promise.resolve(asked).catch(() => undefined);
  }, [target]);
  return { isFullscreen, toggle };
}
