/**
 * Who may reach a grade record, and what a push of `grade_records` may change. Marks, reviews,
 * locks and requests are the server's: they change only through the review, re-grade, request and
 * decision operations, so a teacher's push may carry them only as the server holds them.
 */
import type { Identity } from '../../graphql/context.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import type { PushRule } from '../../sync/pushRules.js';
import type { PullScope } from '../../sync/scope.js';
import { liveOf, liveReferring, ownRecord, refOf, type Data } from './reportRecords.js';

export const GRADE_RECORDS = 'grade_records';

/** Set only by the server's marking, review, re-grade, request and decision operations. */
export const GRADE_SERVER_FIELDS = [
  'percentage',
  'totalPoints',
  'totalQuestions',
  'attempts',
  'submittedAnswers',
  'aiUsed',
  'aiAnswers',
  'aiOverallFeedback',
  'aiTotalScore',
  'aiMaxPossibleScore',
  'reviewStatus',
  'reviewedBy',
  'reviewedAt',
  'teacherTotalScore',
  'teacherOverallFeedback',
  'regradedAt',
  'modificationLock',
  'modificationRequestStatus',
  'modificationRequestedBy',
  'modificationRequestedAt',
  'modificationRequestReason',
  'modificationReviewedBy',
  'modificationReviewedAt',
  'modificationRejectionReason',
  'modificationHistory',
  'deletionStatus',
  'deletionRequestedBy',
  'deletionRequestedAt',
  'deletionReason',
  'deletionReviewedBy',
  'deletionReviewedAt',
  'deletionRejectionReason',
];

/** What a teacher reaches, read once: their own sets, the class they lead and the subjects they teach. */
function teacherReach(storage: Storage, identity: Identity) {
  const teacher = storage.getRecord('teachers', identity.userId);
  const section = teacher ? refOf(teacher.data, 'classSection') : null;
  const subjects = new Set(
    liveOf(storage, 'subject_assignments', identity.schoolId, 'teacher', identity.userId)
      .map((a) => refOf(a.data, 'subject'))
      .filter((id): id is string => !!id),
  );
  const sets = new Map<string, boolean>();
  const students = new Map<string, boolean>();
  return (grade: Data): boolean => {
    const setId = refOf(grade, 'question');
    if (setId) {
      if (!sets.has(setId)) {
        const set = ownRecord(storage, 'questions', identity.schoolId, setId);
        sets.set(setId, !!set && refOf(set.data, 'teacher') === identity.userId);
      }
      if (sets.get(setId)) return true;
    }
    const subjectId = refOf(grade, 'subject');
    if (subjectId && subjects.has(subjectId)) return true;
    const studentId = refOf(grade, 'student');
    if (!section || !studentId) return false;
    if (!students.has(studentId)) {
      const student = ownRecord(storage, 'students', identity.schoolId, studentId);
      students.set(studentId, !!student && refOf(student.data, 'class') === section);
    }
    return students.get(studentId)!;
  };
}

/**
 * Whether the caller may work on the grade: the administrator on any of the school's, a teacher
 * on the grades of their own question sets, of the subjects they teach and of the class they lead.
 */
export function mayReachGrade(storage: Storage, identity: Identity, grade: StoredRecord): boolean {
  if (grade.schoolId !== identity.schoolId) return false;
  if (identity.role === 'admin') return true;
  if (identity.role !== 'teacher') return false;
  return teacherReach(storage, identity)(grade.data);
}

/**
 * What a teacher reaches as sets of ids, for a pull to filter the school's grades by in SQL (tombstones
 * too, so deletions reach them): the same reach as `teacherReach`, each set read once instead of
 * every grade of the school read for each page.
 */
function teacherGradeScope(storage: Storage, identity: Identity): PullScope {
  const teacher = storage.getRecord('teachers', identity.userId);
  const section = teacher ? refOf(teacher.data, 'classSection') : null;
  const subjects = liveOf(storage, 'subject_assignments', identity.schoolId, 'teacher', identity.userId)
    .map((a) => refOf(a.data, 'subject'))
    .filter((id): id is string => !!id);
  const sets = liveReferring(storage, 'questions', identity.schoolId, 'teacher', identity.userId).map((set) => set.id);
  const students = section
    ? liveReferring(storage, 'students', identity.schoolId, 'class', section).map((student) => student.id)
    : [];
  const anyOf = [
    { ref: 'question', ids: sets },
    { ref: 'subject', ids: subjects },
    { ref: 'student', ids: students },
  ];
  return { where: [], references: [{ anyOf }] };
}

/**
 * The sync of `grade_records`: a teacher pulls the grades they reach and may push only what is not
 * the server's (a comment, say) on those; no one removes a grade by push except the administrator,
 * whose removal is a deletion in any case. Non-teaching staff keep no grades.
 */
export const GRADE_RECORD_SYNC_RULE: PushRule = {
  fields: { teacher: { serverOnly: GRADE_SERVER_FIELDS } },
  validate: ({ identity, storage, operation, stored, record }) => {
    if (identity.role === 'admin') return null;
    if (identity.role !== 'teacher') return 'Grades are kept by teachers and the administrator.';
    if (operation === 'delete') return 'A teacher cannot delete a grade: request its deletion instead.';
    const reaches = teacherReach(storage, identity);
    if ((stored && !reaches(stored.data)) || !reaches(record))
      return 'Teachers may change only the grades of their own question sets, subjects and class.';
    return null;
  },
  pullScope: (identity, storage) => (identity.role === 'teacher' ? teacherGradeScope(storage, identity) : null),
};
