import { useRef } from 'react';

/**
 * Whether a local read has finished at least once. The first read has not begun on the first
 * render, so only its end tells that a missing row is really missing.
 */
export function useReadSettled(loading: boolean): boolean {
  const sawRead = useRef(false);
  if (loading) sawRead.current = true;
  return sawRead.current && !loading;
}
