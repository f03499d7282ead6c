/**
 * What visitors send through the public website's forms: admission applications and contact
 * messages, one server-only record each in `site_submissions`, kept per school. The form fills the
 * sender's fields; staff set only the status and a private note. Nothing of it is synced.
 */
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';

export const SITE_SUBMISSIONS = 'site_submissions';
export const SUBMISSION_TYPES = ['ADMISSION', 'CONTACT'] as const;
export const SUBMISSION_STATUSES = ['NEW', 'CONTACTED', 'ADMITTED', 'DECLINED', 'ARCHIVED'] as const;
export type SubmissionType = (typeof SUBMISSION_TYPES)[number];
export type SubmissionStatus = (typeof SUBMISSION_STATUSES)[number];

export const STAFF_NOTE_MAX = 2000;
export const SUBMISSIONS_PAGE = 30;
const MAX_PAGE_SIZE = 100;

/** The form's fields and the most each may hold. */
const FORM_FIELDS = {
  name: 120,
  email: 200,
  phone: 40,
  subject: 200,
  message: 5000,
  childFirstName: 80,
  childLastName: 80,
  childDob: 10,
  childSex: 20,
  classSought: 80,
  previousSchool: 160,
} as const;
type FormField = keyof typeof FORM_FIELDS;

const FIELDS_OF: Record<SubmissionType, readonly FormField[]> = {
  CONTACT: ['name', 'email', 'phone', 'subject', 'message'],
  ADMISSION: [
    'name',
    'email',
    'phone',
    'message',
    'childFirstName',
    'childLastName',
    'childDob',
    'childSex',
    'classSought',
    'previousSchool',
  ],
};
const REQUIRED_OF: Record<SubmissionType, readonly FormField[]> = {
  CONTACT: ['name', 'message'],
  ADMISSION: ['name', 'childFirstName', 'childLastName', 'classSought'],
};
const LABEL: Record<FormField, string> = {
  name: 'Your name',
  email: 'E-mail',
  phone: 'Phone',
  subject: 'Subject',
  message: 'Message',
  childFirstName: "Child's first name",
  childLastName: "Child's last name",
  childDob: 'Date of birth',
  childSex: 'Sex',
  classSought: 'Class sought',
  previousSchool: 'Previous school',
};

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const DAY = /^\d{4}-\d{2}-\d{2}$/;

export interface SiteSubmission extends Record<FormField, string | null> {
  id: string;
  type: SubmissionType;
  status: SubmissionStatus;
  staffNote: string;
  createdAt: string;
}

/**
 * A form's fields as kept, or the first problem as a message for the visitor: the type's
 * required fields, each field's length, an e-mail and a day of birth that look right.
 */
export function submissionFields(
  input: Record<string, unknown>,
): { type: SubmissionType; fields: Record<FormField, string | null> } | { problem: string } {
  const type = input.type;
  if (type !== 'ADMISSION' && type !== 'CONTACT') return { problem: 'type must be ADMISSION or CONTACT.' };
  const fields = Object.fromEntries(Object.keys(FORM_FIELDS).map((k) => [k, null])) as Record<FormField, string | null>;
  for (const field of FIELDS_OF[type]) {
    const value = input[field];
    if (value !== undefined && value !== null && typeof value !== 'string')
      return { problem: `${LABEL[field]} must be text.` };
    const trimmed = (value ?? '').trim();
    if (trimmed.length > FORM_FIELDS[field]) {
      return { problem: `${LABEL[field]} can be at most ${FORM_FIELDS[field]} characters.` };
    }
    fields[field] = trimmed || null;
  }
  const missing = REQUIRED_OF[type].find((field) => !fields[field]);
  if (missing) return { problem: `${LABEL[missing]} is required.` };
  if (fields.email && !EMAIL.test(fields.email)) return { problem: 'Enter an e-mail address like name@example.com.' };
  if (fields.childDob && (!DAY.test(fields.childDob) || Number.isNaN(Date.parse(fields.childDob)))) {
    return { problem: 'Date of birth must be a day written as YYYY-MM-DD.' };
  }
  return { type, fields };
}

