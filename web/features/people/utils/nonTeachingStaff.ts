/** The value lists of non-teaching staff records and the rules of their new and edit forms. */
import { inputProblem, nonTeachingStaffSchema } from '@qen/contract';
import type { NewStaffBasics } from './newTeacher';
import { utcDateText } from './teacherProfile';

export {
  NON_TEACHING_DEPARTMENTS,
  NON_TEACHING_ROLE_CATEGORIES,
  NON_TEACHING_ROLES,
  STAFF_SHIFTS,
} from '@qen/contract';

export interface NewNonTeachingStaffForm extends NewStaffBasics {
  role: string;
  roleCategory: string;
  department: string;
  shift: string;
  supervisor: string;
}

export function emptyNewNonTeachingStaffForm(): NewNonTeachingStaffForm {
  return {
    title: '',
    firstName: '',
    lastName: '',
    email: '',
    phone: '',
    dob: '',
    sex: '',
    role: '',
    roleCategory: '',
    department: '',
    shift: '',
    supervisor: '',
    employmentType: 'FULL_TIME',
    employmentDate: '',
    qualification: '',
    salary: '',
    experienceYears: '',
    address: { street: '', city: '', state: '', country: '' },
    emergencyContact: { name: '', relationship: '', phone: '', email: '' },
  };
}

/** The first problem of the new-staff form, or null: the server's rules, on what the form would send. */
export function newNonTeachingStaffProblem(form: NewNonTeachingStaffForm): string | null {
  return inputProblem(nonTeachingStaffSchema(), newNonTeachingStaffInput(form, null));
}

/** A chosen calendar date as the full UTC time of its midnight; null when empty or not a date. */
export function midnightUtc(date: string): string | null {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(date)) return null;
  const time = new Date(`${date}T00:00:00.000Z`);
  if (Number.isNaN(time.getTime())) return null;
  // A day past the month's end would roll over into the next month.
  return time.toISOString().slice(0, 10) === date ? time.toISOString() : null;
}

/** What the creation sends: empty values left out; address always with its (empty) zip. */
export function newNonTeachingStaffInput(form: NewNonTeachingStaffForm, schoolId: string | null) {
  const input: Record<string, unknown> = {};
  if (schoolId) input.school = schoolId;
  const title = form.title.trim();
  if (title) input.title = title;
  input.firstName = form.firstName.trim();
  input.lastName = form.lastName.trim();
  input.email = form.email.trim().toLowerCase();
  for (const key of [
    'phone',
    'sex',
    'role',
    'roleCategory',
    'department',
    'shift',
    'supervisor',
    'employmentType',
    'qualification',
  ] as const)
    if (form[key]) input[key] = form[key];
  const dob = midnightUtc(form.dob);
  if (dob) input.dob = dob;
  const employed = midnightUtc(form.employmentDate);
  if (employed) input.employmentDate = employed;
  if (form.salary !== '') input.salary = Number(form.salary);
  if (form.experienceYears !== '') input.experienceYears = Number(form.experienceYears);
  if (Object.values(form.address).some((part) => part.trim())) input.address = { ...form.address, zip: '' };
  if (Object.values(form.emergencyContact).some((part) => part.trim()))
    input.emergencyContact = { ...form.emergencyContact };
  return input;
}

/** The success toast of a creation, carrying the first password this once. */
export function createdStaffMessage(created: {
  firstName?: string | null;
  lastName?: string | null;
  firstPassword?: string | null;
}): string {
  const name = `${created.firstName ?? ''} ${created.lastName ?? ''}`;
  return created.firstPassword
    ? `${name} was added. Their first password is ${created.firstPassword} — ask them to change it on first login.`
    : `${name} was added.`;
}

export interface StaffCandidate {
  id: string;
  label: string;
}

/** Every staff record with an id as a supervisor choice; teachers tagged " (Teacher)". */
export function supervisorCandidates(staff: ReadonlyArray<Record<string, unknown>>): StaffCandidate[] {
  return staff
    .filter((s) => typeof s.id === 'string' && s.id)
    .map((s) => ({
      id: String(s.id),
      label: `${String(s.firstName ?? '')} ${String(s.lastName ?? '')}${s.staffType === 'Teacher' ? ' (Teacher)' : ''}`,
    }));
}

