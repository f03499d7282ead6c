import { useCallback, useContext, useEffect, useMemo, useState } from 'react';
import { DB } from '@/core/data/DB';
import { SyncEventsContext } from '@/core/data/syncEvents';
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

/** The stores the options are read from: a sync that brings any of them reads them again. */
const SOURCES = new Set([
  'classes',
  'class_sections',
  'schools',
  'sessions',
  'terms',
  'subjects',
  'subject_assignments',
]);

const idOf = (value: unknown): string | null =>
  typeof value === 'string' && value ? value : ((value as { id?: string } | null | undefined)?.id ?? null);

/**
 * The teacher's subject assignments as the local store keeps them, in the shape of the sign-in's
 * `subjects` ({subject {id, name}, classes}): the teacher's record the frame reads back from the
 * local database names its subjects by id only.
 */
function ownAssignments(assignments: readonly Rec[], subjects: readonly Rec[], teacherId: string): Rec[] {
  return assignments
    .filter((a) => !a._deleted && (idOf(a.teacherId) ?? idOf(a.teacher)) === teacherId)
    .map((a) => {
      const id = idOf(a.subjectId) ?? idOf(a.subject);
      return { subject: id ? { id, name: subjects.find((s) => s.id === id)?.name ?? '' } : null, classes: a.classes };
    });
}

/**
 * The subjects, class sections and terms the signed-in teacher may choose on the teaching screens,
 * read once per teacher and school from the local stores.
 */
export function useTeacherTeachingOptions() {
  const teacher = useAppSelector((state) => state.teacher.teacher as Rec);
  const teacherId = idOf(teacher?.id);
  const schoolId = idOf(teacher?.schoolId) ?? idOf(teacher?.school);
  const [options, setOptions] = useState<TeachingOptions>(EMPTY);
  const [assignments, setAssignments] = useState<Rec[]>([]);
  // "Loading" means the options of this teacher and school have never been read: a later reading
  // (a sync that brought classes or terms) keeps the ones shown, so a page open on them is not torn
  // down, with its open editor, every time a sync lands.
  const loadKey = teacherId ? `${teacherId}|${schoolId ?? ''}` : null;
  const [loadedKey, setLoadedKey] = useState<string | null>(null);
  const refLoading = !loadKey || loadedKey !== loadKey;
  // A teacher who opens the page before the first sync has brought the school's classes and terms
  // sees them once it has.
  const [generation, setGeneration] = useState(0);
  const syncEvents = useContext(SyncEventsContext);
  useEffect(
    () =>
      syncEvents?.on('syncSuccess', (event) => {
        if (event.pulled && SOURCES.has(event.store)) setGeneration((n) => n + 1);
      }),
    [syncEvents],
  );

  useEffect(() => {
    if (!teacherId) return undefined;
    let current = true;
    (async () => {
      const [classes, sections, school, subjects, allAssignments] = await Promise.all([
        DB.getAll('classes'),
        DB.getAll('class_sections'),
        schoolId ? DB.get('schools', schoolId) : Promise.resolve(null),
        DB.getAll('subjects'),
        DB.getAll('subject_assignments'),
      ]);
      const sessionId = sessionIdOf(school);
      const session = sessionId ? await DB.get('sessions_with_terms', sessionId) : null;
      if (!current) return;
      setAssignments(ownAssignments(allAssignments, subjects, teacherId));
      setOptions({
        ...liveClassesAndSections(classes, sections),
        classNames: classNamesOf(school),
        ...termsOf(session),
      });
    })()
      .catch((error: unknown) => console.error('[useTeacherTeachingOptions] load failed:', error))
      .finally(() => {
        if (current) setLoadedKey(loadKey);
      });
    return () => {
      current = false;
    };
  }, [teacherId, schoolId, loadKey, generation]);

  const table = useMemo(
    () => subjectTable([...(Array.isArray(teacher?.subjects) ? teacher.subjects : []), ...assignments]),
    [assignments, teacher?.subjects],
  );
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
