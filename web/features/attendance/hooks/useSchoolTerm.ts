import { readAuthSession } from '@/core/app/session/authSession';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import type { TermDates } from '../utils/studentDay';

type Rec = Record<string, unknown>;

const idOf = (value: unknown): string | null => {
  if (typeof value === 'string' && value) return value;
  const id = (value as { id?: unknown } | null | undefined)?.id;
  return typeof id === 'string' && id ? id : null;
};

export interface SchoolTerm {
  schoolId: string | null;
  school: Rec | null;
  /** The session's term at its current-term index, or null until both are read. */
  term: (TermDates & { name?: string | null }) | null;
}

/**
 * The signed-in user's school and its current term, read again whenever a sync brings the school or
 * its session, so a page opened before the first sync finished still finds the term.
 */
export function useSchoolTerm(): SchoolTerm {
  const schoolId = useSchoolIdForRole(readAuthSession()?.type ?? '') ?? null;
  const school = (useLoadFromDB({ store: 'schools', id: schoolId ?? undefined, enabled: !!schoolId }).items[0] ??
    null) as Rec | null;
  const sessionId = school ? (idOf(school.sessionId) ?? idOf(school.session)) : null;
  const session = useLoadFromDB({ store: 'sessions_with_terms', id: sessionId ?? undefined, enabled: !!sessionId })
    .items[0] as Rec | undefined;
  const terms = Array.isArray(session?.terms) ? (session.terms as SchoolTerm['term'][]) : [];
  const index = Number(session?.currentTerm);
  return { schoolId, school, term: Number.isInteger(index) ? (terms[index] ?? null) : null };
}
