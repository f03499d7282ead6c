/**
 * The rules behind the staff detail pages: the shown record from the local copy and the server's
 * answer, the licence expiry warning, the masked account number, the rating stars, the recent
 * attendance list, and what a failed removal says.
 */

export type StaffRecord = Record<string, unknown>;

/** Fields of either kind of staff record where the server's value wins unless it is absent or null. */
const STAFF_VALUE_FIELDS = [
  'id',
  'firstName',
  'lastName',
  'email',
  'phone',
  'dob',
  'sex',
  'image',
  'role',
  'department',
  'status',
  'isActive',
  'employmentDate',
  'employmentType',
  'salary',
  'experienceYears',
  'qualification',
  'lastLogin',
  'createdAt',
  'updatedAt',
  'deletedAt',
  'address',
  'addressCoordinates',
  'emergencyContact',
  'bankDetails',
  'validId',
] as const;

/** Lists of either kind: the server's list, else the local one, else empty. */
const STAFF_LIST_FIELDS = [
  'documents',
  'certifications',
  'assignedDuties',
  'permissions',
  'performanceReviews',
] as const;

export const TEACHER_VALUE_FIELDS = [
  ...STAFF_VALUE_FIELDS,
  'staffType',
  'specialization',
  'classTeacher',
  'departmentHead',
  'teachingLoad',
  'teachingLoadBreakdown',
  'studentRatings',
  'lessonPlansSubmitted',
  'attendanceRate',
  'teachingLicense',
] as const;

export const TEACHER_LIST_FIELDS = [...STAFF_LIST_FIELDS, 'qualifications', 'subjects', 'teachingAids'] as const;

export const NON_TEACHING_VALUE_FIELDS = [...STAFF_VALUE_FIELDS, 'roleCategory', 'shift', 'license'] as const;

export const NON_TEACHING_LIST_FIELDS = [
  ...STAFF_LIST_FIELDS,
  'subordinates',
  'assignedEquipment',
  'attendanceRecords',
] as const;

const present = (value: unknown) => value !== undefined && value !== null;
const listOf = (value: unknown) => (Array.isArray(value) ? value : null);
const objectOf = (value: unknown) =>
  value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as StaffRecord) : null;
const countOf = (value: unknown) => listOf(value)?.length;

interface MergeRules {
  values: readonly string[];
  lists: readonly string[];
  objects: readonly string[];
}

function mergeWith(local: StaffRecord | null, server: StaffRecord | null, rules: MergeRules): StaffRecord | null {
  if (!local && !server) return null;
  const l = local ?? {};
  const s = server ?? {};
  const shown: StaffRecord = {};
  for (const key of rules.values) shown[key] = present(s[key]) ? s[key] : (l[key] ?? null);
  for (const key of rules.lists) shown[key] = listOf(s[key]) ?? listOf(l[key]) ?? [];
  for (const key of rules.objects) shown[key] = objectOf(s[key]) ?? objectOf(l[key]);
  shown.deleted = Boolean(s._deleted ?? l._deleted ?? false);
  shown.pushSubscriptionCount = countOf(s.pushSubscriptions) ?? countOf(l.pushSubscriptions) ?? 0;
  return shown;
}

/** The teacher shown: the server's copy S over the local copy L, field by field; null when neither exists. */
export function mergeTeacherRecord(local: StaffRecord | null, server: StaffRecord | null): StaffRecord | null {
  const shown = mergeWith(local, server, {
    values: TEACHER_VALUE_FIELDS,
    lists: TEACHER_LIST_FIELDS,
    objects: ['school', 'class'],
  });
  if (!shown) return null;
  const l = local ?? {};
  const s = server ?? {};
  shown.attendanceRecords = listOf(s.attendanceRecords) ?? listOf(l.recentAttendance) ?? [];
  shown.noOfSubjects = l.noOfSubjects ?? countOf(s.subjects) ?? null;
  shown.noOfQuestions = l.noOfQuestions ?? l.questionCount ?? countOf(s.questions) ?? null;
  shown.noOfStudents = l.noOfStudents ?? null;
  return shown;
}

/** The non-teaching staff member shown, by the same rules with their own fields. */
export function mergeNonTeachingRecord(local: StaffRecord | null, server: StaffRecord | null): StaffRecord | null {
  return mergeWith(local, server, {
    values: NON_TEACHING_VALUE_FIELDS,
    lists: NON_TEACHING_LIST_FIELDS,
    objects: ['school', 'supervisor'],
  });
}

/** How close the licence expiry is: under this many milliseconds ahead it is "expiring soon". */
export const EXPIRY_WARNING_MS = 5_184_000_000;

export interface ExpiryNote {
  suffix: '' | ' (expired)' | ' (expiring soon)';
  tone: 'plain' | 'red' | 'amber';
}

/** The warning a licence expiry carries at `now`; null without a valid date ("Not set"). */
export function licenceExpiryNote(expiry: unknown, now: number): ExpiryNote | null {
  if (!present(expiry) || expiry === '') return null;
  const at = new Date(typeof expiry === 'number' ? expiry : String(expiry)).getTime();
  if (Number.isNaN(at)) return null;
  if (at < now) return { suffix: ' (expired)', tone: 'red' };
  if (at - now < EXPIRY_WARNING_MS) return { suffix: ' (expiring soon)', tone: 'amber' };
  return { suffix: '', tone: 'plain' };
}

