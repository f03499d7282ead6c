import { useState } from 'react';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { TermSelect } from '../components/ReadOnlyReports';
import { useTeacherTerms } from './useTeacherTerms';

/**
 * The term a student page shows: none until the school's current term is known, then that term
 * until the user picks another; the picker is the term select of the school's terms, its first
 * choice "All terms" meaning none.
 */
export function useReportTermPicker(): { termId: string | null; picker: JSX.Element; school: DataRecord | null } {
  const { school, terms, currentTerm } = useTeacherTerms();
  const [chosen, setChosen] = useState<{ id: string | null } | null>(null);
  const termId = chosen ? chosen.id : (currentTerm?.id ?? null);
  const picker = <TermSelect terms={terms} value={termId} onChange={(id) => setChosen({ id })} />;
  return { termId, picker, school };
}
