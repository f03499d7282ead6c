import { useEffect, useState } from 'react';
import { DB } from '@/core/data/DB';
import type { SubjectOption } from '../components/AwardForm';

/** The school's subjects, for an award given for one subject; none until the school is known. */
export function useSchoolSubjects(schoolId: string): SubjectOption[] {
  const [subjects, setSubjects] = useState<SubjectOption[]>([]);
  useEffect(() => {
    if (!schoolId) return;
    let current = true;
    DB.records
      .getAll('subjects')
      .then((rows) => {
        if (!current) return;
        setSubjects(
          rows
            .filter((row) => !row.schoolId || row.schoolId === schoolId)
            .map((row) => ({ id: String(row.id), name: String(row.name ?? '') })),
        );
      })
      .catch((error: unknown) => console.error('[AwardsManager] subjects not read:', error));
    return () => {
      current = false;
    };
  }, [schoolId]);
  return subjects;
}
