import { useMemo } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { mergeSubjectEntries, type SubjectEntry } from '../utils/questionEditor';

export type EditorRole = 'admin' | 'teacher';

interface SubjectRow {
  id: string;
  name?: string | null;
}
interface AssignmentRow {
  id: string;
  subjectId?: string | null;
  classes?: number[] | null;
}

/** The author's subjects: every subject at every level for the school, the teacher's own otherwise. */
export function useSubjectEntries(role: EditorRole, classCount: number): SubjectEntry[] {
  const teacher = useAppSelector((state) => state.teacher.teacher as Record<string, unknown>);
  const subjects = useLoadFromDB<SubjectRow>({ store: 'subjects', pageSize: 500 });
  const teacherId = typeof teacher.id === 'string' ? teacher.id : '';
  const assignments = useLoadFromDB<AssignmentRow>({
    store: 'subject_assignments',
    filters: { teacherId },
    pageSize: 200,
    enabled: role === 'teacher' && Boolean(teacherId),
  });
  return useMemo(() => {
    const all = Array.from({ length: classCount }, (_, i) => i);
    if (role === 'admin') return mergeSubjectEntries(subjects.items.map((s) => ({ subject: s, classes: all })));
    const nameOf = (id: string) => subjects.items.find((s) => s.id === id)?.name ?? null;
    const own = (Array.isArray(teacher.subjects) ? teacher.subjects : []).flatMap((entry) => {
      const e = entry as { subject?: { id?: string; name?: string }; classes?: number[] } | null;
      return e?.subject?.id
        ? [{ subject: { id: e.subject.id, name: e.subject.name ?? nameOf(e.subject.id) }, classes: e.classes ?? [] }]
        : [];
    });
    const assigned = assignments.items.flatMap((a) =>
      a.subjectId ? [{ subject: { id: a.subjectId, name: nameOf(a.subjectId) }, classes: a.classes ?? [] }] : [],
    );
    return mergeSubjectEntries([...own, ...assigned]);
  }, [role, classCount, subjects.items, teacher.subjects, assignments.items]);
}
