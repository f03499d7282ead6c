/**
 * The input rules of the school's staff records, held by the administrator's new-staff forms before
 * they send and by the stand-in's creates, updates and pushes before they store: teachers and
 * non-teaching staff share the person's rules and each adds its own.
 */
import { z } from './inputRules.js';
import {
  NON_TEACHING_DEPARTMENTS,
  NON_TEACHING_ROLE_CATEGORIES,
  NON_TEACHING_ROLES,
  STAFF_SHIFTS,
} from './staffLists.js';

export const MAX_STAFF_NAME = 100;
export const STAFF_EMPLOYMENT_TYPES = ['FULL_TIME', 'PART_TIME', 'CONTRACT'] as const;

const EMAIL = /^[^\s@]{1,64}@[^\s@]{1,190}\.[^\s@]{2,}$/;

/** An e-mail address as accounts compare it: trimmed and lower-cased. */
export const normaliseEmail = (email: string) => email.trim().toLowerCase();

/** Whether a (normalised) text has the shape of an e-mail address. */
export const isEmail = (email: string) => email.length <= 254 && EMAIL.test(email);

const NAMES_REQUIRED = 'First and last name are required.';

const staffName = z
  .string({ error: NAMES_REQUIRED })
  .trim()
  .min(1, { error: NAMES_REQUIRED })
  .max(MAX_STAFF_NAME, { error: `A name has at most ${MAX_STAFF_NAME} characters.` });

const staffEmail = z
  .string({ error: 'Email is required.' })
  .trim()
  .min(1, { error: 'Email is required.' })
  .refine((email) => isEmail(normaliseEmail(email)), { error: 'Enter a valid e-mail address.' });

/** A number field that may be left out; given, it is a number of 0 or more. */
const countOrNothing = (message: string) =>
  z
    .unknown()
    .refine((value) => value == null || (typeof value === 'number' && Number.isFinite(value) && value >= 0), {
      error: message,
    })
    .optional();

const salary = countOrNothing('The salary must be a number of 0 or more.');
const experienceYears = countOrNothing('Experience must be a number of 0 or more.');

/** A value from `list` when given at all (and `check` is on), else refused with `message`. */
const listedOrNothing = (list: readonly string[], message: string, check = true) =>
  z
    .unknown()
    .refine((value) => !check || value == null || list.includes(String(value)), { error: message })
    .optional();

/** A text that must be there (not blank) and, when `check` is on, one of `list` as given. */
const requiredFromList = (list: readonly string[], what: string, notListed: string, check: boolean) =>
  z
    .string({ error: `${what} is required.` })
    .refine((value) => value.trim() !== '', { error: `${what} is required.`, abort: true })
    .refine((value) => !check || list.includes(value), { error: notListed });

const REPEATED_SUBJECT =
  'The same subject is assigned more than once — combine the class lists into a single row instead.';

/** A teacher's record as it is stored: the person, the pay and the employment type. */
export const teacherRecordSchema = z.object({
  firstName: staffName,
  lastName: staffName,
  email: staffEmail,
  salary,
  experienceYears,
  employmentType: listedOrNothing(
    STAFF_EMPLOYMENT_TYPES,
    `The employment type is one of ${STAFF_EMPLOYMENT_TYPES.join(', ')}.`,
  ),
});

/** `createTeacher`'s input: the record and the first subject assignments, each subject once. */
export const teacherInputSchema = teacherRecordSchema.extend({
  subjects: z
    .array(z.object({ id: z.string() }))
    .refine((rows) => new Set(rows.map((row) => row.id)).size === rows.length, { error: REPEATED_SUBJECT })
    .nullish(),
});

/**
 * A non-teaching staff member's record as it is stored. The value lists are checked for the fields
 * `changed` holds only (all of them for a new record), so records kept from before a list changed
 * still take other changes.
 */
export function nonTeachingStaffSchema(changed: (field: string) => boolean = () => true) {
  return z.object({
    firstName: staffName,
    lastName: staffName,
    email: staffEmail,
    role: requiredFromList(NON_TEACHING_ROLES, 'Role', 'Choose a role from the list.', changed('role')),
    roleCategory: requiredFromList(
      NON_TEACHING_ROLE_CATEGORIES,
      'Role category',
      'Choose a role category from the list.',
      changed('roleCategory'),
    ),
    department: listedOrNothing(NON_TEACHING_DEPARTMENTS, 'Choose a department from the list.', changed('department')),
    shift: listedOrNothing(STAFF_SHIFTS, 'Choose a shift from the list.', changed('shift')),
    employmentType: listedOrNothing(
      STAFF_EMPLOYMENT_TYPES,
      'Choose a employmentType from the list.',
      changed('employmentType'),
    ),
    salary,
    experienceYears,
    assignedEquipment: z
      .unknown()
      .refine((value) => value == null || Array.isArray(value), { error: 'assignedEquipment must be a list.' })
      .optional(),
  });
}