/** An account number with all but its last four characters hidden; four or fewer shown as they are. */
export function maskAccountNumber(value: unknown): string {
  if (!present(value) || value === '') return '';
  const number = String(value);
  return number.length <= 4 ? number : `•••• •••• ${number.slice(-4)}`;
}

/** The stars of a rating out of five: how many are filled and the caption; null for "No ratings yet". */
export function ratingStars(value: unknown): { filled: number; text: string } | null {
  if (!present(value) || value === '') return null;
  const rating = Number(value);
  if (!Number.isFinite(rating)) return null;
  return { filled: Math.max(0, Math.min(5, Math.round(rating))), text: `${rating.toFixed(1)} / 5` };
}

/** At most this many attendance rows are listed. */
export const RECENT_ATTENDANCE_SHOWN = 10;

/** The attendance rows listed and the count after the heading ("" when there are none). */
export function recentAttendanceList<T>(records: readonly T[]): { shown: T[]; countText: string } {
  return {
    shown: records.slice(0, RECENT_ATTENDANCE_SHOWN),
    countText: records.length ? ` (${records.length})` : '',
  };
}

/** The name of a staff member in the removal texts. */
export function removalName(staff: { firstName?: unknown; lastName?: unknown }): string {
  const name = [staff.firstName, staff.lastName]
    .filter((part) => typeof part === 'string' && part.trim())
    .join(' ')
    .trim();
  return name || 'this person';
}

export const REMOVAL_FALLBACK = 'Could not remove this staff member.';

/**
 * What the removal's answer means: null when it went through, else the message to show. An answer
 * that does not say success counts as a failure, so a refused removal is never reported as done.
 */
export function removalFailure(answer: unknown, thrownMessage: string | null): string | null {
  if (thrownMessage !== null) return thrownMessage || REMOVAL_FALLBACK;
  const result = objectOf(answer);
  if (result?.success === true) return null;
  return typeof result?.message === 'string' && result.message.trim() ? result.message : REMOVAL_FALLBACK;
}

export { openableUrl } from '@/core/ui/links/ExternalLink';

const ID_PATTERN = /^[0-9a-f]{24}$/i;

/** Whether a route id has the form of a record id (24 hexadecimal digits). */
export function isRecordId(id: string | undefined): id is string {
  return !!id && ID_PATTERN.test(id);
}

/** The teacher fields a server answer refreshes in the local store. */
const TEACHER_STORED_FIELDS = [
  'id',
  'firstName',
  'lastName',
  'email',
  'phone',
  'dob',
  'sex',
  'role',
  'status',
  'isActive',
  'department',
  'specialization',
  'employmentType',
  'employmentDate',
  'qualification',
  'salary',
  'experienceYears',
  'createdAt',
  'updatedAt',
  'address',
  'emergencyContact',
  'bankDetails',
  'validId',
  'certifications',
  'assignedDuties',
  'permissions',
  'school',
] as const;

/** The non-teaching staff fields a server answer refreshes in the local store. */
const NON_TEACHING_STORED_FIELDS = [
  ...TEACHER_STORED_FIELDS.filter((field) => field !== 'specialization'),
  'shift',
  'roleCategory',
  'license',
  'supervisor',
] as const;

function storedCopy(answer: unknown, fields: readonly string[]): StaffRecord | null {
  const record = objectOf(answer);
  if (!record || typeof record.id !== 'string' || !record.id) return null;
  const copy: StaffRecord = {};
  // Fields the answer leaves out stay as the local store has them.
  for (const key of fields) if (record[key] !== undefined) copy[key] = record[key];
  return copy;
}

/** The teacher's local copy refreshed from a server answer; null when the answer holds no teacher. */
export const storedTeacherCopy = (answer: unknown) => storedCopy(answer, TEACHER_STORED_FIELDS);

/** The non-teaching staff member's local copy refreshed from a server answer. */
export const storedNonTeachingCopy = (answer: unknown) => storedCopy(answer, NON_TEACHING_STORED_FIELDS);

function validDate(value: unknown): Date | null {
  if (!present(value) || value === '') return null;
  const date = new Date(typeof value === 'number' ? value : String(value));
  return Number.isNaN(date.getTime()) ? null : date;
}

/** A calendar day such as "03 Feb 2026", read in UTC unless `local`; empty for no valid date. */
export function dayText(value: unknown, local = false): string {
  const date = validDate(value);
  if (!date) return '';
  return date.toLocaleDateString('en-GB', {
    day: '2-digit',
    month: 'short',
    year: 'numeric',
    ...(local ? {} : { timeZone: 'UTC' }),
  });
}

/** A date and time in local time; empty for no valid date. */
export function dateTimeText(value: unknown): string {
  const date = validDate(value);
  return date ? date.toLocaleString('en-GB') : '';
}

/** "On <date>" after the soft-deletion notice, when the date is known. */
export function deletionNotice(kind: 'teacher' | 'staff', deletedAt: unknown): string {
  const day = dayText(deletedAt, true);
  return `This ${kind} record has been soft-deleted${day ? ` on ${day}` : ''}.`;
}
