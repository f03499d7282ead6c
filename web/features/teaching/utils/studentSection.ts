/**
 * The class section a student sits in, read from the same row the student's page shows the class
 * from, so the tabs of one student never disagree about where the student is placed.
 */
import { DB } from '@/core/data/DB';

type StudentRow = { classId?: unknown; class?: unknown } | null | undefined;

const idText = (value: unknown): string | null => (typeof value === 'string' && value.trim() ? value : null);

/** An id from a reference held as an object with an id, as JSON text of one, or as the bare id. */
function referenceId(reference: unknown): string | null {
  if (reference && typeof reference === 'object') return idText((reference as { id?: unknown }).id);
  const text = idText(reference);
  if (!text || !text.trimStart().startsWith('{')) return text;
  try {
    return referenceId(JSON.parse(text));
  } catch {
    return null;
  }
}

/** The section of a student record or row: its `classId`, else the id its `class` names; null when none. */
export const sectionIdOf = (student: StudentRow): string | null =>
  student ? (idText(student.classId) ?? referenceId(student.class)) : null;

/**
 * The section of the student with this id: null when the student is in no class, undefined when
 * there is no such student. A failed read rejects; it is not a student without a class.
 */
export async function readStudentSection(id: string): Promise<string | null | undefined> {
  const row = (await DB.get('students_with_class', id)) as StudentRow;
  return row ? sectionIdOf(row) : undefined;
}
