/**
 * The student form's rules as plain functions: which group of fields is still incomplete, what
 * `createStudent` and `updateStudent` receive, how a stored record fills the edit form and which
 * fields of a server answer are kept in the local "students" store.
 */

import { isDateText, studentBloodGroup, studentDob, studentGenotype, studentSex, type z } from '@qen/contract';

export { BLOOD_GROUPS, GENOTYPES, isDateText } from '@qen/contract';

export interface Guardian {
  name: string;
  email: string;
  phone: string;
  address: string;
  relationship: string;
}

/** What the form holds while it is being filled in: texts as typed, choices as ids. */
export interface StudentFormValues {
  firstName: string;
  lastName: string;
  nationality: string;
  soo: string;
  dob: string;
  religion: string;
  preferredLanguage: string;
  hobbies: string;
  sex: '' | 'MALE' | 'FEMALE';
  image: string;
  street: string;
  city: string;
  state: string;
  email: string;
  phone: string;
  studentId: string;
  isExternalCandidate: boolean;
  externalExamType: string;
  classId: string;
  sectionId: string;
  extracurricular: string;
  house: string;
  transportationSystem: boolean;
  department: string;
  subjects: string[];
  bloodType: string;
  genotype: string;
  allergies: string;
  medicalConditions: string;
  emergencyContact: string;
  guardians: Guardian[];
}

export const EMPTY_STUDENT_FORM: StudentFormValues = {
  firstName: '',
  lastName: '',
  nationality: '',
  soo: '',
  dob: '',
  religion: '',
  preferredLanguage: '',
  hobbies: '',
  sex: '',
  image: '',
  street: '',
  city: '',
  state: '',
  email: '',
  phone: '',
  studentId: '',
  isExternalCandidate: false,
  externalExamType: '',
  classId: '',
  sectionId: '',
  extracurricular: '',
  house: '',
  transportationSystem: false,
  department: '',
  subjects: [],
  bloodType: '',
  genotype: '',
  allergies: '',
  medicalConditions: '',
  emergencyContact: '',
  guardians: [],
};

export type StudentFormMode = 'register' | 'edit';

export type CompletenessGroup = 'basic' | 'academic' | 'contact' | 'health' | 'guardians';

/** The toast of each group when it is the first incomplete one. */
export const INCOMPLETE_MESSAGES: Readonly<Record<CompletenessGroup, string>> = {
  basic: 'Complete basic info',
  academic: 'Complete academic info',
  contact: 'Complete contact info',
  health: 'Complete health info',
  guardians: 'Add at least one guardian',
};

/** A name or place of at least `min` characters; blanks around it do not count, so "   " is empty. */
export const atLeast = (text: string, min: number) => text.trim().length >= min;

/** Whether a registration is for an exam-only candidate; an edit always checks the enrolled groups. */
const externalIn = (values: StudentFormValues, mode: StudentFormMode) =>
  mode === 'register' && values.isExternalCandidate;

/** A field the form refuses, with what it needs, in the words shown beside it and in the summary. */
export interface FieldProblem {
  field: keyof StudentFormValues;
  group: CompletenessGroup;
  /** The field's name as the form shows it. */
  label: string;
  /** What the field needs, as a sentence. */
  need: string;
}

type FieldRule = readonly [
  field: keyof StudentFormValues,
  group: CompletenessGroup,
  label: string,
  need: string,
  ok: (v: StudentFormValues) => boolean,
  /** Whether an exam-only candidate's registration asks for it. */
  forCandidates: boolean,
];

/**
 * A field the server holds to the same rule whenever it is given, which the form requires: refused
 * with the rule's own words.
 */
const shared = (
  field: keyof StudentFormValues,
  group: CompletenessGroup,
  label: string,
  rule: z.ZodType,
  forCandidates: boolean,
): FieldRule => {
  const need = rule.safeParse(undefined).error?.issues[0].message ?? '';
  return [field, group, label, need, (v) => rule.safeParse(v[field]).success, forCandidates];
};

const text3 = (field: keyof StudentFormValues, label: string): FieldRule => [
  field,
  'basic',
  label,
  'At least 3 characters.',
  (v) => atLeast(String(v[field]), 3),
  true,
];

