import { randomInt } from 'node:crypto';
import type { Context, Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound, validInput } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { hashPassword } from '../../storage/password.js';
import { requirePermission } from '../permissions/index.js';
import { studentInputSchema } from '@qen/contract';

export const studentTypeDefs = `
input StudentAddressInput { street: String, city: String, state: String }
input StudentGuardianInput { name: String, email: String, phone: String, address: String, relationship: String }
input StudentHealthInput {
  allergies: [String], bloodType: String, emergencyContact: String, genotype: String, medicalConditions: [String]
}
input CreateStudentInput {
  school: ID, studentId: String!, firstName: String!, lastName: String!, email: String, phone: String, dob: String,
  sex: String, image: String, nationality: String, soo: String, religion: String, preferredLanguage: String,
  hobbies: [String], department: String, house: String, extracurriculars: [ID], transportationSystem: Boolean,
  address: StudentAddressInput, class: ID, subjects: [ID], guardians: [StudentGuardianInput],
  healthInfo: StudentHealthInput, isExternalCandidate: Boolean, externalExamType: ID
}
input UpdateStudentInput {
  id: ID!, school: ID, studentId: String, firstName: String, lastName: String, email: String, phone: String,
  dob: String, sex: String, image: String, nationality: String, soo: String, religion: String,
  preferredLanguage: String, hobbies: [String], department: String, house: String, extracurriculars: [ID],
  transportationSystem: Boolean, address: StudentAddressInput, class: ID, subjects: [ID],
  guardians: [StudentGuardianInput], healthInfo: StudentHealthInput, isExternalCandidate: Boolean,
  externalExamType: ID, isActive: Boolean,
  "The administrator's alone: behaviour points (0 to 1000) and the enrolment status (ACTIVE, SUSPENDED, WITHDRAWN)."
  behavioralPoints: Int, status: String
}
extend type Student {
  "Only in the answer of createStudent: the new student's one-time first password."
  firstPassword: String
}
extend type Mutation {
  createStudent(input: CreateStudentInput!): Student
  updateStudent(input: UpdateStudentInput!): Student
}
`;

/**
 * The fields of a student record the administrator sets, through `createStudent`, `updateStudent`
 * or a push. Status, the figures the server keeps (averages, attendance, points, infractions) and
 * the school are the server's. `student` is the admission number as a queued change names it
 * (the page's push renames `…Id` fields), `classId` the section as older records hold it.
 */
export const STUDENT_ADMIN_FIELDS: readonly string[] = [
  'studentId',
  'student',
  'firstName',
  'lastName',
  'email',
  'phone',
  'dob',
  'sex',
  'image',
  'nationality',
  'soo',
  'religion',
  'preferredLanguage',
  'hobbies',
  'department',
  'house',
  'extracurriculars',
  'transportationSystem',
  'address',
  'class',
  'classId',
  'subjects',
  'guardians',
  'healthInfo',
  'isExternalCandidate',
  'externalExamType',
  'isActive',
];

type Input = Record<string, unknown>;

/** What a staff member holding MANAGE_ADMISSIONS gives when adding a student at the staff desk. */
export const STAFF_CREATE_FIELDS: readonly string[] = [
  'school',
  'studentId',
  'firstName',
  'lastName',
  'email',
  'class',
  'sex',
  'dob',
  'guardians',
];

/** What a staff member holding MANAGE_STUDENTS changes at the staff desk. */
export const STAFF_UPDATE_FIELDS: readonly string[] = [
  'id',
  'firstName',
  'lastName',
  'email',
  'phone',
  'house',
  'class',
  'isActive',
];

/**
 * The caller of a student mutation: the administrator, or a teacher or staff member holding
 * `key`, who may give only `allowed` fields (FORBIDDEN for any other with a value).
 */
function studentWriter(ctx: Context, input: Input, key: string, allowed: readonly string[]): Identity {
  const identity = requirePermission(ctx, [key]);
  if (identity.role === 'admin') return identity;
  const extra = Object.keys(input).filter((field) => input[field] != null && !allowed.includes(field));
  if (extra.length > 0) throw forbidden(`Only the school's admin may set ${extra.join(', ')}.`);
  return identity;
}

const PASSWORD_ALPHABET = 'abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789';
const FIRST_PASSWORD_LENGTH = 10;

/** A random first password: nobody can work it out from what they know of the student. */
function firstPassword(): string {
  let out = '';
  for (let i = 0; i < FIRST_PASSWORD_LENGTH; i++) out += PASSWORD_ALPHABET[randomInt(PASSWORD_ALPHABET.length)];
  return out;
}

