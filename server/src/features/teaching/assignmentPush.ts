/** What a teacher's or the administrator's push of an assignment may change, checked as the operations check it. */
import { newId } from '../../storage/ids.js';
import { refId } from '../../sync/projection.js';
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { iso } from '../../sync/records.js';
import { COMPUTED_FIELDS, studentOf, timeOf, totalPointsOf, withFigures } from './assignmentFigures.js';
import { isoOf, LIMITS, questionsOf, resourcesOf, STATUSES, textOf, TYPES } from './assignmentInput.js';
import { listOf, type Data } from './assignmentRecords.js';
import { liveRecord, refOf } from './teachingRecords.js';

/** The fields of an assignment a teacher's push may set; the rest are the server's. */
const TEACHER_FIELDS = [
  'title',
  'description',
  'instructions',
  'questions',
  'resources',
  'dueDate',
  'opensAt',
  'totalPoints',
  'allowLateSubmissions',
  'allowResponses',
  'assignmentType',
  'status',
  'weekNumber',
  // Marks given offline; each is checked and kept as the grading operations keep theirs.
  'gradeEntries',
  'class',
  'classId',
  'subject',
  'subjectId',
  'term',
  'termId',
];

const SERVER_FIELDS = ['submissions', 'gradeEntries', ...COMPUTED_FIELDS];

/**
 * The marks a teacher's push carries, laid over the stored ones by student: each student must be
 * the school's and each score within its maximum; the grader is the caller. Marks that equal the
 * stored ones are left as they are. Answers why the push is refused, or null.
 */
function pushedEntries(change: RuleChange): string | null {
  const { identity, storage, record } = change;
  const entries = listOf(change.stored?.data.gradeEntries).map((e) => ({ ...e }));
  const total = totalPointsOf(record);
  const now = iso(storage.stamp());
  for (const pushed of listOf(change.data.gradeEntries)) {
    const student = liveRecord(storage, 'students', identity.schoolId, studentOf(pushed));
    if (!student) return 'No student of your school has that id.';
    const score = Number(pushed.score);
    const maxScore = pushed.maxScore == null ? total : Number(pushed.maxScore);
    if (!Number.isFinite(maxScore) || maxScore <= 0) return 'The maximum score must be above 0.';
    if (!Number.isFinite(score) || score < 0 || score > maxScore) return `The score must be between 0 and ${maxScore}.`;
    const feedback = typeof pushed.feedback === 'string' && pushed.feedback.trim() ? pushed.feedback.trim() : null;
    const at = entries.findIndex((e) => studentOf(e) === student.id);
    const earlier = at >= 0 ? entries[at] : null;
    if (earlier && earlier.score === score && earlier.maxScore === maxScore && (earlier.feedback ?? null) === feedback)
      continue;
    const entry = {
      id: typeof earlier?.id === 'string' ? earlier.id : newId(),
      studentId: student.id,
      score,
      maxScore,
      percentage: (score / maxScore) * 100,
      feedback,
      gradedAt: typeof pushed.gradedAt === 'string' && timeOf(pushed.gradedAt) !== null ? pushed.gradedAt : now,
      gradedById: identity.userId,
      gradeId: earlier?.gradeId ?? null,
    };
    if (at >= 0) entries[at] = entry;
    else entries.push(entry);
  }
  record.gradeEntries = entries;
  return null;
}

/** A reference the push sent, else the stored one. */
const pushedRef = (change: RuleChange, name: string): string | null =>
  refId(change.data[`${name}Id`]) ?? refId(change.data[name]) ?? refOf(change.stored?.data ?? {}, name);

/**
 * A push of an assignment: its section, subject and term must be the school's, its type and
 * status known, its texts within their limits; the references are kept in one form, a teacher's
 * assignment is the caller's own, and the figures are worked out again.
 */
function validateAssignmentPush(change: RuleChange): string | null {
  const { identity, storage, record, operation } = change;
  if (operation === 'delete') return null;
  const refs = { class: 'class_sections', subject: 'subjects', term: 'terms' } as const;
  const ids: Data = {};
  for (const [name, collection] of Object.entries(refs)) {
    const id = pushedRef(change, name);
    if (id && !liveRecord(storage, collection, identity.schoolId, id)) return `No ${name} of your school has that id.`;
    ids[`${name}Id`] = id;
  }
  if (record.status != null && !STATUSES.includes(String(record.status))) return 'Unknown assignment status.';
  if (record.assignmentType != null && !TYPES.includes(String(record.assignmentType)))
    return 'Unknown assignment type.';
  try {
    if (record.questions != null) record.questions = questionsOf(record.questions);
    if (record.resources != null) record.resources = resourcesOf(record.resources);
    record.dueDate = isoOf(record.dueDate, 'The due date');
    record.opensAt = isoOf(record.opensAt, 'The opening time');
    textOf(record.title, LIMITS.title, 'The title');
  } catch (error) {
    return (error as Error).message;
  }
  if (identity.role === 'teacher' && change.data.gradeEntries != null) {
    const refused = pushedEntries(change);
    if (refused) return refused;
  }
  const teacherId = identity.role === 'teacher' ? identity.userId : pushedRef(change, 'teacher');
  for (const name of ['class', 'subject', 'term', 'teacher', 'school']) delete record[name];
  Object.assign(record, ids, { teacherId, schoolId: identity.schoolId });
  Object.assign(record, withFigures(storage, identity.schoolId, record, Date.now()));
  return null;
}

export const ASSIGNMENT_PUSH_RULE: PushRule = {
  owner: 'teacher',
  // The administrator sets an assignment's teacher; it must be one of the school's teachers.
  refs: { teacher: 'teachers' },
  fields: { teacher: { writable: TEACHER_FIELDS }, admin: { serverOnly: SERVER_FIELDS } },
  validate: validateAssignmentPush,
  pullScope: (identity) =>
    identity.role === 'teacher'
      ? { where: [{ paths: ['$.teacherId', '$.teacher', '$.teacher.id'], value: identity.userId }] }
      : null,
};
