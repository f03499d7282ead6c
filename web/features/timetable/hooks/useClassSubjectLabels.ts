import { useMemo } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import type { ClassSubjectLabels } from '../utils/availability';
import { parseJsonList } from '../utils/week';

interface SectionRow {
  id: string;
  section?: string | null;
  class?: unknown;
}

/** A class section's label: the class name and the section letter, leaving out what is missing. */
export function sectionLabel(row: SectionRow): string | null {
  const klass = parseJsonList(row.class, null) as { name?: unknown } | null;
  const parts = [klass && typeof klass === 'object' ? klass.name : null, row.section].filter(
    (part): part is string => typeof part === 'string' && part !== '',
  );
  return parts.length > 0 ? parts.join(' ') : null;
}

/** Lookups of class section labels and subject names for lists of lessons. */
export function useClassSubjectLabels(): ClassSubjectLabels {
  const sections = useLoadFromDB<SectionRow>({ store: 'class_sections_with_details', pageSize: 1000 });
  const subjects = useLoadFromDB<{ id: string; name?: string }>({ store: 'subjects', pageSize: 1000 });
  return useMemo(() => {
    const sectionById = new Map(sections.items.map((row) => [String(row.id), sectionLabel(row)]));
    const subjectById = new Map(subjects.items.map((row) => [String(row.id), row.name ?? null]));
    return {
      section: (id) => (id == null ? null : (sectionById.get(String(id)) ?? null)),
      subject: (id) => (id == null ? null : (subjectById.get(String(id)) ?? null)),
    };
  }, [sections.items, subjects.items]);
}
