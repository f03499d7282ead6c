/**
 * The administrator's new-teacher form: its options, its empty state, the checks made before a
 * save and the input the server's `createTeacher` receives.
 */
import { inputProblem, teacherInputSchema } from '@qen/contract';

export const TEACHER_DEPARTMENTS = [
  'MATHEMATICS',
  'SCIENCES',
  'LANGUAGES',
  'SOCIAL_STUDIES',
  'ARTS',
  'PHYSICAL_EDUCATION',
  'TECHNOLOGY',
  'VOCATIONAL',
] as const;

export const EMPLOYMENT_TYPES = ['FULL_TIME', 'PART_TIME', 'CONTRACT'] as const;

export const SEXES = ['MALE', 'FEMALE'] as const;

export interface TeacherAddress {
  street: string;
  city: string;
  state: string;
  country: string;
  zip: string;
}

export interface TeacherEmergencyContact {
  name: string;
  phone: string;
  relationship: string;
  email: string;
}

/** What the new teacher and new non-teaching staff forms ask alike. */
export interface NewStaffBasics {
  title: string;
  firstName: string;
  lastName: string;
  email: string;
  phone: string;
  dob: string;
  sex: string;
  employmentType: string;
  employmentDate: string;
  qualification: string;
  salary: string;
  experienceYears: string;
  address: Omit<TeacherAddress, 'zip'>;
  emergencyContact: TeacherEmergencyContact;
}

export interface NewTeacherForm extends NewStaffBasics {
  department: string;
  specialization: string;
  address: TeacherAddress;
}

export const EMPTY_NEW_TEACHER: NewTeacherForm = {
  title: '',
  firstName: '',
  lastName: '',
  email: '',
  phone: '',
  dob: '',
  sex: '',
  department: '',
  specialization: '',
  qualification: '',
  employmentType: 'FULL_TIME',
  employmentDate: '',
  salary: '',
  experienceYears: '',
  address: { street: '', city: '', state: '', country: '', zip: '' },
  emergencyContact: { name: '', phone: '', relationship: '', email: '' },
};

/** One "initial subject assignment" row: a subject and the class levels it is taught to. */
export interface SubjectRow {
  rowId: string;
  subjectId: string;
  classes: number[];
}

const randomBase36 = () => Math.random().toString(36).slice(2, 8).padEnd(6, '0');

/** A random UUID where the platform offers one, else the prefix, the time and six random characters. */
export function randomIdWithPrefix(prefix: string, now: number = Date.now()): string {
  const uuid = globalThis.crypto?.randomUUID?.();
  return uuid ?? `${prefix}_${now}_${randomBase36()}`;
}

export const newSubjectRow = (): SubjectRow => ({ rowId: randomIdWithPrefix('row'), subjectId: '', classes: [] });

export const newTeacherLocalId = () => randomIdWithPrefix('tch');

/**
 * What a teacher the administrator creates is, whatever the answer repeats: a teacher, let in at
 * once (only self sign-ups wait for approval), so the school's staff figures count them.
 */
export const NEW_TEACHER_DEFAULTS = { role: 'TEACHER', staffType: 'Teacher', status: 'APPROVED' } as const;

/**
 * The copy of a new teacher kept on this computer: what was sent, the defaults above and the
 * server's answer over them. The answer names only a few fields, and the store keeps no teacher
 * without a role. The first password is shown once and never kept.
 */
export function newTeacherServerCopy(
  input: CreateTeacherInput,
  created: Record<string, unknown> | null | undefined,
): Record<string, unknown> | null {
  if (!created) return null;
  const { firstPassword: _shownOnce, ...answer } = created;
  const { subjects: _assignments, ...sent } = input;
  return { ...sent, ...NEW_TEACHER_DEFAULTS, ...answer };
}

const chosenRows = (rows: readonly SubjectRow[]) => rows.filter((row) => row.subjectId !== '');

/**
 * Why the form may not be saved, or null: the rules the server holds `createTeacher` to, on what
 * the form would send. The first failing check wins.
 */
export function newTeacherProblem(form: NewTeacherForm, rows: readonly SubjectRow[]): string | null {
  return inputProblem(teacherInputSchema, createTeacherInput(form, rows, null));
}

export const OFFLINE_SUBJECT_REFUSAL =
  "You're offline — initial subject assignments need a connection. Clear the subject rows to create the teacher offline, or add assignments from their profile once you're back online.";

export const OFFLINE_NEW_TEACHER_INFO =
  "You're offline — the teacher will be saved locally and synced when you're back online. Initial subject assignments require a connection.";

/** Offline, subject assignments cannot be made: the refusal when a row has a subject, else null. */
export const offlineSubjectRefusal = (rows: readonly SubjectRow[]): string | null =>
  chosenRows(rows).length > 0 ? OFFLINE_SUBJECT_REFUSAL : null;

export type CreateTeacherInput = Record<string, unknown>;

const anyFilled = (value: object) => Object.values(value).some((part) => part !== '');

/** What `createTeacher` receives: empty fields are left out; numbers and the e-mail normalised. */
export function createTeacherInput(
  form: NewTeacherForm,
  rows: readonly SubjectRow[],
  schoolId: string | null,
): CreateTeacherInput {
  const input: CreateTeacherInput = {
    school: schoolId ?? '',
    title: form.title.trim(),
    firstName: form.firstName.trim(),
    lastName: form.lastName.trim(),
    email: form.email.trim().toLowerCase(),
    phone: form.phone,
    dob: form.dob,
    sex: form.sex,
    department: form.department,
    specialization: form.specialization,
    employmentType: form.employmentType,
    employmentDate: form.employmentDate,
    qualification: form.qualification,
  };
  for (const key of Object.keys(input)) if (input[key] === '') delete input[key];
  if (form.salary !== '') input.salary = Number(form.salary);
  if (form.experienceYears !== '') input.experienceYears = Number(form.experienceYears);
  if (anyFilled(form.address)) input.address = { ...form.address };
  if (anyFilled(form.emergencyContact)) input.emergencyContact = { ...form.emergencyContact };
  const subjects = chosenRows(rows).map((row) => ({ id: row.subjectId, classes: [...row.classes] }));
  if (subjects.length > 0) input.subjects = subjects;
  return input;
}

/** The toast after an online creation, with the one-time first password the server answered. */
export const createdMessage = (firstName: string, lastName: string, password: string | null | undefined) =>
  password
    ? `${firstName} ${lastName} was added. Their first password is ${password} — ask them to change it on first login.`
    : `${firstName} ${lastName} was added.`;

export const savedLocallyMessage = (firstName: string, lastName: string) =>
  `${firstName} ${lastName} was saved locally — will sync (and the account will become usable) once you're back online.`;
