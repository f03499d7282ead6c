/**
 * The student form's values as records: what `createStudent` and `updateStudent` receive, how a
 * stored student fills the edit form, and which fields of a server answer are kept in the local
 * "students" store.
 */

import { isDateText } from '@qen/contract';
import { EMPTY_STUDENT_FORM, type StudentFormValues } from './studentForm';

/** A comma list as typed ("peanuts, ,dust") to its parts, trimmed, without the empty ones. */
export function splitCommaList(text: string): string[] {
  return text
    .split(',')
    .map((part) => part.trim())
    .filter((part) => part !== '');
}

const lowerTrim = (text: string) => text.trim().toLowerCase();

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
