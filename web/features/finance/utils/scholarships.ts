/** What the scholarships screen lists and checks: the filters, expiry and the award form's input. */
import { inputProblem, scholarshipInputSchema, SCHOLARSHIP_TYPES } from '@qen/contract';
import type { PickedStudent } from '../types';
import { typedAmount } from './financeScreen';
import { financeStudentName } from './money';

export { SCHOLARSHIP_TYPES };
export type ScholarshipType = (typeof SCHOLARSHIP_TYPES)[number];

/** A scholarship as the local view holds it. */
export interface Scholarship {
  id: string;
  schoolId?: string | null;
  studentId?: string | null;
  name: string;
  description?: string | null;
  eligibilityCriteria?: string | null;
  sponsor?: string | null;
  type?: string | null;
  amount: number;
  awardedDate?: string | null;
  expirationDate?: string | null;
  status?: string | null;
  revokedAt?: string | null;
  revokedReason?: string | null;
  student?: { id: string; studentId?: string | null; firstName?: string | null; lastName?: string | null } | null;
}

export type StatusFilter = 'ALL' | 'ACTIVE' | 'REVOKED';
export type TypeFilter = 'ALL' | ScholarshipType;

export const STATUS_FILTERS: ReadonlyArray<readonly [StatusFilter, string]> = [
  ['ALL', 'All'],
  ['ACTIVE', 'Active'],
  ['REVOKED', 'Revoked (Past)'],
];
export const TYPE_FILTERS: ReadonlyArray<readonly [TypeFilter, string]> = [
  ['ALL', 'Any type'],
  ['FULL', 'Full'],
  ['PARTIAL', 'Partial'],
];

/** The status of a scholarship: ACTIVE when none is recorded. */
export const scholarshipStatus = (s: Pick<Scholarship, 'status'>) => s.status || 'ACTIVE';

/** Whether its expiry date has passed; an expired scholarship keeps its status. */
export const isExpired = (s: Pick<Scholarship, 'expirationDate'>, now = Date.now()) =>
  Boolean(s.expirationDate) && new Date(s.expirationDate!).getTime() < now;

/** Whether the "EXPIRED" badge belongs beside it: active and past its expiry. */
export const showsExpired = (s: Scholarship, now = Date.now()) =>
  scholarshipStatus(s) === 'ACTIVE' && isExpired(s, now);

/** The scholarships the filters keep: the status, the type and the search within the student's or the award's name. */
export function filterScholarships(
  list: readonly Scholarship[],
  status: StatusFilter,
  type: TypeFilter,
  search: string,
): Scholarship[] {
  const wanted = search.trim().toLowerCase();
  return list.filter(
    (s) =>
      (status === 'ALL' || scholarshipStatus(s) === status) &&
      (type === 'ALL' || s.type === type) &&
      (!wanted ||
        financeStudentName(s.student).toLowerCase().includes(wanted) ||
        (s.name ?? '').toLowerCase().includes(wanted)),
  );
}

/** The award form's fields as typed. */
export interface ScholarshipForm {
  student: PickedStudent | null;
  name: string;
  type: ScholarshipType;
  amount: string;
  sponsor: string;
  eligibilityCriteria: string;
  description: string;
  awardedDate: string;
  expirationDate: string;
}

const dateText = (value: string | null | undefined) => (value ? value.slice(0, 10) : '');

/** The form filled from a scholarship being edited, or empty for a new award. */
export function scholarshipForm(initial: Scholarship | null): ScholarshipForm {
  return {
    student: null,
    name: initial?.name ?? '',
    type: initial?.type === 'PARTIAL' ? 'PARTIAL' : 'FULL',
    amount: initial ? String(initial.amount ?? '') : '',
    sponsor: initial?.sponsor ?? '',
    eligibilityCriteria: initial?.eligibilityCriteria ?? '',
    description: initial?.description ?? '',
    awardedDate: dateText(initial?.awardedDate),
    expirationDate: dateText(initial?.expirationDate),
  };
}

/**
 * What the form sends, or the message that stops it: a student when awarding, then the rules the
 * server holds a scholarship to (a name, an amount above 0, the expiry not before the award). Optional texts are trimmed and left out when empty, as are empty dates.
 */
export function scholarshipInput(
  form: ScholarshipForm,
  editingId: string | null,
): { input: Record<string, unknown> } | { message: string } {
  if (!editingId && !form.student) return { message: 'Select a student.' };
  const name = form.name.trim();
  const amount = typedAmount(form.amount);
  const optional = (value: string) => value.trim() || undefined;
  const sent = {
    ...(editingId ? { id: editingId } : { student: form.student!.id }),
    name,
    description: optional(form.description),
    eligibilityCriteria: optional(form.eligibilityCriteria),
    sponsor: optional(form.sponsor),
    type: form.type,
    amount,
    awardedDate: form.awardedDate || undefined,
    expirationDate: form.expirationDate || undefined,
  };
  const problem = inputProblem(scholarshipInputSchema, sent);
  return problem ? { message: problem } : { input: sent };
}
