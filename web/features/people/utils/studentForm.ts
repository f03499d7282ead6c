/**
 * The student form's rules as plain functions: the values it holds, which fields and groups are
 * still incomplete and what each needs, and the guardian sub-form's rule. What the server receives
 * and how a stored record fills the form are `studentRecords`'.
 */

import { studentBloodGroup, studentDob, studentGenotype, studentSex, type z } from '@qen/contract';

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

/** The guardian sub-form's rule: name, phone, address and relationship long enough; the e-mail is optional. */
export function guardianIsValid(guardian: Guardian): boolean {
  return (
    atLeast(guardian.name, 3) &&
    atLeast(guardian.phone, 10) &&
    atLeast(guardian.address, 5) &&
    atLeast(guardian.relationship, 3)
  );
}
