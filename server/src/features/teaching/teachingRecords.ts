/**
 * Reads the teaching operations share: a school's own live records, who teaches what at which class
 * level, and the class level of a section.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { liveRecords, refOf } from '../../sync/references.js';
import { liveRecord } from '../../shared/schoolDay.js';

export { liveRecord, liveRecords, refOf };

/** The class level of a section: its class's `classNum`, or null when either is missing. */
export function sectionLevel(storage: Storage, schoolId: string, sectionId: string): number | null {
  const section = liveRecord(storage, 'class_sections', schoolId, sectionId);
  const klass = section ? liveRecord(storage, 'classes', schoolId, refOf(section.data, 'class')) : null;
  const level = Number(klass?.data.classNum);
  return klass && Number.isInteger(level) ? level : null;
}

/** The class levels at which a teacher takes a subject (empty when not at all). */
export function levelsTaught(storage: Storage, schoolId: string, teacherId: string, subjectId: string): Set<number> {
  const levels = new Set<number>();
  for (const assignment of liveRecords(storage, 'subject_assignments', schoolId, 'teacher', teacherId)) {
    if (refOf(assignment.data, 'subject') !== subjectId) continue;
    const classes = Array.isArray(assignment.data.classes) ? assignment.data.classes : [];
    for (const level of classes) {
      const n = Number(level);
      if (level !== null && level !== '' && Number.isInteger(n)) levels.add(n);
    }
  }
  return levels;
}

/** The display name of a person record: "Mrs Grace Adebayo". */
export const personName = (record: StoredRecord | null): string =>
  record
    ? [record.data.title, record.data.firstName, record.data.lastName]
        .filter((part) => typeof part === 'string')
        .join(' ')
    : '';

/** A reference as the store keeps it ({id}), from any of the forms a client sends. */
export const asRef = (value: unknown): { id: string } | null => {
  const id = refId(value);
  return id ? { id } : null;
};

export const CURRICULUM_TOPICS = 'curriculum_topics';

/** The longest topic title and objective the teaching operations take. */
export const MAX_TOPIC_CHARS = 200;
export const MAX_OBJECTIVE_CHARS = 1000;

/** The teachers who take the subject at the level: a scheme's co-authors. */
export function levelTeachers(storage: Storage, schoolId: string, subjectId: string, classGrade: number): string[] {
  const ids = new Set<string>();
  for (const a of liveRecords(storage, 'subject_assignments', schoolId, 'subject', subjectId)) {
    const teacherId = refOf(a.data, 'teacher');
    if (teacherId && levelsTaught(storage, schoolId, teacherId, subjectId).has(classGrade)) ids.add(teacherId);
  }
  return [...ids].filter((id) => liveRecord(storage, 'teachers', schoolId, id));
}

/** A scheme's entry for one co-author, not yet signed off. */
export const coAuthor = (schemeId: string, teacherId: string) => ({
  id: `${schemeId}:${teacherId}`,
  signedOff: false,
  signedOffAt: null,
  teacher: { id: teacherId },
});
