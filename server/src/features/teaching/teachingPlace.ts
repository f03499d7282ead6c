/**
 * The place a teacher's note or study aid is kept at: a class section, subject, term and week. Its
 * checks, the place a pushed change names, and the one form a pushed record keeps it in.
 */
import type { Identity } from '../../graphql/context.js';
import type { Storage } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import type { RuleChange } from '../../sync/pushRules.js';
import { LESSON_NOTES, MAX_WEEK } from './lessonNoteRecords.js';
import { levelsTaught, liveRecord, liveRecords, refOf, sectionLevel } from './teachingRecords.js';

export interface Placement {
  sectionId: string | null;
  subjectId: string | null;
  termId: string | null;
  weekNumber: unknown;
}

const weekLabel = (week: number | null) => (week === null ? 'the whole term' : `Week ${week}`);

/**
 * Why a teacher may not keep a note at this place, or null: the section, subject and term must be
 * the school's, the teacher must take the subject at the section's class level, the week must be a
 * whole number from 1 (or none, for the whole term), and no other note may sit there already.
 */
export function placementProblem(
  storage: Storage,
  identity: Identity,
  place: Placement,
  exceptId: string | null,
): string | null {
  const problem = teachingPlaceProblem(storage, identity, place);
  if (problem) return problem;
  const { schoolId } = identity;
  const week = place.weekNumber ?? null;
  const taken = liveRecords(storage, LESSON_NOTES, schoolId, 'classSection', place.sectionId!).some(
    (note) =>
      note.id !== exceptId &&
      refOf(note.data, 'subject') === place.subjectId &&
      refOf(note.data, 'term') === place.termId &&
      (note.data.weekNumber ?? null) === week,
  );
  if (taken) return `A note for ${weekLabel(week as number | null)} of this class, subject and term already exists.`;
  return null;
}

/**
 * Why a teacher may not write for this class, subject, term and week, or null: the three must be
 * the school's, the teacher must take the subject at the section's class level, and the week must
 * be a whole number from 1 (or none, for the whole term).
 */
export function teachingPlaceProblem(storage: Storage, identity: Identity, place: Placement): string | null {
  const { schoolId } = identity;
  const week = place.weekNumber ?? null;
  if (week !== null && (!Number.isInteger(week) || (week as number) < 1 || (week as number) > MAX_WEEK)) {
    return `The week must be a whole number from 1 to ${MAX_WEEK}.`;
  }
  if (!liveRecord(storage, 'class_sections', schoolId, place.sectionId)) return 'No class of your school has that id.';
  if (!liveRecord(storage, 'subjects', schoolId, place.subjectId)) return 'No subject of your school has that id.';
  if (!liveRecord(storage, 'terms', schoolId, place.termId)) return 'No term of your school has that id.';
  const level = sectionLevel(storage, schoolId, place.sectionId!);
  if (level === null || !levelsTaught(storage, schoolId, identity.userId, place.subjectId!).has(level)) {
    return 'You do not take this subject in this class.';
  }
  return null;
}

/** A reference the push sent, else the stored one. */
const pushedRef = (change: RuleChange, name: string): string | null =>
  refId(change.data[`${name}Id`]) ?? refId(change.data[name]) ?? refOf(change.stored?.data ?? {}, name);

/** The class section, subject, term and week a pushed change names, the stored ones where it names none. */
export function pushedPlace(change: RuleChange): Placement {
  const { data, stored } = change;
  return {
    sectionId: pushedRef(change, 'classSection'),
    subjectId: pushedRef(change, 'subject'),
    termId: pushedRef(change, 'term'),
    weekNumber: 'weekNumber' in data ? data.weekNumber : (stored?.data.weekNumber ?? null),
  };
}

/** Keeps a pushed record's place in one form (ids only), owned by the caller in the caller's school. */
export function placePushedRecord(record: Record<string, unknown>, place: Placement, identity: Identity): void {
  for (const name of ['classSection', 'subject', 'term', 'teacher', 'school']) delete record[name];
  Object.assign(record, {
    classSectionId: place.sectionId,
    subjectId: place.subjectId,
    termId: place.termId,
    weekNumber: place.weekNumber,
    teacherId: identity.userId,
    schoolId: identity.schoolId,
  });
}
