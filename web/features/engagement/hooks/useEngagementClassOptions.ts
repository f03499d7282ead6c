import { useMemo } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';

interface SectionRow {
  id: string;
  section?: string | null;
  classStatus?: string | null;
  class?: { name?: string | null; status?: string | null } | null;
}

export interface ClassOption {
  id: string;
  label: string;
}

/** The label of a class section: the class name and the section, or "Class" when both are empty. */
export const classOptionLabel = (row: SectionRow) =>
  [row.class?.name, row.section].filter((part) => part && part.trim()).join(' ') || 'Class';

/** The class sections of classes still in use, for the engagement screens' class filters, by label. */
export function classOptionsOf(rows: readonly SectionRow[]): ClassOption[] {
  return rows
    .filter((row) => row.classStatus !== 'RETIRED' && row.class?.status !== 'RETIRED')
    .map((row) => ({ id: row.id, label: classOptionLabel(row) }))
    .sort((a, b) => a.label.localeCompare(b.label, undefined, { numeric: true }));
}

export function useEngagementClassOptions(): ClassOption[] {
  const sections = useLoadFromDB<SectionRow>({ store: 'class_sections_with_details', pageSize: 200 });
  return useMemo(() => classOptionsOf(sections.items), [sections.items]);
}