const STUDENTS = 'students';

/** A record of the caller's school in `collection`, or an error naming what was asked for. */
function schoolRecord(storage: Storage, identity: Identity, collection: string, id: string, what: string) {
  const record = storage.getRecord(collection, id);
  if (!record || record.deleted) throw badInput(`${what} ${id} does not exist.`);
  if (record.schoolId !== identity.schoolId) throw forbidden(`${what} ${id} belongs to another school.`);
  return record;
}

/** The admission number a stored or pushed student carries, lower-cased for comparison. */
function admissionOf(data: Record<string, unknown>): string {
  const value = data.studentId ?? refId(data.student);
  return typeof value === 'string' ? value.trim().toLowerCase() : '';
}

/** Why an admission number cannot be given to student `ownId` of the school, or null. */
function admissionProblem(storage: Storage, schoolId: string, admission: string, ownId: string | null): string | null {
  if (!admission) return null;
  const taken = storage.db
    .prepare(
      `SELECT id FROM records WHERE collection = ? AND school_id = ? AND deleted = 0 AND id != ?
         AND lower(trim(coalesce(json_extract(data, '$.studentId'), json_extract(data, '$.student'), ''))) = ?
       LIMIT 1`,
    )
    .get(STUDENTS, schoolId, ownId ?? '', admission);
  return taken ? `The admission number ${admission} is already used by another student of this school.` : null;
}

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : value);

/**
 * The input as stored fields: texts trimmed, the section kept as `classId` like every other
 * student's, references checked to be the caller's school's. Only the fields given are returned.
 */
function storedFields(storage: Storage, identity: Identity, input: Input): Record<string, unknown> {
  if (input.school != null && input.school !== identity.schoolId) {
    throw forbidden('A student can only be saved in your own school.');
  }
  validInput(studentInputSchema, input);
  const out: Record<string, unknown> = {};
  for (const field of STUDENT_ADMIN_FIELDS) {
    if (field in input && input[field] !== undefined) out[field] = text(input[field]);
  }
  if ('class' in out) {
    const section = out.class ? String(out.class) : null;
    if (section) schoolRecord(storage, identity, 'class_sections', section, 'Class section');
    delete out.class;
    out.classId = section;
  }
  if (Array.isArray(out.subjects)) {
    out.subjects = [...new Set(out.subjects.map(String))];
    for (const id of out.subjects as string[]) schoolRecord(storage, identity, 'subjects', id, 'Subject');
  }
  if (out.externalExamType) {
    schoolRecord(storage, identity, 'exam_types', String(out.externalExamType), 'Exam type');
  }
  return out;
}

function named(storage: Storage, collection: string, id: string): { id: string; name: unknown } | null {
  const record = storage.getRecord(collection, id);
  return record && !record.deleted ? { id, name: record.data.name ?? null } : null;
}

/** A student's extracurricular activity is one of the school's clubs; another school's reads as unnamed. */
function clubName(storage: Storage, schoolId: string | null, id: string): unknown {
  const club = storage.getRecord('clubs', id);
  return club && !club.deleted && club.schoolId === schoolId ? (club.data.name ?? null) : null;
}

/** The section a student sits in as the answer shows it: its letter and its class level. */
function sectionAnswer(storage: Storage, sectionId: string | null) {
  if (!sectionId) return null;
  const section = storage.getRecord('class_sections', sectionId);
  if (!section) return { id: sectionId, section: null, class: null };
  const classId = refId(section.data.classId ?? section.data.class);
  const level = classId ? storage.getRecord('classes', classId) : null;
  return {
    id: sectionId,
    section: section.data.section ?? null,
    class: level ? { class: level.data.name ?? null, year: level.data.year ?? null } : null,
  };
}

/** The student as the two mutations answer: references expanded, the server's figures as stored. */
export function studentAnswer(storage: Storage, record: StoredRecord): Record<string, unknown> {
  const data = record.data;
  const ids = (value: unknown) => (Array.isArray(value) ? value.map(refId).filter((v): v is string => !!v) : []);
  const exam = refId(data.externalExamType);
  return {
    ...data,
    id: record.id,
    studentId: data.studentId ?? refId(data.student),
    class: sectionAnswer(storage, refId(data.classId ?? data.class)),
    subjects: ids(data.subjects).flatMap((id) => named(storage, 'subjects', id) ?? []),
    extracurriculars: ids(data.extracurriculars).map((id) => ({ name: clubName(storage, record.schoolId, id) })),
    externalExamType: exam ? { id: exam } : null,
  };
}

