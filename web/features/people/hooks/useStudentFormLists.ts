import { useEffect, useMemo } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncFetch } from '@/core/sync/hooks/useSyncFetch';
import { isActiveClub, isDeleted } from '@/features/clubs';
import type { SubjectOption } from '../components/SubjectPicker';

export interface ClassOption {
  id: string;
  name: string;
  status?: string | null;
  sections: Array<{ id: string; section: string }>;
}

export interface ClubOption {
  id: string;
  name: string;
  /** A club that no longer meets is offered only to a student already in it. */
  isActive: boolean;
}

export interface StudentFormLists {
  schoolId: string;
  classes: ClassOption[];
  subjects: SubjectOption[];
  examTypes: Array<{ id: string; type: string }>;
  /** The school's clubs: a student's extracurricular activities are clubs, by id. */
  extracurriculars: ClubOption[];
}

const PAGE = 500;

/** The view gives a class's sections as JSON text; a row read before it was parsed is read here. */
function sectionsOf(value: unknown): ClassOption['sections'] {
  let list: unknown = value;
  if (typeof value === 'string') {
    try {
      list = JSON.parse(value);
    } catch {
      list = [];
    }
  }
  if (!Array.isArray(list)) return [];
  return list
    .filter((s): s is { id: string; section?: unknown } => !!s && typeof (s as { id?: unknown }).id === 'string')
    .map((s) => ({ id: s.id, section: String(s.section ?? '') }));
}

/**
 * Reads a list for the form from the local store, asking the server once when the store is empty
 * (and reading again when that fetch is through).
 */
function useLocalList(store: string, schoolId: string, fetchStore: string | null) {
  const list = useLoadFromDB<Record<string, unknown>>({ store, pageSize: PAGE, enabled: !!schoolId });
  const { status } = useSyncFetch(
    fetchStore,
    { school: schoolId },
    {
      skip: !schoolId || list.loading || list.items.length > 0,
    },
  );
  const { reload } = list;
  useEffect(() => {
    if (status === 'success') void reload();
  }, [status, reload]);
  return list.items;
}

export interface StudentFormListsOptions {
  /** Ask the server for classes and subjects when their store is empty (the default). */
  fetchWhenEmpty?: boolean;
}

/**
 * The classes, subjects, exam types and clubs the student form offers, from this computer's records.
 * The houses are the server's alone (`useSchoolHouseNames`).
 */
export function useStudentFormLists({ fetchWhenEmpty = true }: StudentFormListsOptions = {}): StudentFormLists {
  const school = useAppSelector((state) => state.school.school) as Record<string, unknown>;
  const schoolId = typeof school?.id === 'string' ? school.id : '';
  const classRows = useLocalList('classes_with_sections', schoolId, fetchWhenEmpty ? 'classes' : null);
  const subjectRows = useLocalList('subjects', schoolId, fetchWhenEmpty ? 'subjects' : null);
  const examTypeRows = useLocalList('exam_types', schoolId, null);
  const clubRows = useLocalList('clubs', schoolId, null);

  return useMemo(
    () => ({
      schoolId,
      classes: classRows
        .filter((c) => c.status !== 'RETIRED')
        .map((c) => ({
          id: String(c.id),
          name: String(c.name ?? ''),
          status: c.status as string,
          sections: sectionsOf(c.sections),
        })),
      subjects: subjectRows.map((s) => ({ id: String(s.id), name: typeof s.name === 'string' ? s.name : '' })),
      examTypes: examTypeRows.map((e) => ({ id: String(e.id), type: String(e.type ?? e.name ?? '') })),
      extracurriculars: clubRows
        .filter((c) => !isDeleted(c))
        .map((c) => ({ id: String(c.id), name: String(c.name ?? ''), isActive: isActiveClub(c) }))
        .sort((a, b) => a.name.localeCompare(b.name)),
    }),
    [schoolId, classRows, subjectRows, examTypeRows, clubRows],
  );
}
