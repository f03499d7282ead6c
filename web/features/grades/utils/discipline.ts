import {
  DEFAULT_BEHAVIOURAL_POINTS,
  defaultDeduction,
  houseKey,
  MAX_HOUSE_DEDUCTION,
  type DisciplinaryCategory,
  type DisciplinarySeverity,
  type DisciplinaryStatus,
} from '@qen/contract';
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';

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

// The disciplinary action dialog.

/** The student as the student's page hands it in. */
export interface ActionStudent {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  status?: string | null;
  behavioralPoints?: number | null;
  house?: string | null;
}

export interface LinkedParent {
  id: string;
  name: string;
}

export interface House {
  id: string;
  name: string;
}

/** The verified links' parents of one student, once each. */
export function linkedParents(links: readonly Row[] | null | undefined, studentId: string): LinkedParent[] {
  const out = new Map<string, LinkedParent>();
  for (const link of links ?? []) {
    const parent = link.parent as { id?: string; name?: string } | null;
    const student = link.student as { id?: string } | null;
    if (student?.id !== studentId || !parent?.id || out.has(parent.id)) continue;
    out.set(parent.id, { id: parent.id, name: parent.name ?? '' });
  }
  return [...out.values()];
}

/** The school house the student belongs to, matched by name in any case; null when none. */
export function studentHouse(
  houses: readonly House[] | null | undefined,
  house: string | null | undefined,
): House | null {
  const key = houseKey(house);
  if (!key) return null;
  return (houses ?? []).find((candidate) => houseKey(candidate.name) === key) ?? null;
}

/**
 * The points a ticked deduction takes off: the typed amount, or the severity's default until
 * something is typed; rounded, at least 0 and at most `max`. Nothing typed that is not a number
 * counts as 0.
 */
export function deductionOf(typed: string, severity: string, max = Infinity): number {
  const amount = typed.trim() === '' ? defaultDeduction(severity) : Number(typed);
  if (!Number.isFinite(amount)) return 0;
  return Math.min(max, Math.max(0, Math.round(amount)));
}

/** The amount field's upper bound; a larger typed amount still counts, the points stopping at 0. */
export const MAX_BEHAVIOUR_DEDUCTION = 100;

export const pointsDeductionOf = (typed: string, severity: string) => deductionOf(typed, severity);
export const houseDeductionOf = (typed: string, severity: string) => deductionOf(typed, severity, MAX_HOUSE_DEDUCTION);

/** A student's points after a deduction: never below 0; a student without points holds the default. */
export function pointsAfter(current: number | null | undefined, deduction: number): number {
  return Math.max(0, (current ?? DEFAULT_BEHAVIOURAL_POINTS) - deduction);
}

/** The status select's choices, or null for a graduated student, who gets none. */
export function statusChoices(current: string | null | undefined): Array<readonly [string, string]> | null {
  const status = current || 'ACTIVE';
  if (status === 'GRADUATED') return null;
  return [['', `No change (${titleCase(status)})`], ...ENROLMENT_STATUS_ACTIONS.filter(([value]) => value !== status)];
}

/** The body of the notices: the description and the action taken, on two lines. */
export function noticeText(description?: string, actionTaken?: string): string {
  return [description, actionTaken ? `Action taken: ${actionTaken}` : undefined].filter(Boolean).join('\n');
}

export interface ActionChoices {
  notifyStudent: boolean;
  notifyParents: boolean;
  deductPoints: boolean;
  pointsTyped: string;
  deductHouse: boolean;
  houseTyped: string;
  /** The status chosen, or "" for no change. */
  status: string;
}

/** Nothing ticked, nothing typed, no status change: how the dialog opens. */
export const NO_ACTION_CHOICES: ActionChoices = {
  notifyStudent: false,
  notifyParents: false,
  deductPoints: false,
  pointsTyped: '',
  deductHouse: false,
  houseTyped: '',
  status: '',
};

/** What the action does besides the record, each step answering an error message or its result. */
export interface ActionSteps {
  create: (values: RecordValues) => Promise<{ id: string | null; error?: string }>;
  notify: (recipientId: string, model: 'Student' | 'Parent', title: string, message: string) => Promise<string | null>;
  markParentNotified: (recordId: string) => Promise<void>;
  updateStudent: (change: Row) => Promise<{ student: Row | null; error?: string }>;
  awardHousePoints: (houseId: string, amount: number, reason: string) => Promise<string | null>;
}

