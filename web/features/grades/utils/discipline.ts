/** A disciplinary record: its types, what the record form sends, and how a record names people. */
import type { DisciplinaryCategory, DisciplinarySeverity, DisciplinaryStatus } from '@qen/contract';
import { formatPersonName } from '@/core/format/personName';

type Row = Record<string, unknown>;

export interface RecordStudent {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  studentId?: string | null;
}

/** A disciplinary record as the administrator's list reads it. */
export interface DisciplinaryRecord {
  id: string;
  date?: string | null;
  title?: string | null;
  category?: string | null;
  severity?: string | null;
  status?: string | null;
  description?: string | null;
  actionTaken?: string | null;
  resolution?: string | null;
  witnesses?: unknown;
  parentNotified?: boolean | number | null;
  parentNotifiedAt?: string | null;
  createdAt?: string | null;
  student?: (RecordStudent & { classId?: string | null }) | null;
  term?: { id: string; name?: string | null } | null;
  reportedBy?: { id?: string; model?: string; firstName?: string | null; lastName?: string | null } | null;
}

/** What the record form edits, as typed. */
export interface RecordFormState {
  student: RecordStudent | null;
  termId: string;
  date: string;
  title: string;
  category: DisciplinaryCategory;
  severity: DisciplinarySeverity;
  status: DisciplinaryStatus;
  description: string;
  actionTaken: string;
  resolution: string;
  witnesses: string;
  parentNotified: boolean;
}

/** The values a create or change sends, built from the form. */
export interface RecordValues {
  id?: string;
  student: string;
  term: string;
  date: string;
  title: string;
  category: string;
  severity: string;
  status: string;
  description?: string;
  actionTaken?: string;
  resolution?: string;
  witnesses: string[];
  parentNotified: boolean;
}

export const ACKNOWLEDGER_ROLE_LABELS: Readonly<Record<string, string>> = {
  ADMIN: 'Admin',
  CLASS_TEACHER: 'Class teacher',
  PARENT: 'Parent',
};

export const ENROLMENT_STATUS_ACTIONS: ReadonlyArray<readonly [string, string]> = [
  ['SUSPENDED', 'Suspend the student'],
  ['WITHDRAWN', 'Mark as withdrawn'],
  ['ACTIVE', 'Reinstate (back to active)'],
];

export const NOTIFICATION_KINDS: ReadonlyArray<readonly [string, string]> = [
  ['INFO', 'Information'],
  ['REMINDER', 'Reminder'],
  ['ALERT', 'Alert'],
];

/** The chip tone of a severity or a status. */
export const SEVERITY_TONES: Readonly<Record<string, 'muted' | 'warn' | 'bad'>> = {
  MINOR: 'muted',
  MODERATE: 'warn',
  MAJOR: 'bad',
  SEVERE: 'bad',
};
export const STATUS_TONES: Readonly<Record<string, 'ok' | 'warn' | 'bad'>> = {
  OPEN: 'bad',
  ESCALATED: 'warn',
  RESOLVED: 'ok',
};

/** The witnesses typed as one text, split at commas, each trimmed, empty ones dropped. */
export function parseWitnesses(text: string): string[] {
  return text
    .split(',')
    .map((name) => name.trim())
    .filter(Boolean);
}

/** Whether the form may be sent: a student, a term, a title that is not blank, nothing saving. */
export function canSubmitRecord(form: Pick<RecordFormState, 'student' | 'termId' | 'title'>, saving: boolean): boolean {
  return Boolean(form.student && form.termId && form.title.trim() && !saving);
}

/** The UTC year-month-day of a time (today when none or unreadable). */
export function utcDay(value?: string | null): string {
  const time = value ? Date.parse(value) : NaN;
  return new Date(Number.isFinite(time) ? time : Date.now()).toISOString().slice(0, 10);
}

/** The values to send: texts trimmed, empty ones left out, the day as 00:00 UTC, with `id` when editing. */
export function recordValues(form: RecordFormState, id?: string): RecordValues {
  const values: RecordValues = {
    student: form.student?.id ?? '',
    term: form.termId,
    date: `${form.date}T00:00:00.000Z`,
    title: form.title.trim(),
    category: form.category,
    severity: form.severity,
    status: form.status,
    witnesses: parseWitnesses(form.witnesses),
    parentNotified: form.parentNotified,
  };
  for (const field of ['description', 'actionTaken', 'resolution'] as const) {
    const text = form[field].trim();
    if (text) values[field] = text;
  }
  return id ? { id, ...values } : values;
}

/** The witnesses a record holds, as a list of names. */
export function witnessList(value: unknown): string[] {
  if (Array.isArray(value)) return value.map(String);
  if (typeof value === 'string' && value.trim()) {
    try {
      const parsed = JSON.parse(value) as unknown;
      return Array.isArray(parsed) ? parsed.map(String) : [value];
    } catch {
      return [value];
    }
  }
  return [];
}

/** A person's display name, whichever record type names them. */
export const nameOf = (person: object) => formatPersonName(person as Row);

/** "Student name" for a record's student, or the words for none. */
export const studentNameOf = (student: RecordStudent | null | undefined) =>
  student ? nameOf(student) : 'Unknown student';

/** Who reported a record, as the card shows it; null when not known. */
export function reporterText(reportedBy: DisciplinaryRecord['reportedBy']): string | null {
  if (!reportedBy) return null;
  if (reportedBy.model === 'School') return 'School admin';
  return formatPersonName(reportedBy as Row);
}
