import { useMemo, useRef } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { byId } from '../utils/studentGrades';

type Rec = Record<string, unknown>;

export interface StudentGradeRecords {
  grades: Rec[];
  /** True until the first read of the grades has finished. */
  gradesPending: boolean;
  terms: Rec[];
  sessions: Rec[];
  termsById: Map<string, Rec>;
  sessionsById: Map<string, Rec>;
}

/**
 * A student's grade records from this computer, with the terms and sessions that place them. The
 * reads follow the local stores, so a sync that brings new grades shows them.
 */
export function useStudentGradeRecords(studentId: string): StudentGradeRecords {
  const enabled = !!studentId;
  const grades = useLoadFromDB<Rec>({
    store: 'grade_records_with_details',
    filters: { studentId },
    pageSize: 5000,
    enabled,
  });
  const terms = useLoadFromDB<Rec>({ store: 'terms', pageSize: 1000, enabled });
  const sessions = useLoadFromDB<Rec>({ store: 'sessions', pageSize: 500, enabled });
  // The hook starts idle: the first render comes before its first read has begun.
  const started = useRef(false);
  if (grades.loading) started.current = true;
  const termsById = useMemo(() => byId(terms.items), [terms.items]);
  const sessionsById = useMemo(() => byId(sessions.items), [sessions.items]);
  return {
    grades: grades.items,
    gradesPending: grades.items.length === 0 && (!started.current || grades.loading),
    terms: terms.items,
    sessions: sessions.items,
    termsById,
    sessionsById,
  };
}
