/**
 * The input rules of a student record, held by the registration and edit form before it saves and
 * by the stand-in's createStudent and updateStudent before they store. The form asks for more than
 * the server (it registers a whole student; the staff desk and later edits send a few fields), so
 * each field's rule is written once here: the form requires the field and the server holds it to
 * the same rule whenever it is given.
 */
import { MAX_BEHAVIOURAL_POINTS, SETTABLE_ENROLMENT_STATUSES } from './discipline.js';
import { leftOutOr, z } from './inputRules.js';

export const BLOOD_GROUPS = ['A+', 'A-', 'B+', 'B-', 'AB+', 'AB-', 'O+', 'O-'] as const;
export const GENOTYPES = ['AA', 'AS', 'SS', 'AC', 'SC', 'CC'] as const;
export const STUDENT_SEXES = ['MALE', 'FEMALE'] as const;

/** Whether a date text is a real calendar date (YYYY-MM-DD, as a date field gives it). */
export function isDateText(text: string): boolean {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text.trim());
  if (!match) return false;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const date = new Date(Date.UTC(year, month - 1, day));
  return date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
}

/** A date of birth: a real calendar day, alone or followed by a time of that day. */
export const studentDob = z.string({ error: 'Enter a date.' }).refine(
  (text) => {
    const day = text.trim();
    if (!isDateText(day.slice(0, 10))) return false;
    return day.length === 10 || (day[10] === 'T' && !Number.isNaN(new Date(day).getTime()));
  },
  { error: 'Enter a date.' },
);
export const studentSex = z.enum(STUDENT_SEXES, { error: 'Choose Male or Female.' });
export const studentBloodGroup = z.enum(BLOOD_GROUPS, { error: 'Choose a blood type.' });
export const studentGenotype = z.enum(GENOTYPES, { error: 'Choose a genotype.' });

/** A text field that may be left out but, given, is not blank. */
const notBlank = (message: string) => z.string({ error: message }).trim().min(1, { error: message }).optional();

/**
 * `createStudent`'s and `updateStudent`'s input: each field given held to its rule. Behaviour
 * points and the enrolment status are the administrator's, set by a disciplinary action.
 */
export const studentInputSchema = z.object({
  studentId: notBlank('The admission number may not be empty.'),
  firstName: notBlank('The name may not be empty.'),
  lastName: notBlank('The name may not be empty.'),
  dob: leftOutOr(studentDob),
  sex: leftOutOr(studentSex),
  healthInfo: z.object({ bloodType: leftOutOr(studentBloodGroup), genotype: leftOutOr(studentGenotype) }).nullish(),
  behavioralPoints: z
    .int({ error: `Behaviour points must be a whole number from 0 to ${MAX_BEHAVIOURAL_POINTS}.` })
    .min(0, { error: `Behaviour points must be a whole number from 0 to ${MAX_BEHAVIOURAL_POINTS}.` })
    .max(MAX_BEHAVIOURAL_POINTS, {
      error: `Behaviour points must be a whole number from 0 to ${MAX_BEHAVIOURAL_POINTS}.`,
    })
    .nullish(),
  status: z
    .enum(SETTABLE_ENROLMENT_STATUSES, {
      error: `The status must be one of ${SETTABLE_ENROLMENT_STATUSES.join(', ')}.`,
    })
    .nullish(),
});
