import { useCallback, useEffect, useState } from 'react';
import { readAuthSession } from '@/core/app/session/authSession';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { DB } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { refIdOf } from '../utils/midTermReport';

type Rec = Record<string, unknown>;

export interface TermChoice extends Rec {
  id: string;
  name?: string | null;
}

export interface TeacherTerms {
  school: DataRecord | null;
  terms: TermChoice[];
  currentTerm: TermChoice | null;
}

/**
 * The terms a report page offers: the signed-in user's school (local store `schools`), its current
 * session's terms and the term at the session's current position. Before the first sync brings
 * them the only choice is `fallback`, the class page's term, when one is given.
 */
export function useTeacherTerms(fallback: Rec | null = null): TeacherTerms {
  const schoolId = useSchoolIdForRole(readAuthSession()?.type ?? '');
  const schoolRead = useLoadFromDB({ store: 'schools', id: schoolId, enabled: !!schoolId });
  const school = schoolId ? (schoolRead.items[0] ?? null) : null;
  const sessionId = school ? (refIdOf(school.sessionId) ?? refIdOf(school.session)) : null;
  const [found, setFound] = useState<{ terms: TermChoice[]; current: TermChoice | null }>({ terms: [], current: null });
  const [pulled, setPulled] = useState(0);
  const reread = useCallback(() => setPulled((n) => n + 1), []);
  useSyncReload('sessions', reread);
  useSyncReload('terms', reread);

  useEffect(() => {
    let live = true;
    if (!sessionId) return undefined;
    DB.get('sessions_with_terms', sessionId)
      .then((session) => {
        if (!live) return;
        const terms = (Array.isArray(session?.terms) ? (session.terms as TermChoice[]) : []).filter((t) => t?.id);
        const index = Number(session?.currentTerm);
        setFound({ terms, current: Number.isInteger(index) ? (terms[index] ?? null) : null });
      })
      .catch((error: unknown) => console.error('[useTeacherTerms] terms load failed:', error));
    return () => {
      live = false;
    };
  }, [sessionId, pulled]);

  const fallbackId = refIdOf(fallback);
  if (found.terms.length > 0) return { school, terms: found.terms, currentTerm: found.current };
  const only = fallback && fallbackId ? ({ ...fallback, id: fallbackId } as TermChoice) : null;
  return { school, terms: only ? [only] : [], currentTerm: only };
}
