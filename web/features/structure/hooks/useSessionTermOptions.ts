import { useMemo } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import {
  activeSessionIdOf,
  pickCurrentSessionId,
  toSessionOption,
  type SessionOption,
  type SessionRow,
  type SessionTerm,
} from '../utils/sessions';

export interface SessionTermOptions {
  /** Newest year first. */
  sessions: SessionOption[];
  loading: boolean;
  /** The school's active session when it is stored here, else the newest; empty without sessions. */
  currentSessionId: string;
  termsOf: (sessionId: string) => SessionTerm[];
  termIdsOf: (sessionId: string) => string[];
  sessionOfTerm: (termId: string) => SessionOption | null;
}

const MAX_SESSIONS = 100;

/** The local sessions as choices of a session-and-term filter. */
export function useSessionTermOptions(): SessionTermOptions {
  const activeSessionId = useAppSelector((state) => activeSessionIdOf(state.school.school));
  const { items, loading } = useLoadFromDB<SessionRow>({
    store: 'sessions_with_terms_and_cass',
    orderBy: 'year DESC',
    pageSize: MAX_SESSIONS,
  });
  return useMemo(() => {
    const sessions = items.map(toSessionOption);
    const byId = new Map(sessions.map((session) => [session.id, session]));
    const termsOf = (sessionId: string) => byId.get(sessionId)?.terms ?? [];
    return {
      sessions,
      loading,
      currentSessionId: pickCurrentSessionId(sessions, activeSessionId),
      termsOf,
      termIdsOf: (sessionId: string) => termsOf(sessionId).map((term) => term.id),
      sessionOfTerm: (termId: string) => sessions.find((session) => session.terms.some((t) => t.id === termId)) ?? null,
    };
  }, [items, loading, activeSessionId]);
}
