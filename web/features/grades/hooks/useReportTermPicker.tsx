import { useEffect, useMemo, useState } from 'react';
import { readAuthSession } from '@/core/app/session/authSession';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { DB } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitSelect } from '@/core/ui/compact/kit';

type Rec = Record<string, unknown>;

const idOf = (value: unknown): string | null => {
  if (typeof value === 'string' && value) return value;
  const id = (value as { id?: unknown } | null | undefined)?.id;
  return typeof id === 'string' && id ? id : null;
};

/**
 * The term a student page shows: the school's current term until the user picks another; the
 * picker is a drop-down of the school's terms, its first choice "All terms" meaning none.
 */
export function useReportTermPicker(): { termId: string | null; picker: JSX.Element; school: DataRecord | null } {
  const schoolId = useSchoolIdForRole(readAuthSession()?.type ?? '');
  const schoolRead = useLoadFromDB({ store: 'schools', id: schoolId, enabled: !!schoolId });
  const school = schoolId ? (schoolRead.items[0] ?? null) : null;
  const sessionId = school ? (idOf(school.sessionId) ?? idOf(school.session)) : null;
  const [terms, setTerms] = useState<Rec[]>([]);
  const [currentTermId, setCurrentTermId] = useState<string | null>(null);
  const [chosen, setChosen] = useState<{ id: string | null } | null>(null);

  useEffect(() => {
    let live = true;
    if (!sessionId) return undefined;
    DB.get('sessions_with_terms', sessionId)
      .then((session) => {
        if (!live) return;
        const list = Array.isArray(session?.terms) ? (session.terms as Rec[]) : [];
        const index = Number(session?.currentTerm);
        setTerms(list);
        setCurrentTermId(Number.isInteger(index) ? idOf(list[index]) : null);
      })
      .catch((error: unknown) => console.error('[useReportTermPicker] terms load failed:', error));
    return () => {
      live = false;
    };
  }, [sessionId]);

  const termId = chosen ? chosen.id : currentTermId;
  const options = useMemo(
    () => [['', 'All terms'] as const, ...terms.map((t) => [String(t.id), String(t.name ?? '')] as const)],
    [terms],
  );
  const picker = (
    <KitSelect
      aria-label="Term"
      value={termId ?? ''}
      options={options}
      onChange={(event) => setChosen({ id: event.target.value || null })}
    />
  );
  return { termId, picker, school };
}