/**
 * Registers a student in the caller's school with a random first password, kept only as its hash
 * and answered this once.
 */
async function createStudent(ctx: Context, input: Input) {
  const identity = studentWriter(ctx, input, 'MANAGE_ADMISSIONS', STAFF_CREATE_FIELDS);
  const { storage } = ctx.services;
  const check = () => {
    const fields = storedFields(storage, identity, input);
    const problem = admissionProblem(storage, identity.schoolId, admissionOf(fields), null);
    if (problem) throw badInput(problem);
    return fields;
  };
  check();
  const password = firstPassword();
  const hash = await hashPassword(password);
  // Checked again after the wait for the hash: another request may have taken the admission number.
  const saved = storage.transaction(() => {
    const fields = check();
    const record = saveStudent(ctx, identity, storage, fields);
    storage.db
      .prepare("INSERT INTO account_secrets (owner_id, kind, hash) VALUES (?, 'student-first-password', ?)")
      .run(record.id, hash);
    return record;
  });
  return { ...studentAnswer(storage, saved), firstPassword: password };
}

function saveStudent(ctx: Context, identity: Identity, storage: Storage, fields: Record<string, unknown>) {
  return saveDocument(ctx.services, {
    collection: STUDENTS,
    schoolId: identity.schoolId,
    data: {
      schoolId: identity.schoolId,
      isExternalCandidate: false,
      externalExamType: null,
      ...fields,
      status: 'ACTIVE',
      isActive: true,
      yearAdmitted: iso(storage.stamp()),
    },
  });
}

/** Changes the fields given of a student of the caller's school; the others stay as they were. */
function updateStudent(ctx: Context, input: Input) {
  const identity = studentWriter(ctx, input, 'MANAGE_STUDENTS', STAFF_UPDATE_FIELDS);
  const { storage } = ctx.services;
  const id = String(input.id ?? '');
  const stored = storage.getRecord(STUDENTS, id);
  if (!stored || stored.deleted) throw notFound('This student could not be found.');
  if (stored.schoolId !== identity.schoolId) throw forbidden('This student belongs to another school.');
  const fields = { ...storedFields(storage, identity, input), ...standingFields(input) };
  if ('studentId' in fields) {
    const problem = admissionProblem(storage, identity.schoolId, admissionOf(fields), id);
    if (problem) throw badInput(problem);
  }
  const data: Record<string, unknown> = { ...stored.data, ...fields };
  const problem = enrolmentProblem(data);
  if (problem) throw badInput(problem);
  // The admission number has one name from now on, whichever the record held before.
  if ('studentId' in fields) delete data.student;
  if ('classId' in fields) delete data.class;
  const saved = saveDocument(ctx.services, { collection: STUDENTS, schoolId: identity.schoolId, id, data });
  return studentAnswer(storage, saved);
}

/**
 * Behaviour points and the enrolment status, which only `updateStudent` sets (a push may not):
 * the disciplinary action changes them. Only the fields given are returned; their rules are the
 * input's (checked with the other fields).
 */
function standingFields(input: Input): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  if (input.behavioralPoints != null) out.behavioralPoints = input.behavioralPoints;
  if (input.status != null) out.status = input.status;
  return out;
}

/** An enrolled student sits in a section: a candidate becomes one only together with a section. */
function enrolmentProblem(record: Record<string, unknown>): string | null {
  if (record.isExternalCandidate !== false) return null;
  return refId(record.classId ?? record.class) ? null : 'Select a class and section.';
}

/** A pushed student may not take an admission number another student of the school holds. */
function validateStudentPush(change: RuleChange): string | null {
  if (change.operation === 'delete') return null;
  if ('isExternalCandidate' in change.data) {
    const problem = enrolmentProblem(change.record);
    if (problem) return problem;
  }
  if (!('studentId' in change.data) && !('student' in change.data)) return null;
  const own = change.stored?.id ?? null;
  return admissionProblem(change.storage, change.identity.schoolId, admissionOf(change.record), own);
}

/** The `students` push: the administrator sets the same fields as through the mutations. */
export const STUDENT_PUSH_RULE: PushRule = {
  fields: { admin: { writable: STUDENT_ADMIN_FIELDS } },
  validate: validateStudentPush,
};

export const studentResolvers = {
  createStudent: (_: unknown, a: { input: Input }, ctx: Context) => createStudent(ctx, a.input),
  updateStudent: (_: unknown, a: { input: Input }, ctx: Context) => updateStudent(ctx, a.input),
};
