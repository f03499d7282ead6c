import { useCallback, useEffect, useRef, useState } from 'react';
import {
  currentTermOf,
  filterLabel,
  firstChoice,
  type AnalyticsChoice,
  type FilterSessionRow,
} from '../utils/analyticsFilter';

/** How long the page waits for session rows before it counts with all sessions. */
export const FILTER_FALLBACK_MS = 1_500;

/**
 * The page's session and term: chosen once when the session rows arrive (the school's own session
 * and its current term), or all sessions when none have come 1,500 ms after the school is known.
 * `ready` says the page may count.
 */
export function useAnalyticsFilter(schoolId: string, schoolSessionId: string, rows: readonly FilterSessionRow[]) {
  const [choice, setChoice] = useState<AnalyticsChoice>({ sessionId: '', termId: '' });
  const [ready, setReady] = useState(false);
  const chosen = useRef(false);

  useEffect(() => {
    if (chosen.current || rows.length === 0) return;
    chosen.current = true;
    setChoice(firstChoice(rows, schoolSessionId));
    setReady(true);
  }, [rows, schoolSessionId]);

  useEffect(() => {
    if (!schoolId) return undefined;
    const timer = setTimeout(() => setReady(true), FILTER_FALLBACK_MS);
    return () => clearTimeout(timer);
  }, [schoolId]);

  const chooseSession = useCallback(
    (sessionId: string) => {
      chosen.current = true;
      setChoice({ sessionId, termId: sessionId ? currentTermOf(rows.find((r) => r.id === sessionId)) : '' });
    },
    [rows],
  );
  const chooseTerm = useCallback((termId: string) => setChoice((c) => ({ ...c, termId })), []);

  return { choice, ready, label: filterLabel(rows, choice), chooseSession, chooseTerm };
}
