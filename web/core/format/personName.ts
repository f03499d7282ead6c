import { titleCase } from './textCase';

/** Titles the staff forms suggest under their free-text title field; any other text is accepted too. */
export const PERSON_TITLES = [
  'Mr',
  'Mrs',
  'Miss',
  'Ms',
  'Dr',
  'Prof',
  'Engr',
  'Rev',
  'Pastor',
  'Mallam',
  'Alhaji',
  'Hajia',
  'Chief',
] as const;

/** Any record that names a person: a student, a staff member, a parent or a server object. */
export type PersonLike = Record<string, unknown>;

const STAFF_TYPE_NAMES = new Set(['Staff', 'Teacher', 'NonTeachingStaff']);

function filled(value: unknown): boolean {
  return value !== null && value !== undefined && value !== '';
}

function isStudent(person: PersonLike): boolean {
  return (
    person.__typename === 'Student' ||
    person.role === 'Student' ||
    (person.studentId !== null && person.studentId !== undefined) ||
    (person.student_id !== null && person.student_id !== undefined)
  );
}

function isStaff(person: PersonLike): boolean {
  return (
    filled(person.staffType) ||
    filled(person.staff_type) ||
    (typeof person.__typename === 'string' && STAFF_TYPE_NAMES.has(person.__typename)) ||
    filled(person.employmentType) ||
    (filled(person.role) && person.role !== 'Student')
  );
}

/**
 * The courtesy title shown before a name: the person's own, as entered, else "Mr" or "Mrs" by sex for
 * staff. Students are never titled, whatever their record holds.
 */
export function personTitle(person: PersonLike | null | undefined): string {
  if (!person || isStudent(person)) return '';
  if (typeof person.title === 'string' && person.title.trim() !== '') return person.title.trim();
  if (!isStaff(person)) return '';
  const sex = typeof person.sex === 'string' ? person.sex.toLowerCase() : '';
  if (sex === 'male') return 'Mr';
  if (sex === 'female') return 'Mrs';
  return '';
}

function namePart(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

/** How a person reads everywhere: title (if any), then the title-cased first and last name; "Null" without a record. */
export function formatPersonName(person: PersonLike | null | undefined): string {
  if (!person) return 'Null';
  const name = titleCase(`${namePart(person.firstName)} ${namePart(person.lastName)}`.trim());
  const title = personTitle(person);
  return title ? `${title} ${name}` : name;
}

/** A record known to be staff, even when it carries no staff marker; empty without a record. */
export function formatStaffName(person: PersonLike | null | undefined): string {
  if (!person) return '';
  return formatPersonName(filled(person.staffType) ? person : { ...person, staffType: 'Staff' });
}
