/** The profile section of the teacher edit page: the form filled from a record, and what a save sends. */

export interface TeacherProfileForm {
  title: string;
  firstName: string;
  lastName: string;
  email: string;
  phone: string;
  sex: string;
  department: string;
  specialization: string;
  qualification: string;
  dob: string;
  employmentDate: string;
  employmentType: string;
  salary: string;
  experienceYears: string;
}

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

/** The UTC calendar date (YYYY-MM-DD) of a stored time; empty when absent or not a time. */
export function utcDateText(value: unknown): string {
  if (value === null || value === undefined || value === '') return '';
  const time = new Date(typeof value === 'number' ? value : String(value));
  return Number.isNaN(time.getTime()) ? '' : time.toISOString().slice(0, 10);
}

export function profileFormOf(record: Record<string, unknown> | null | undefined): TeacherProfileForm {
  const r = record ?? {};
  return {
    title: text(r.title),
    firstName: text(r.firstName),
    lastName: text(r.lastName),
    email: text(r.email),
    phone: text(r.phone),
    sex: text(r.sex),
    department: text(r.department),
    specialization: text(r.specialization),
    qualification: text(r.qualification),
    dob: utcDateText(r.dob),
    employmentDate: utcDateText(r.employmentDate),
    employmentType: text(r.employmentType) || 'FULL_TIME',
    salary: text(r.salary),
    experienceYears: text(r.experienceYears),
  };
}

const OPTIONAL = [
  'phone',
  'dob',
  'sex',
  'department',
  'specialization',
  'employmentType',
  'employmentDate',
  'qualification',
] as const;

/**
 * The profile fields a save sends: names and e-mail as typed, optional texts only when filled.
 * Department and specialization belong to a teacher's profile only.
 */
export function profileFields(form: TeacherProfileForm, teacher = true): Record<string, unknown> {
  const fields: Record<string, unknown> = {
    title: form.title.trim(),
    firstName: form.firstName,
    lastName: form.lastName,
    email: form.email,
  };
  for (const key of OPTIONAL) if (form[key] !== '') fields[key] = form[key];
  if (!teacher) {
    delete fields.department;
    delete fields.specialization;
  }
  if (form.salary !== '') fields.salary = Number(form.salary);
  if (form.experienceYears !== '') fields.experienceYears = Number(form.experienceYears);
  return fields;
}