// In the order the groups are reported; within a group, in the order of the form.
const FIELD_RULES: readonly FieldRule[] = [
  text3('firstName', 'First name'),
  text3('lastName', 'Last name'),
  text3('nationality', 'Nationality'),
  text3('soo', 'State of origin'),
  shared('dob', 'basic', 'Date of birth', studentDob, true),
  text3('religion', 'Religion'),
  text3('preferredLanguage', 'Preferred language'),
  text3('hobbies', 'Hobbies'),
  shared('sex', 'basic', 'Sex', studentSex, true),
  ['image', 'basic', 'Passport photograph', 'Upload a photograph.', (v) => v.image.trim() !== '', true],
  ['studentId', 'academic', 'Student Id', 'At least 4 characters.', (v) => atLeast(v.studentId, 4), true],
  ['sectionId', 'academic', 'Section', 'Choose a class and its section.', (v) => v.sectionId !== '', false],
  ['subjects', 'academic', 'Subjects', 'Choose at least 6 subjects.', (v) => v.subjects.length > 5, false],
  ['street', 'contact', 'Street', 'At least 5 characters.', (v) => atLeast(v.street, 5), false],
  ['city', 'contact', 'City', 'At least 3 characters.', (v) => atLeast(v.city, 3), false],
  ['state', 'contact', 'State', 'At least 3 characters.', (v) => atLeast(v.state, 3), false],
  shared('bloodType', 'health', 'Blood type', studentBloodGroup, false),
  shared('genotype', 'health', 'Genotype', studentGenotype, false),
  [
    'allergies',
    'health',
    'Allergies',
    'More than 3 characters; write "none" when there are none.',
    (v) => v.allergies.trim().length > 3,
    false,
  ],
  [
    'medicalConditions',
    'health',
    'Medical conditions',
    'More than 3 characters; write "none" when there are none.',
    (v) => v.medicalConditions.trim().length > 3,
    false,
  ],
  [
    'emergencyContact',
    'health',
    'Emergency contact',
    'A phone number of at least 10 characters.',
    (v) => atLeast(v.emergencyContact, 10),
    false,
  ],
  ['guardians', 'guardians', 'Guardians', 'Add at least one guardian.', (v) => v.guardians.length > 0, false],
];

/**
 * Every field the form refuses, in the order the groups are reported and, within a group, the
 * order of the form; empty when the form can be sent. An exam-only candidate's registration asks
 * only for the basic fields and the student id.
 */
export function studentFormProblems(values: StudentFormValues, mode: StudentFormMode): FieldProblem[] {
  const external = externalIn(values, mode);
  return FIELD_RULES.filter(([, , , , ok, forCandidates]) => (forCandidates || !external) && !ok(values)).map(
    ([field, group, label, need]) => ({ field, group, label, need }),
  );
}

/** The first incomplete group in the order basic, academic, contact, health, guardians; null when all are complete. */
export function firstIncompleteGroup(values: StudentFormValues, mode: StudentFormMode): CompletenessGroup | null {
  return studentFormProblems(values, mode)[0]?.group ?? null;
}

/** The summary under the form after a refused save: every field still wanting, by name. */
export function problemsSummary(problems: readonly FieldProblem[]): string {
  return `Not saved yet. Still needed: ${problems.map((p) => p.label).join(', ')}.`;
}

/** A comma list as typed ("peanuts, ,dust") to its parts, trimmed, without the empty ones. */
export function splitCommaList(text: string): string[] {
  return text
    .split(',')
    .map((part) => part.trim())
    .filter((part) => part !== '');
}

const lowerTrim = (text: string) => text.trim().toLowerCase();

/** The guardian sub-form's rule: name, phone, address and relationship long enough; the e-mail is optional. */
export function guardianIsValid(guardian: Guardian): boolean {
  return (
    atLeast(guardian.name, 3) &&
    atLeast(guardian.phone, 10) &&
    atLeast(guardian.address, 5) &&
    atLeast(guardian.relationship, 3)
  );
}

/** The fields of an enrolled student that an exam-only candidate's registration leaves out. */
function enrolledFields(v: StudentFormValues) {
  return {
    address: { street: lowerTrim(v.street), city: lowerTrim(v.city), state: lowerTrim(v.state) },
    class: v.sectionId,
    guardians: v.guardians.map((g) => ({ ...g })),
    healthInfo: {
      allergies: splitCommaList(v.allergies),
      bloodType: v.bloodType,
      emergencyContact: v.emergencyContact.trim(),
      genotype: v.genotype,
      medicalConditions: splitCommaList(v.medicalConditions),
    },
    subjects: [...v.subjects],
  };
}

function commonFields(v: StudentFormValues, schoolId: string) {
  return {
    department: lowerTrim(v.department),
    dob: v.dob.trim(),
    email: lowerTrim(v.email),
    extracurriculars: v.extracurricular ? [v.extracurricular] : [],
    firstName: lowerTrim(v.firstName),
    lastName: lowerTrim(v.lastName),
    nationality: lowerTrim(v.nationality),
    religion: lowerTrim(v.religion),
    soo: lowerTrim(v.soo),
    // An identifier is kept as typed; the server matches admission numbers without regard to case.
    studentId: v.studentId.trim(),
    hobbies: splitCommaList(v.hobbies),
    house: v.house,
    image: v.image,
    phone: v.phone.trim(),
    preferredLanguage: v.preferredLanguage.trim(),
    school: schoolId,
    sex: v.sex,
    transportationSystem: v.transportationSystem,
  };
}

export type StudentInput = Record<string, unknown>;