/**
 * Stores a visitor's application or message as NEW; throws BAD_USER_INPUT when the form is not
 * right. Only the form's fields are read from `input`; `createdAt` is for the demo school's history.
 */
export function createSubmission(
  storage: Storage,
  schoolId: string,
  input: Record<string, unknown>,
  createdAt?: string,
): SiteSubmission {
  const checked = submissionFields(input);
  if ('problem' in checked) throw badInput(checked.problem);
  const saved = storage.saveDocument(SITE_SUBMISSIONS, newId(), schoolId, {
    type: checked.type,
    ...checked.fields,
    status: 'NEW',
    staffNote: '',
    ...(createdAt ? { createdAt } : {}),
  });
  return shown(saved);
}

const shown = (record: StoredRecord): SiteSubmission => ({
  ...(record.data as unknown as SiteSubmission),
  id: record.id,
});

interface PageQuery {
  type?: SubmissionType | null;
  status?: SubmissionStatus | null;
  page?: number | null;
  limit?: number | null;
}

/**
 * One page of the school's submissions, newest first, with the type and status filters that are
 * set; `newCount` counts every NEW submission of the school, whatever the filters, for the inbox's pill.
 */
export function submissionsPage(storage: Storage, schoolId: string, q: PageQuery) {
  const page = Math.max(1, Math.floor(q.page ?? 1));
  const limit = Math.min(MAX_PAGE_SIZE, Math.max(1, Math.floor(q.limit ?? SUBMISSIONS_PAGE)));
  const clauses = ['collection = ?', 'school_id = ?', 'deleted = 0'];
  const params: unknown[] = [SITE_SUBMISSIONS, schoolId];
  if (q.type) {
    clauses.push(`json_extract(data, '$.type') = ?`);
    params.push(q.type);
  }
  if (q.status) {
    clauses.push(`json_extract(data, '$.status') = ?`);
    params.push(q.status);
  }
  const where = clauses.join(' AND ');
  const count = (sql: string, values: unknown[]) => (storage.db.prepare(sql).get(...values) as { n: number }).n;
  const total = count(`SELECT COUNT(*) AS n FROM records WHERE ${where}`, params);
  const newCount = count(
    `SELECT COUNT(*) AS n FROM records WHERE collection = ? AND school_id = ? AND deleted = 0
       AND json_extract(data, '$.status') = 'NEW'`,
    [SITE_SUBMISSIONS, schoolId],
  );
  const rows = storage.db
    .prepare(
      `SELECT id FROM records WHERE ${where}
       ORDER BY json_extract(data, '$.createdAt') DESC, id DESC LIMIT ? OFFSET ?`,
    )
    .all(...params, limit, (page - 1) * limit) as Array<{ id: string }>;
  const items = rows.map((row) => shown(storage.getRecord(SITE_SUBMISSIONS, row.id)!));
  return { total, newCount, page, hasMore: page * limit < total, items };
}

/**
 * Sets a submission's status, its private note, or both; whatever is left out stays. Refuses a
 * call that sends neither, and a note over 2,000 characters. Another school's submission is NOT_FOUND.
 */
export function updateSubmission(
  storage: Storage,
  schoolId: string,
  args: { id: string; status?: SubmissionStatus | null; staffNote?: string | null },
  handledBy: string,
): SiteSubmission {
  const record = storage.getRecord(SITE_SUBMISSIONS, args.id);
  if (!record || record.deleted || record.schoolId !== schoolId) throw notFound('Submission not found.');
  const hasStatus = args.status !== undefined && args.status !== null;
  const hasNote = args.staffNote !== undefined && args.staffNote !== null;
  if (!hasStatus && !hasNote) throw badInput('Send a status or a note.');
  if (hasNote && args.staffNote!.length > STAFF_NOTE_MAX) {
    throw badInput(`A note can be at most ${STAFF_NOTE_MAX} characters.`);
  }
  const saved = storage.saveDocument(SITE_SUBMISSIONS, record.id, schoolId, {
    ...record.data,
    ...(hasStatus ? { status: args.status } : {}),
    ...(hasNote ? { staffNote: args.staffNote } : {}),
    handledBy,
  });
  return shown(saved);
}