export interface ActionContext {
  student: ActionStudent;
  parents: readonly LinkedParent[];
  house: House | null;
  automaticHousePoints: boolean;
}

export type ActionOutcome = { error: string } | { updatedStudent: Row | null; done: string[]; failed: string[] };

/**
 * Records the incident and then does what was chosen, in order: notices to the student and the
 * parents, behaviour points and status in one student change, house points. Only a record that
 * could not be made stops it; every later failure is reported by name.
 */
export async function runDisciplinaryAction(
  values: RecordValues,
  choices: ActionChoices,
  context: ActionContext,
  steps: ActionSteps,
): Promise<ActionOutcome> {
  const created = await steps.create(values);
  if (!created.id) return { error: created.error || 'Could not save the disciplinary record.' };
  const done = ['Disciplinary record created'];
  const failed: string[] = [];
  const { student } = context;
  const title = `Disciplinary notice: ${values.title}`;
  const text = noticeText(values.description, values.actionTaken);

  if (choices.notifyStudent) {
    const error = await steps.notify(
      student.id,
      'Student',
      title,
      text || 'A disciplinary record has been added to your file.',
    );
    if (error) failed.push(`notify student (${error})`);
    else done.push('student notified');
  }

  if (choices.notifyParents && context.parents.length > 0) {
    const name = nameOf(student);
    let notified = 0;
    for (const parent of context.parents) {
      const message = text ? `${name}: ${text}` : `A disciplinary record has been added for ${name}.`;
      const error = await steps.notify(parent.id, 'Parent', title, message);
      if (error) failed.push(`notify ${parent.name} (${error})`);
      else notified += 1;
    }
    if (notified > 0) {
      done.push(notified === 1 ? 'parent notified' : `${notified} parents notified`);
      await steps.markParentNotified(created.id).catch(() => undefined);
    }
  }

  const change: Row = {};
  const deduction = choices.deductPoints ? pointsDeductionOf(choices.pointsTyped, values.severity) : 0;
  if (deduction > 0) change.behavioralPoints = pointsAfter(student.behavioralPoints, deduction);
  const currentStatus = student.status || 'ACTIVE';
  if (choices.status && choices.status !== currentStatus) change.status = choices.status;
  let updatedStudent: Row | null = null;
  if (Object.keys(change).length > 0) {
    const answer = await steps.updateStudent({ id: student.id, ...change });
    if (answer.error || !answer.student) {
      failed.push(`update the student (${answer.error || 'no answer'})`);
    } else {
      updatedStudent = answer.student;
      if ('behavioralPoints' in change) done.push(`${deduction} behaviour points deducted`);
      if ('status' in change) done.push(`status set to ${titleCase(String(change.status))}`);
    }
  }

  if (choices.deductHouse && context.house && !context.automaticHousePoints) {
    const amount = houseDeductionOf(choices.houseTyped, values.severity);
    if (amount > 0) {
      const error = await steps.awardHousePoints(
        context.house.id,
        -amount,
        `Disciplinary: ${titleCase(values.category)}`,
      );
      if (error) failed.push(`house points (${error})`);
      else done.push(`${amount} points off ${context.house.name} house`);
    }
  }
  return { updatedStudent, done, failed };
}

// The message dialog.

export interface MessageRecipient {
  id: string;
  model: 'Student' | 'Parent';
  name: string;
}

/** Who a message goes to: the student when ticked, then each linked parent when ticked. */
export function messageRecipients(
  student: ActionStudent,
  parents: readonly LinkedParent[],
  toStudent: boolean,
  toParents: boolean,
): MessageRecipient[] {
  return [
    ...(toStudent ? [{ id: student.id, model: 'Student' as const, name: nameOf(student) }] : []),
    ...(toParents ? parents.map((parent) => ({ id: parent.id, model: 'Parent' as const, name: parent.name })) : []),
  ];
}

/** Sends to each recipient in turn; answers how many went and the failures as "Name: why". */
export async function sendToEach(
  recipients: readonly MessageRecipient[],
  send: (recipient: MessageRecipient) => Promise<string | null>,
): Promise<{ sent: number; failures: string[] }> {
  let sent = 0;
  const failures: string[] = [];
  for (const recipient of recipients) {
    const error = await send(recipient);
    if (error) failures.push(`${recipient.name}: ${error}`);
    else sent += 1;
  }
  return { sent, failures };
}
