/** Grouping, ordering and the edit rules of the administrator's class list. */
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';

type Rec = Record<string, unknown>;

export interface ClassRecord extends Rec {
  id: string;
  name?: string | null;
  category?: string | null;
  classNum?: number | null;
  status?: string | null;
}

export interface SectionRecord extends Rec {
  id: string;
  section?: string | null;
  classId?: string | null;
  class?: { id?: string | null; name?: string | null } | null;
  classTeacherId?: string | null;
  classTeacher?: Rec | null;
  studentCount?: number | null;
}

/** The longest section name the list accepts. */
export const MAX_SECTION_LENGTH = 20;

export const isRetired = (level: { status?: unknown }) => level.status === 'RETIRED';

/** Active classes first, then by class level (a missing level counts as 0). */
export function orderClasses<T extends ClassRecord>(classes: readonly T[]): T[] {
  return [...classes].sort(
    (a, b) => Number(isRetired(a)) - Number(isRetired(b)) || (Number(a.classNum) || 0) - (Number(b.classNum) || 0),
  );
}

/** The class a section belongs to. */
export const sectionClassId = (section: SectionRecord): string | null => section.classId ?? section.class?.id ?? null;

/** A section's class teacher: its `classTeacherId`, else the id of its `classTeacher`, else none. */
export function sectionTeacherId(section: SectionRecord): string | null {
  if (section.classTeacherId) return section.classTeacherId;
  const id = section.classTeacher?.id;
  return typeof id === 'string' && id ? id : null;
}

/** Sections by class id, each list in the locale order of the section text. */
export function groupSections<T extends SectionRecord>(sections: readonly T[]): Map<string, T[]> {
  const byClass = new Map<string, T[]>();
  for (const section of sections) {
    const classId = sectionClassId(section);
    if (!classId) continue;
    const list = byClass.get(classId) ?? [];
    list.push(section);
    byClass.set(classId, list);
  }
  for (const list of byClass.values()) {
    list.sort((a, b) => String(a.section ?? '').localeCompare(String(b.section ?? '')));
  }
  return byClass;
}

/** A class name as the list shows it: title case, short names in capitals. */
export const className = (name: unknown) => titleCase(typeof name === 'string' ? name : '', true);

/** Teachers who may lead a section: not deleted, not disapproved, not inactive; in name order. */
export function classTeacherCandidates<T extends Rec>(teachers: readonly T[]): T[] {
  return teachers
    .filter(
      (t) =>
        t._deleted !== true &&
        t._deleted !== 1 &&
        t.status !== 'DISAPPROVED' &&
        t.isActive !== false &&
        t.isActive !== 0,
    )
    .sort((a, b) => formatPersonName(a).localeCompare(formatPersonName(b)));
}

/** Each teacher who leads a section, with that section's label ("JSS1 A"). */
export function ledSections(
  sections: readonly SectionRecord[],
  classNames: ReadonlyMap<string, unknown>,
): Map<string, { sectionId: string; label: string }> {
  const led = new Map<string, { sectionId: string; label: string }>();
  for (const section of sections) {
    const teacher = sectionTeacherId(section);
    if (!teacher) continue;
    const classId = sectionClassId(section);
    const name = classId ? classNames.get(classId) : null;
    led.set(teacher, { sectionId: section.id, label: `${className(name)} ${section.section ?? ''}`.trim() });
  }
  return led;
}

export interface SectionEditPlan {
  /** The new name to send, when it changed (ignoring case). */
  rename: string | null;
  /** The class teacher to set (null removes), when it changed. */
  teacher: { id: string | null } | null;
}

/**
 * What saving a section edit sends. The name counts as changed only when the trimmed entry
 * differs ignoring case ("a" → "A" is no change); the teacher when the choice differs.
 */
export function sectionEditPlan(
  section: SectionRecord,
  entry: string,
  chosenTeacherId: string | null,
): SectionEditPlan {
  const name = entry.trim();
  const current = String(section.section ?? '');
  const rename = name && name.toLowerCase() !== current.trim().toLowerCase() ? name : null;
  const teacher = (chosenTeacherId || null) !== sectionTeacherId(section) ? { id: chosenTeacherId || null } : null;
  return { rename, teacher };
}

/** The toast after a section edit: "Section A: renamed to B, class teacher is now …". */
export function sectionEditToast(oldSection: string, rename: string | null, teacherName: string | null | undefined) {
  const parts: string[] = [];
  if (rename) parts.push(`renamed to ${rename}`);
  if (teacherName !== undefined)
    parts.push(teacherName ? `class teacher is now ${teacherName}` : 'class teacher removed');
  return `Section ${oldSection}: ${parts.join(', ')}`;
}

/** The badge of a section form: the first three characters of the entry in capitals, or "—". */
export const sectionBadge = (entry: string) => entry.trim().slice(0, 3).toUpperCase() || '—';
