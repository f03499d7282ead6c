import { useCallback, useEffect, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { DB } from '@/core/data/DB';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { refIdOf } from '../utils/midTermReport';

type Rec = Record<string, unknown>;

export interface TermChoice extends Rec {
  id: string;
  name?: string | null;
}

/**
 * The terms a teacher's report page offers: the signed-in teacher's school's current session's
 * terms and its current term. Without them (the administrator's class page, or before the first
 * sync brings them) the only choice is `fallback`, the class page's term.
 */
export function useTeacherTerms(fallback: Rec | null): { terms: TermChoice[]; currentTerm: TermChoice | null } {
  const teacher = useAppSelector((state) => state.teacher.teacher as Rec | null | undefined);
  const schoolId = refIdOf(teacher?.schoolId) ?? refIdOf(teacher?.school);
  const school = useLoadFromDB({ store: 'schools', id: schoolId ?? undefined, enabled: !!schoolId });
  const record = schoolId ? (school.items[0] ?? null) : null;
  const sessionId = record ? (refIdOf(record.sessionId) ?? refIdOf(record.session)) : null;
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
      .catch((error: unknown) => console.error('[MidTermReport] terms load failed:', error));
    return () => {
      live = false;
    };
  }, [sessionId, pulled]);

  const fallbackId = refIdOf(fallback);
  if (found.terms.length > 0) return { terms: found.terms, currentTerm: found.current };
  const only = fallback && fallbackId ? ({ ...fallback, id: fallbackId } as TermChoice) : null;
  return { terms: only ? [only] : [], currentTerm: only };
}