/** The `input` of `createStudent`: an exam-only candidate's has no address, class, guardians, health or subjects. */
export function createStudentInput(v: StudentFormValues, schoolId: string): StudentInput {
  const external = v.isExternalCandidate;
  return {
    ...(external ? {} : enrolledFields(v)),
    ...commonFields(v, schoolId),
    isExternalCandidate: external,
    externalExamType: external && v.externalExamType ? v.externalExamType : null,
  };
}

/** The `input` of `updateStudent`: the enrolled student's fields and the record's id. */
export function updateStudentInput(v: StudentFormValues, schoolId: string, id: string): StudentInput {
  return { id, ...enrolledFields(v), ...commonFields(v, schoolId) };
}

/** The ISO date part of a stored date of birth; empty when it does not parse. */
export function dateOfBirthField(value: unknown): string {
  if (typeof value !== 'string' || value.trim() === '') return '';
  const text = value.trim();
  if (isDateText(text.slice(0, 10))) return text.slice(0, 10);
  const parsed = new Date(text);
  return Number.isNaN(parsed.getTime()) ? '' : parsed.toISOString().slice(0, 10);
}

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
const joined = (value: unknown) => list(value).map(text).join(', ');

/** An id given as text or as {id}. */
export function refId(value: unknown): string {
  if (typeof value === 'string') return value;
  if (value && typeof value === 'object' && typeof (value as { id?: unknown }).id === 'string')
    return (value as { id: string }).id;
  return '';
}

export interface ClassWithSections {
  id: string;
  sections?: ReadonlyArray<{ id: string }> | null;
}

/** The edit form's values from a stored student; the class is the one that owns the student's section. */
export function formValuesFromStudent(
  student: Record<string, unknown>,
  classes: readonly ClassWithSections[],
): StudentFormValues {
  const address = (student.address ?? {}) as Record<string, unknown>;
  const health = (student.healthInfo ?? {}) as Record<string, unknown>;
  const sectionId = refId(student.class);
  const owner = classes.find((c) => (c.sections ?? []).some((s) => s.id === sectionId));
  const sex = student.sex === 'MALE' || student.sex === 'FEMALE' ? student.sex : '';
  return {
    ...EMPTY_STUDENT_FORM,
    firstName: text(student.firstName),
    lastName: text(student.lastName),
    studentId: text(student.studentId),
    email: text(student.email),
    phone: text(student.phone),
    street: text(address.street),
    city: text(address.city),
    state: text(address.state),
    nationality: text(student.nationality),
    image: text(student.image),
    department: text(student.department),
    sex,
    soo: text(student.soo),
    religion: text(student.religion),
    preferredLanguage: text(student.preferredLanguage),
    dob: dateOfBirthField(student.dob),
    extracurricular: refId(list(student.extracurriculars)[0]),
    house: refId(student.house),
    allergies: joined(health.allergies),
    medicalConditions: joined(health.medicalConditions),
    hobbies: joined(student.hobbies),
    bloodType: text(health.bloodType),
    genotype: text(health.genotype),
    emergencyContact: text(health.emergencyContact),
    guardians: list(student.guardians).map((g) => {
      const guardian = (g ?? {}) as Record<string, unknown>;
      return {
        name: text(guardian.name),
        email: text(guardian.email),
        phone: text(guardian.phone),
        address: text(guardian.address),
        relationship: text(guardian.relationship),
      };
    }),
    transportationSystem: student.transportationSystem === true,
    subjects: list(student.subjects).map(refId).filter(Boolean),
    sectionId,
    classId: owner?.id ?? '',
  };
}

const STORED_FIELDS = [
  'id',
  'address',
  'department',
  'dob',
  'email',
  'firstName',
  'guardians',
  'healthInfo',
  'hobbies',
  'house',
  'image',
  'lastName',
  'nationality',
  'phone',
  'preferredLanguage',
  'religion',
  'sex',
  'soo',
  'studentId',
  'transportationSystem',
] as const;

/**
 * The record kept in "students" from a create or update answer: the class as its section id, the
 * subjects as ids, the extracurriculars as sent (the answer names them only); null without an id.
 */
export function storedStudentCopy(
  answer: Record<string, unknown> | null | undefined,
  sent: StudentInput,
  after: 'create' | 'update',
): Record<string, unknown> | null {
  if (!answer || typeof answer.id !== 'string' || answer.id === '') return null;
  const copy: Record<string, unknown> = {};
  for (const field of STORED_FIELDS) if (field in answer) copy[field] = answer[field];
  copy.class = refId(answer.class) || null;
  copy.subjects = list(answer.subjects).map(refId).filter(Boolean);
  copy.extracurriculars = list(sent.extracurriculars);
  if (after === 'create') {
    copy.externalExamType = refId(answer.externalExamType) || null;
    copy.isExternalCandidate = answer.isExternalCandidate === true;
  } else {
    copy.isActive = answer.isActive;
    copy.status = answer.status;
  }
  return copy;
}