/** The direct-report chips: every candidate but the person and their chosen supervisor, marked when a report. */
export function directReportChips(
  candidates: readonly StaffCandidate[],
  selfId: string,
  supervisorId: string,
  subordinates: readonly string[],
) {
  return candidates
    .filter((c) => c.id !== selfId && c.id !== supervisorId)
    .map((c) => ({ ...c, marked: subordinates.includes(c.id) }));
}

/** Adds a report when absent, removes it when present. */
export function toggleReport(subordinates: readonly string[], id: string): string[] {
  return subordinates.includes(id) ? subordinates.filter((s) => s !== id) : [...subordinates, id];
}

export interface EquipmentRow {
  key: string;
  name: string;
  serialNumber: string;
  assignedDate: string;
}

/** The equipment a save sends: rows with a name, each field only when filled. */
export function equipmentFields(rows: readonly EquipmentRow[]) {
  return rows
    .filter((row) => row.name.trim())
    .map((row) => {
      const item: Record<string, string> = { name: row.name.trim() };
      if (row.serialNumber) item.serialNumber = row.serialNumber;
      if (row.assignedDate) item.assignedDate = row.assignedDate;
      return item;
    });
}

/** A fresh key for a row that has no id yet. */
export function freshRowKey(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `row_${Date.now()}_${Math.random().toString(36).slice(2, 8).padEnd(6, '0')}`;
}

/** The edit rows of the shown equipment. */
export function equipmentRows(items: unknown): EquipmentRow[] {
  return (Array.isArray(items) ? (items as Array<Record<string, unknown>>) : []).map((item) => ({
    key: typeof item.id === 'string' && item.id ? item.id : freshRowKey(),
    name: String(item.name ?? ''),
    serialNumber: String(item.serialNumber ?? ''),
    assignedDate: utcDateText(item.assignedDate),
  }));
}

/** The licence a save sends, each part when filled. */
export function licenseFields(form: { number: string; type: string; expiryDate: string }) {
  const license: Record<string, string> = {};
  for (const key of ['number', 'type', 'expiryDate'] as const) if (form[key]) license[key] = form[key];
  return license;
}

export const SUPERVISION_OFFLINE = 'Changing the supervisor or team needs a connection.';

/** Whether a section save changes the team: those need the server to keep both sides consistent. */
export function needsConnectionToSave(fields: Record<string, unknown>): boolean {
  return 'supervisor' in fields || 'subordinates' in fields;
}

export interface SupervisionForm {
  role: string;
  roleCategory: string;
  department: string;
  shift: string;
  supervisor: string;
  subordinates: string[];
}

const idOf = (value: unknown): string => {
  if (typeof value === 'string') return value;
  const id = value && typeof value === 'object' ? (value as Record<string, unknown>).id : null;
  return typeof id === 'string' ? id : '';
};

/** The role and supervision form filled from the shown record. */
export function supervisionFormOf(record: Record<string, unknown>): SupervisionForm {
  const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));
  return {
    role: text(record.role),
    roleCategory: text(record.roleCategory),
    department: text(record.department),
    shift: text(record.shift),
    supervisor: idOf(record.supervisor) || text(record.supervisorId),
    subordinates: (Array.isArray(record.subordinates) ? record.subordinates : []).map(idOf).filter(Boolean),
  };
}

/** What the section sends: the lists' values when chosen; the supervisor and the team always. */
export function supervisionFields(form: SupervisionForm): Record<string, unknown> {
  const fields: Record<string, unknown> = {};
  for (const key of ['role', 'roleCategory', 'department', 'shift'] as const) if (form[key]) fields[key] = form[key];
  fields.supervisor = form.supervisor || null;
  fields.subordinates = [...form.subordinates];
  return fields;
}

/** The licence form of the shown record: dates as their UTC calendar day. */
export function licenseFormOf(license: unknown) {
  const l = license && typeof license === 'object' ? (license as Record<string, unknown>) : {};
  return {
    number: l.number == null ? '' : String(l.number),
    type: l.type == null ? '' : String(l.type),
    expiryDate: utcDateText(l.expiryDate),
  };
}
