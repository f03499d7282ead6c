/** The disciplinary action dialog's rules: deductions, status choices and the steps taken after the record. */
import { DEFAULT_BEHAVIOURAL_POINTS, defaultDeduction, MAX_HOUSE_DEDUCTION } from '@qen/contract';
import { titleCase } from '@/core/format/textCase';
import { ENROLMENT_STATUS_ACTIONS, nameOf, type RecordValues } from './discipline';
import type { ActionStudent, House, LinkedParent } from './studentContacts';

type Row = Record<string, unknown>;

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
