import { useCallback, useEffect, useMemo, useState } from 'react';
import { DB } from '@/core/data/DB';
import { useAppSelector } from '@/core/app/store/hooks';
import {
  classNamesOf,
  liveClassesAndSections,
  sessionIdOf,
  sectionsForSubject as sectionsOf,
  subjectTable,
  teachingClassLevelName,
  termsOf,
  type TeachingOptions,
} from '../utils/teachingOptions';

type Rec = Record<string, unknown>;

const EMPTY: TeachingOptions = { classes: [], sections: [], classNames: [], terms: [], currentTermId: null };

const idOf = (value: unknown): string | null =>
  typeof value === 'string' && value ? value : ((value as { id?: string } | null | undefined)?.id ?? null);

/**
 * The subjects, class sections and terms the signed-in teacher may choose on the teaching screens,
 * read once per teacher and school from the local stores.
 */
export function useTeacherTeachingOptions() {
  const teacher = useAppSelector((state) => state.teacher.teacher as Rec);
  const teacherId = idOf(teacher?.id);
  const schoolId = idOf(teacher?.schoolId) ?? idOf(teacher?.school);
  const [options, setOptions] = useState<TeachingOptions>(EMPTY);
  const [refLoading, setRefLoading] = useState(true);

  useEffect(() => {
    if (!teacherId) return undefined;
    let current = true;
    setRefLoading(true);
    (async () => {
      const [classes, sections, school] = await Promise.all([
        DB.getAll('classes'),
        DB.getAll('class_sections'),
        schoolId ? DB.get('schools', schoolId) : Promise.resolve(null),
      ]);
      const sessionId = sessionIdOf(school);
      const session = sessionId ? await DB.get('sessions_with_terms', sessionId) : null;
      if (!current) return;
      setOptions({
        ...liveClassesAndSections(classes, sections),
        classNames: classNamesOf(school),
        ...termsOf(session),
      });
    })()
      .catch((error: unknown) => console.error('[useTeacherTeachingOptions] load failed:', error))
      .finally(() => {
        if (current) setRefLoading(false);
      });
    return () => {
      current = false;
    };
  }, [teacherId, schoolId]);

  const table = useMemo(() => subjectTable(teacher?.subjects), [teacher?.subjects]);
  const subjects = useMemo(
    () => table.map(({ id, name }) => ({ id, name })).sort((a, b) => a.name.localeCompare(b.name)),
    [table],
  );
  const gradesForSubject = useCallback(
    (subjectId: string) =>
      (table.find((entry) => entry.id === subjectId)?.grades ?? []).map((classGrade) => ({
        classGrade,
        name: teachingClassLevelName(options, classGrade),
      })),
    [options, table],
  );
  const sectionsForSubject = useCallback(
    (subjectId: string) =>
      sectionsOf(
        options,
        table.find((entry) => entry.id === subjectId),
      ),
    [options, table],
  );

  return {
    teacher,
    schoolId,
    refLoading,
    terms: options.terms,
    currentTermId: options.currentTermId,
    subjects,
    gradesForSubject,
    sectionsForSubject,
  };
}
