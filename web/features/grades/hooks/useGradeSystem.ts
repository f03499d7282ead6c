import { useMemo } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { normalizeGradeSystem, type GradeSystem } from '@qen/contract';

interface LocalSchool {
  reportPreferences?: { gradeSystem?: unknown } | null;
}

const gradeSystemOf = (school: LocalSchool | Record<string, unknown> | undefined): unknown =>
  (school?.reportPreferences as LocalSchool['reportPreferences'])?.gradeSystem;

/**
 * The school's grade system for screens: the signed-in school's own bands when the state store
 * holds them (the administrator); otherwise those of the local school record, which a teacher's
 * sync pulls. The default scale while that read is pending and when the school has set none.
 */
export function useGradeSystem(): GradeSystem {
  const signedIn = useAppSelector((state) => gradeSystemOf(state.school.school));
  const fromState = Array.isArray(signedIn) && signedIn.length > 0;
  const { items } = useLoadFromDB<LocalSchool>({ store: 'schools', pageSize: 1, enabled: !fromState });
  const local = gradeSystemOf(items[0]);
  return useMemo(() => normalizeGradeSystem(fromState ? signedIn : local), [fromState, signedIn, local]);
}
