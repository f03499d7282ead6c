/** The class-teacher picker: which sections a teacher may lead, how they are named and what a change does. */
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';

export type SectionRecord = Record<string, unknown>;

const refId = (value: unknown): string | null => {
  if (typeof value === 'string' && value) return value;
  if (value && typeof value === 'object' && typeof (value as { id?: unknown }).id === 'string')
    return (value as { id: string }).id;
  return null;
};

const classOf = (section: SectionRecord) =>
  (section.class && typeof section.class === 'object' ? section.class : {}) as Record<string, unknown>;

export const sectionTeacherId = (section: SectionRecord): string | null =>
  refId(section.classTeacherId) ?? refId(section.classTeacher);

export const currentSectionOf = (sections: readonly SectionRecord[], teacherId: string): SectionRecord | null =>
  sections.find((s) => sectionTeacherId(s) === teacherId) ?? null;

/** Live sections, plus the teacher's current one even when retired; by level, then section text. */
export function classTeacherChoices(sections: readonly SectionRecord[], teacherId: string): SectionRecord[] {
  const current = currentSectionOf(sections, teacherId);
  const live = sections.filter(
    (s) => s === current || (s.classStatus !== 'RETIRED' && classOf(s).status !== 'RETIRED'),
  );
  const level = (s: SectionRecord) => Number(classOf(s).classNum ?? 0) || 0;
  return [...live].sort(
    (a, b) => level(a) - level(b) || String(a.section ?? '').localeCompare(String(b.section ?? '')),
  );
}

export const sectionLabel = (section: SectionRecord): string =>
  `${titleCase(String(classOf(section).name ?? ''), true)} ${String(section.section ?? '')}`.trim();

/** The display name of the section's class teacher when that is someone other than this teacher. */
export function otherClassTeacher(section: SectionRecord | null, teacherId: string): string | null {
  if (!section) return null;
  const id = sectionTeacherId(section);
  if (!id || id === teacherId) return null;
  const teacher = section.classTeacher && typeof section.classTeacher === 'object' ? section.classTeacher : null;
  return formatPersonName(teacher as Record<string, unknown> | null) || 'Another teacher';
}

export function choiceLabel(section: SectionRecord, teacherId: string): string {
  const other = otherClassTeacher(section, teacherId);
  return other ? `${sectionLabel(section)} (now ${other})` : sectionLabel(section);
}

export function takeoverWarning(section: SectionRecord | null, teacherId: string): string | null {
  const other = otherClassTeacher(section, teacherId);
  return other && section ? `${other} will no longer be the class teacher of ${sectionLabel(section)}.` : null;
}

/** Whether a chosen section (null for none) is a change from the teacher's current one. */
export const isClassTeacherChange = (current: SectionRecord | null, chosenId: string | null) =>
  (current ? String(current.id) : null) !== chosenId;
