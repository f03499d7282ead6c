import type { Identity } from '../../graphql/context.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import type { PushRule } from '../../sync/pushRules.js';
import {
  classReportDeleteProblem,
  classTeacherChangeProblem,
  sameValue,
  type ClassReportKind,
} from './classReports.js';
import { ownClassPullScope } from './reportAccess.js';
import { liveOf, refOf, type Data } from './reportRecords.js';
import { isDateText } from './weeklyReportGeneration.js';
import { LIMITS, REPORT_STATUSES } from './weeklyReportRules.js';

export const MID_TERM_REPORTS = 'mid_term_reports';

/** The statuses a class teacher may still change a report in. */
export const TEACHER_EDITABLE = ['AUTO_GENERATED', 'DRAFT', 'SUBMITTED'];

/** The parts of a report people write; the rest is worked out by the server or set by the administrator. */
export const CONTENT_FIELDS = [
  'academicProgress',
  'behavioralNotes',
  'strengths',
  'areasForImprovement',
  'recommendations',
  'academicGoals',
  'teacherComments',
];

/** Set by the administrator's steps or by generation, never by a teacher. */
const ADMIN_FIELDS = [
  'parentComments',
  'reviewedAt',
  'acknowledgedAt',
  'acknowledgedBy',
  'submittedAt',
  'generatedAt',
  'overallGPA',
  'overallPerformance',
  'attendancePercentage',
  'midTermPeriod',
];

export const OWN_CLASS_ONLY = "Teachers may change only their own class's mid-term reports.";
export const REVIEWED_LOCKED = 'A reviewed report can no longer be changed.';
export const ACKNOWLEDGED_LOCKED = 'Only the school admin can change an acknowledged report.';
export const ONE_PER_TERM = 'This student already has a mid-term report for that term.';

const ATTENDANCE_COUNTS = [
  'totalDaysPresent',
  'totalDaysAbsent',
  'totalDaysExcused',
  'totalTardiness',
  'totalSchoolDays',
];

const isObject = (value: unknown): value is Data =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const absentOr = (value: unknown, check: (v: unknown) => boolean) =>
  value === undefined || value === null || check(value);
const wholeFrom0 = (v: unknown) => typeof v === 'number' && Number.isInteger(v) && v >= 0;
const within = (min: number, max: number) => (v: unknown) => typeof v === 'number' && v >= min && v <= max;

function textProblem(data: Data): string | null {
  for (const field of ['strengths', 'areasForImprovement', 'recommendations']) {
    const items = data[field];
    if (items === undefined || items === null) continue;
    if (!Array.isArray(items) || items.some((item) => typeof item !== 'string'))
      return `${field} must be a list of texts.`;
    if (items.some((item) => (item as string).length > LIMITS.item))
      return `Each item of ${field} may be at most ${LIMITS.item} characters.`;
  }
  for (const field of ['teacherComments', 'parentComments']) {
    const text = data[field];
    if (text != null && typeof text !== 'string') return `${field} must be text.`;
    if (typeof text === 'string' && text.length > LIMITS.comment)
      return `${field} may be at most ${LIMITS.comment} characters.`;
  }
  return null;
}

function notesProblem(notes: unknown): string | null {
  if (notes === undefined || notes === null) return null;
  if (!isObject(notes)) return 'behavioralNotes must be an object.';
  if (typeof notes.notes === 'string' && notes.notes.length > LIMITS.comment)
    return `Behavioral notes may be at most ${LIMITS.comment} characters.`;
  if (!absentOr(notes.behavioralPoints, within(0, 100))) return 'Behavioral points must be from 0 to 100.';
  const attendance = notes.attendance;
  if (attendance === undefined || attendance === null) return null;
  if (!isObject(attendance)) return 'attendance must be an object.';
  if (!ATTENDANCE_COUNTS.every((k) => absentOr(attendance[k], wholeFrom0)))
    return 'Day counts must be whole numbers from 0.';
  return null;
}

function listProblem(data: Data): string | null {
  for (const field of ['academicProgress', 'academicGoals']) {
    const items = data[field];
    if (items === undefined || items === null) continue;
    if (!Array.isArray(items) || items.some((item) => !isObject(item))) return `${field} must be a list of objects.`;
  }
  for (const entry of (data.academicProgress ?? []) as Data[]) {
    const comment = entry.manualComment;
    if (typeof comment === 'string' && comment.length > LIMITS.entryComment)
      return `A subject comment may be at most ${LIMITS.entryComment} characters.`;
  }
  for (const goal of (data.academicGoals ?? []) as Data[]) {
    if (!absentOr(goal.progress, within(0, 100))) return 'A goal’s progress must be from 0 to 100.';
  }
  return null;
}

