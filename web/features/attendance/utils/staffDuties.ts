/**
 * The rules of the duty screens: labels, the proof summary, when the new-duty dialog may be sent
 * and what it sends, and which duties print a post code.
 */
import { DUTY_PERMISSION_OPTIONS } from '@/features/people';

export const DUTY_WEEKDAYS = ['MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY'] as const;

/** "Supervision": the first letter kept, the rest in lower case. */
export const dutyTypeLabel = (type: string) => type.charAt(0) + type.slice(1).toLowerCase();

/** "Mon": the first three letters of the capitalised name. */
export const weekdayLabel = (day: string) => dutyTypeLabel(day).slice(0, 3);

export const DUTY_STATUS_LABELS: Readonly<Record<string, string>> = {
  SCHEDULED: 'Scheduled',
  IN_PROGRESS: 'In Progress',
  COMPLETED: 'Completed',
  MISSED: 'Missed',
  CANCELLED: 'Cancelled',
};

export const dutyStatusLabel = (status: string | null | undefined) =>
  DUTY_STATUS_LABELS[status ?? 'SCHEDULED'] ?? String(status);

export type ProofKey = 'location' | 'postCode' | 'photo' | 'supervisorSignOff';
export type DutyProof = Record<ProofKey, boolean>;

export const DUTY_PROOF_OPTIONS: ReadonlyArray<{ key: ProofKey; label: string; hint: string; part: string }> = [
  {
    key: 'location',
    label: 'On the school grounds, from their own phone',
    hint: 'Start and finish must be checked on the grounds.',
    part: 'on grounds',
  },
  {
    key: 'postCode',
    label: 'Scan the code at the post',
    hint: "Print the post's code and put it up there.",
    part: 'post code',
  },
  { key: 'photo', label: 'A photo taken in the app', hint: 'At least one, during the duty.', part: 'photo' },
  {
    key: 'supervisorSignOff',
    label: 'Supervisor confirms it',
    hint: 'Shows as reported until the supervisor confirms.',
    part: 'sign-off',
  },
];

/** "on grounds · sign-off"; "Self-reported" when no proof is required. */
export function proofSummary(proof: Partial<DutyProof> | null | undefined): string {
  const parts = DUTY_PROOF_OPTIONS.filter((o) => proof?.[o.key]).map((o) => o.part);
  return parts.length ? parts.join(' · ') : 'Self-reported';
}

/** A granted key's label; a key the duty table has no row for keeps its first letter, the rest in lower case. */
export const dutyPermissionLabel = (key: string): string =>
  DUTY_PERMISSION_OPTIONS.find((o) => o.key === key)?.label ?? dutyTypeLabel(key);

/** Only a one-off duty needing a post code prints its own; a weekly duty's dated duties share the weekly one. */
export const offersPostCode = (duty: { proof?: Partial<DutyProof> | null; assignment?: string | null }) =>
  duty.proof?.postCode === true && !duty.assignment;

/** "Sat 12 Dec" (en-GB); "—" without a date. */
export function dutyDate(value: string | null | undefined): string {
  if (!value) return '—';
  const date = new Date(value);
  if (Number.isNaN(date.getTime())) return '—';
  return date.toLocaleDateString('en-GB', { weekday: 'short', day: 'numeric', month: 'short', timeZone: 'UTC' });
}

export interface DutyForm {
  kind: 'once' | 'weekly';
  staff: string;
  title: string;
  description: string;
  dutyType: string;
  location: string;
  date: string;
  weekdays: string[];
  startDate: string;
  endDate: string;
  startTime: string;
  endTime: string;
  supervisor: string;
  proof: DutyProof;
  permissions: string[];
}

export const emptyDutyForm = (): DutyForm => ({
  kind: 'once',
  staff: '',
  title: '',
  description: '',
  dutyType: 'GENERAL',
  location: '',
  date: '',
  weekdays: [],
  startDate: '',
  endDate: '',
  startTime: '',
  endTime: '',
  supervisor: '',
  proof: { location: true, postCode: false, photo: false, supervisorSignOff: false },
  permissions: [],
});

/** The warning under "Supervisor" while a sign-off is required without one. */
export const needsSupervisor = (form: DutyForm) => form.proof.supervisorSignOff && !form.supervisor;

export function canSendDuty(form: DutyForm): boolean {
  if (!form.staff || !form.title.trim() || needsSupervisor(form)) return false;
  if (form.kind === 'once') return Boolean(form.date);
  return Boolean(form.startDate && form.endDate && form.weekdays.length > 0 && form.startTime && form.endTime);
}

/** What the dialog sends: text fields left out when empty; a one-off's day at 00:00 UTC. */
export function dutyInput(form: DutyForm, schoolId: string): Record<string, unknown> {
  const fields: Record<string, unknown> = { staff: form.staff, title: form.title.trim() };
  const optional = {
    description: form.description.trim(),
    dutyType: form.dutyType,
    location: form.location.trim(),
    startTime: form.startTime,
    endTime: form.endTime,
    supervisor: form.supervisor,
  };
  for (const [key, value] of Object.entries(optional)) if (value) fields[key] = value;
  fields.proof = { ...form.proof };
  if (form.kind === 'once') return { ...fields, school: schoolId, date: `${form.date}T00:00:00.000Z` };
  return {
    ...fields,
    weekdays: DUTY_WEEKDAYS.filter((d) => form.weekdays.includes(d)),
    startDate: form.startDate,
    endDate: form.endDate,
    permissions: form.permissions,
  };
}

/** The staff select's label: the name and, in parentheses, the kind of staff. */
export const staffChoiceLabel = (name: string, staffType: string | null | undefined) =>
  `${name} (${staffType === 'Teacher' || staffType === 'TEACHER' ? 'Teacher' : 'Non-Teaching Staff'})`;
