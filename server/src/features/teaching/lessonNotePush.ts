/** The push of a teacher's lesson notes from their own computer, checked as the operations check a note. */
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { iso } from '../../sync/records.js';
import { REVIEWED, attachmentOf, contentOf } from './lessonNoteRecords.js';
import { placePushedRecord, placementProblem, pushedPlace } from './teachingPlace.js';
import { refOf } from './teachingRecords.js';

/** The fields of a note a teacher's push may set; the rest are the server's. */
const TEACHER_FIELDS = [
  'content',
  'weekNumber',
  'classSection',
  'classSectionId',
  'subject',
  'subjectId',
  'term',
  'termId',
  'attachment',
];

/**
 * A teacher's push of a note: the placement is checked as `createLessonNote` checks it, the
 * references are kept in one form, the owner is the caller, and a change to a reviewed note
 * sends it back for review. Deletions of the teacher's own notes (the push's scope) go through.
 */
function validateNotePush(change: RuleChange): string | null {
  const { identity, storage, stored, record, data, operation } = change;
  if (operation === 'delete') return null;
  const place = pushedPlace(change);
  const moved =
    !stored ||
    place.sectionId !== refOf(stored.data, 'classSection') ||
    place.subjectId !== refOf(stored.data, 'subject') ||
    place.termId !== refOf(stored.data, 'term') ||
    place.weekNumber !== (stored.data.weekNumber ?? null);
  if (moved) {
    const problem = placementProblem(storage, identity, place, stored?.id ?? null);
    if (problem) return problem;
  }
  try {
    record.content = contentOf(record.content);
    record.attachment = attachmentOf(record.attachment);
  } catch (error) {
    return (error as Error).message;
  }
  placePushedRecord(record, place, identity);
  if (!stored) {
    Object.assign(record, {
      schemeOfWorkWeekId: null,
      flags: [],
      hasOpenFlag: false,
      reviewStatus: 'PENDING',
      submittedAt: iso(storage.stamp()),
    });
    return null;
  }
  const changed = ['content', 'attachment', 'weekNumber'].some((field) => field in data) || moved;
  if (changed && REVIEWED.has(String(stored.data.reviewStatus))) {
    record.reviewStatus = 'PENDING';
    record.submittedAt = iso(storage.stamp());
  }
  return null;
}

export const LESSON_NOTE_PUSH_RULE: PushRule = {
  owner: 'teacher',
  fields: { teacher: { writable: TEACHER_FIELDS } },
  validate: validateNotePush,
};