/** What is wrong with a window the report covers, or null: both ends dates, the end not before the start. */
export function periodProblem(start: unknown, end: unknown): string | null {
  const blank = (v: unknown) => v === undefined || v === null || v === '';
  if (blank(start) && blank(end)) return null;
  const day = (v: unknown) => (typeof v === 'string' ? v.slice(0, 10) : '');
  if (!isDateText(day(start)) || !isDateText(day(end))) return 'The mid-term period needs a start and an end date.';
  return day(end) < day(start) ? 'The mid-term period ends before it starts.' : null;
}

/**
 * What is wrong with a report's content as sent, or null: lists that are not lists, texts over their
 * limits, day counts that are not whole numbers from 0, behaviour points or goal progress outside 0
 * to 100, a window ending before it starts, an unknown status.
 */
export function contentProblem(data: Data): string | null {
  const problem = textProblem(data) ?? listProblem(data) ?? notesProblem(data.behavioralNotes);
  if (problem) return problem;
  if (isObject(data.midTermPeriod)) {
    const period = periodProblem(data.midTermPeriod.startDate, data.midTermPeriod.endDate);
    if (period) return period;
  }
  if ('status' in data && data.status != null && !REPORT_STATUSES.includes(String(data.status)))
    return `Unknown report status "${String(data.status).slice(0, 30)}".`;
  return null;
}

/** Why nobody may save content into the stored report, or null. */
export function lockedProblem(stored: Data | null, identity: Identity): string | null {
  if (stored?.status === 'REVIEWED') return REVIEWED_LOCKED;
  if (stored?.status === 'ACKNOWLEDGED' && identity.role !== 'admin') return ACKNOWLEDGED_LOCKED;
  return null;
}

/** What sets mid-term reports apart among a class teacher's reports. */
export const MID_TERM_REPORT_KIND: ClassReportKind = {
  collection: MID_TERM_REPORTS,
  notFound: 'Mid-term report not found.',
  ownClassOnly: OWN_CLASS_ONLY,
  lockedProblem,
  schoolFields: ADMIN_FIELDS,
  schoolFieldsProblem: (touched) => `Only the school sets ${touched.join(', ')} of a mid-term report.`,
};

/** The live report of a student for a term other than `exceptId`, if any. */
export function otherReportOfTerm(
  storage: Storage,
  schoolId: string,
  studentId: string | null,
  termId: string | null,
  exceptId: string | null,
): StoredRecord | null {
  if (!studentId || !termId) return null;
  return (
    liveOf(storage, MID_TERM_REPORTS, schoolId, 'student', studentId).find(
      (r) => r.id !== exceptId && refOf(r.data, 'term') === termId,
    ) ?? null
  );
}

const CONTENT_OR_STATUS = [...CONTENT_FIELDS, 'status'];

/**
 * The sync of `mid_term_reports`: a teacher pulls and pushes only the reports of the class they lead,
 * writes their content and moves them only to draft or submitted; nobody changes a reviewed report;
 * a report names a student and a term, one per both; any deletion is of an unfinished report.
 */
export const MID_TERM_REPORT_SYNC_RULE: PushRule = {
  validate: ({ identity, storage, operation, stored, data, record }) => {
    if (identity.role === 'non-teaching-staff') return 'Mid-term reports are kept by teachers and the administrator.';
    if (operation === 'delete') return classReportDeleteProblem(MID_TERM_REPORT_KIND, storage, identity, stored!.data);
    const problem = contentProblem(data);
    if (problem) return problem;
    if (identity.role === 'teacher') {
      const refused = classTeacherChangeProblem(
        MID_TERM_REPORT_KIND,
        storage,
        identity,
        stored?.data ?? null,
        data,
        record,
      );
      if (refused) return refused;
    } else if (CONTENT_OR_STATUS.some((f) => f in data && !sameValue(data[f], stored?.data[f]))) {
      const locked = lockedProblem(stored?.data ?? null, identity);
      if (locked) return locked;
    }
    const studentId = refOf(record, 'student');
    const termId = refOf(record, 'term');
    if (!studentId || !termId) return 'A mid-term report names its student and term.';
    if (otherReportOfTerm(storage, identity.schoolId, studentId, termId, stored?.id ?? null)) return ONE_PER_TERM;
    return null;
  },
  pullScope: ownClassPullScope,
};

export { DELETABLE, DELETE_UNFINISHED, TEACHER_STATUS, TEACHER_STATUSES } from './classReports.js';
