import type { Storage, StoredRecord } from '../../storage/db.js';
import type { PushRule } from '../../sync/pushRules.js';
import { classReportDeleteProblem, classTeacherChangeProblem, type ClassReportKind } from './classReports.js';
import { ownClassPullScope } from './reportAccess.js';
import { liveOf, refOf, type Data } from './reportRecords.js';
import { adminPushProblem } from './weeklyReportSteps.js';

export { DELETABLE, DELETE_UNFINISHED, TEACHER_STATUS, TEACHER_STATUSES } from './classReports.js';

export const WEEKLY_REPORTS = 'weekly_reports';

export const REPORT_STATUSES = ['AUTO_GENERATED', 'DRAFT', 'SUBMITTED', 'REVIEWED', 'ACKNOWLEDGED'];

/** Set by the administrator's approval, acknowledgement and sending, never by a teacher. */
const REVIEW_FIELDS = ['reviewedBy', 'reviewedAt', 'acknowledgedBy', 'acknowledgedAt', 'isSent', 'isSentAt'];

export const LIMITS = { item: 500, comment: 2000, entryComment: 1000 };

export const OWN_CLASS_ONLY = "Teachers may change only their own class's weekly reports.";
export const ACKNOWLEDGED_LOCKED = 'Only the school admin can change an acknowledged report.';

const isObject = (value: unknown): value is Data =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** A whole number of days that is not negative, or a missing one. */
const dayCount = (value: unknown) =>
  value === undefined || value === null || (typeof value === 'number' && Number.isInteger(value) && value >= 0);

/**
 * What is wrong with a report's content as sent, or null: lists that are not lists, texts over
 * their limits, day counts that are not whole numbers from 0, an unknown status.
 */
export function contentProblem(data: Data): string | null {
  for (const field of ['academicProgress', 'strengths', 'areasForImprovement']) {
    if (field in data && data[field] != null && !Array.isArray(data[field])) return `${field} must be a list.`;
  }
  for (const field of ['strengths', 'areasForImprovement']) {
    const items = (data[field] ?? []) as unknown[];
    if (items.some((item) => typeof item !== 'string')) return `${field} must be a list of texts.`;
    if (items.some((item) => (item as string).length > LIMITS.item))
      return `Each item of ${field} may be at most ${LIMITS.item} characters.`;
  }
  for (const field of ['teacherComments', 'parentComments']) {
    const text = data[field];
    if (text != null && typeof text !== 'string') return `${field} must be text.`;
    if (typeof text === 'string' && text.length > LIMITS.comment)
      return `${field} may be at most ${LIMITS.comment} characters.`;
  }
  for (const entry of (data.academicProgress ?? []) as unknown[]) {
    if (!isObject(entry)) return 'Each academicProgress entry must be an object.';
    const grade = entry.averageGrade;
    if (grade != null && (typeof grade !== 'number' || !Number.isFinite(grade) || grade < 0 || grade > 100))
      return 'A subject grade must be from 0 to 100.';
    const comment = entry.manualComment;
    if (typeof comment === 'string' && comment.length > LIMITS.entryComment)
      return `A subject comment may be at most ${LIMITS.entryComment} characters.`;
  }
  if ('behavioralNotes' in data && data.behavioralNotes != null) {
    if (!isObject(data.behavioralNotes)) return 'behavioralNotes must be an object.';
    const notes = data.behavioralNotes;
    if (typeof notes.notes === 'string' && notes.notes.length > LIMITS.comment)
      return `Behavioral notes may be at most ${LIMITS.comment} characters.`;
    const attendance = notes.attendance;
    if (attendance != null) {
      if (!isObject(attendance)) return 'attendance must be an object.';
      const counts = ['daysPresent', 'daysAbsent', 'daysExcused', 'tardiness', 'totalSchoolDays'];
      if (!counts.every((k) => dayCount(attendance[k]))) return 'Day counts must be whole numbers from 0.';
    }
  }
  if ('status' in data && data.status != null && !REPORT_STATUSES.includes(String(data.status)))
    return `Unknown report status "${String(data.status).slice(0, 30)}".`;
  return null;
}

/** What sets weekly reports apart among a class teacher's reports. */
export const WEEKLY_REPORT_KIND: ClassReportKind = {
  collection: WEEKLY_REPORTS,
  notFound: 'Weekly report not found.',
  ownClassOnly: OWN_CLASS_ONLY,
  lockedProblem: (stored) => (stored?.status === 'ACKNOWLEDGED' ? ACKNOWLEDGED_LOCKED : null),
  schoolFields: REVIEW_FIELDS,
  schoolFieldsProblem: (touched) => `Only the school admin sets ${touched.join(', ')} of a weekly report.`,
};

/** The live report of a student for a term and week end other than `exceptId`, if any. */
export function otherReportOfWeek(
  storage: Storage,
  schoolId: string,
  record: Data,
  exceptId: string | null,
): StoredRecord | null {
  const studentId = refOf(record, 'student');
  const termId = refOf(record, 'term');
  const weekEnd = typeof record.weekEnd === 'string' ? record.weekEnd.slice(0, 10) : null;
  if (!studentId || !weekEnd) return null;
  return (
    liveOf(storage, WEEKLY_REPORTS, schoolId, 'student', studentId).find(
      (r) =>
        r.id !== exceptId && refOf(r.data, 'term') === termId && String(r.data.weekEnd ?? '').slice(0, 10) === weekEnd,
    ) ?? null
  );
}

/**
 * The sync of `weekly_reports`: a teacher pulls and pushes only the reports of the class they lead,
 * sets their content and moves them only to draft or submitted, never touching an acknowledged one
 * or the review and sending fields; the administrator changes the content and makes the review
 * steps and the sending, the actors always the school account; any deletion is of an unfinished
 * report; one report per student, term and week.
 */
export const WEEKLY_REPORT_SYNC_RULE: PushRule = {
  validate: ({ identity, storage, operation, stored, data, record }) => {
    if (identity.role === 'non-teaching-staff') return 'Weekly reports are kept by teachers and the administrator.';
    if (operation === 'delete') return classReportDeleteProblem(WEEKLY_REPORT_KIND, storage, identity, stored!.data);
    const problem = contentProblem(data);
    if (problem) return problem;
    if (identity.role === 'teacher') {
      const refused = classTeacherChangeProblem(
        WEEKLY_REPORT_KIND,
        storage,
        identity,
        stored?.data ?? null,
        data,
        record,
      );
      if (refused) return refused;
    }
    if (identity.role === 'admin') {
      const refused = adminPushProblem(identity, stored?.data ?? null, data, record);
      if (refused) return refused;
    }
    if (otherReportOfWeek(storage, identity.schoolId, record, stored?.id ?? null))
      return 'This student already has a report for that week.';
    return null;
  },
  pullScope: ownClassPullScope,
};
