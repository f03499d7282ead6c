/** Weekly duties: the administrator's rota of a staff member's weekdays, made into dated duties as the days come. */
import { DAY_MS } from '@qen/contract';
import { requireIdentity, type Context, type Services } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { permissionKeysProblem, grantedKeys } from '../permissions/index.js';
import { live, liveRecord, schoolNow, utcDayKeyOf, weekdayOfKey, WEEKDAYS } from '../../shared/schoolDay.js';
import {
  DUTY_ASSIGNMENTS,
  dutyPhase,
  effectiveDutyStatus,
  schoolMoment,
  STAFF_DUTIES,
} from '../../shared/dutyRules.js';

import { assignmentView, type DutyFields, checkedFields, postToken, datedDuty, saveDuty } from './dutyRecords.js';

const MAX_DAYS = 366;

/** The date keys from `from` to `to` whose weekday is one of `weekdays`. */
export function rotaDays(from: string, to: string, weekdays: readonly string[]): string[] {
  const days: string[] = [];
  for (let ms = Date.parse(`${from}T00:00:00Z`); ms <= Date.parse(`${to}T00:00:00Z`); ms += DAY_MS) {
    const key = new Date(ms).toISOString().slice(0, 10);
    if (weekdays.includes(weekdayOfKey(key))) days.push(key);
  }
  return days;
}

/** Makes the dated duties of a weekly duty on its days from `fromKey` on that have none yet. */
function expandRota(services: Services, assignment: StoredRecord, fromKey: string): void {
  const a = assignment.data;
  const schoolId = assignment.schoolId!;
  const have = new Set(
    live(services.storage, STAFF_DUTIES, schoolId)
      .filter((d) => d.data.assignmentId === assignment.id)
      .map((d) => String(d.data.date).slice(0, 10)),
  );
  const start = String(a.startDate) > fromKey ? String(a.startDate) : fromKey;
  const fields = {
    staffId: a.staffId,
    staffType: a.staffType,
    title: a.title,
    description: a.description,
    dutyType: a.dutyType,
    location: a.location,
    startTime: a.startTime,
    endTime: a.endTime,
    supervisorId: a.supervisorId,
    proof: a.proof,
  } as ReturnType<typeof checkedFields>;
  for (const key of rotaDays(start, String(a.endDate), a.weekdays as string[])) {
    if (have.has(key)) continue;
    saveDuty(services, schoolId, {
      ...datedDuty(schoolId, String(a.assignedById), fields, key),
      assignmentId: assignment.id,
    });
  }
}

const DATE_TEXT = /^\d{4}-\d{2}-\d{2}$/;

export function createDutyAssignment(
  _: unknown,
  args: { input: DutyFields & { weekdays: string[]; startDate: string; endDate: string; permissions?: string[] } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const input = args.input;
  const fields = checkedFields(storage, identity.schoolId, input, true);
  const weekdays = [...new Set((input.weekdays ?? []).map((d) => String(d).toUpperCase()))];
  if (weekdays.length === 0) throw badInput('Choose at least one weekday.');
  if (weekdays.some((d) => !(WEEKDAYS as readonly string[]).includes(d))) {
    throw badInput('Weekdays must be MONDAY to FRIDAY.');
  }
  const [from, to] = [input.startDate, input.endDate].map((d) => (DATE_TEXT.test(String(d)) ? utcDayKeyOf(d) : null));
  if (!from || !to) throw badInput('Give “From” and “Until” as dates.');
  if (to < from) throw badInput('“Until” must be on or after “From”.');
  if ((Date.parse(to) - Date.parse(from)) / DAY_MS >= MAX_DAYS)
    throw badInput('A weekly duty can run for a year at most.');
  const permissions = input.permissions ?? [];
  const problem = permissionKeysProblem(permissions);
  if (problem) throw badInput(problem);
  const id = newId();
  const assignment = storage.transaction(() => {
    const saved = storage.saveDocument(DUTY_ASSIGNMENTS, id, identity.schoolId, {
      ...fields,
      weekdays: WEEKDAYS.filter((d) => weekdays.includes(d)),
      startDate: from,
      endDate: to,
      isActive: true,
      permissions: grantedKeys(permissions),
      postToken: fields.proof.postCode ? postToken() : null,
      assignedById: identity.userId,
    });
    expandRota(ctx.services, saved, from);
    return saved;
  });
  return assignmentView(storage, assignment);
}

export function updateDutyAssignment(
  _: unknown,
  args: { input: { id: string; permissions?: string[] | null; isActive?: boolean | null } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const assignment = liveRecord(storage, DUTY_ASSIGNMENTS, identity.schoolId, args.input.id);
  if (!assignment) throw notFound('Weekly duty not found.');
  const next = { ...assignment.data };
  if (args.input.permissions != null) {
    const problem = permissionKeysProblem(args.input.permissions);
    if (problem) throw badInput(problem);
    next.permissions = grantedKeys(args.input.permissions);
  }
  const here = schoolMoment(storage, identity.schoolId, schoolNow(ctx.services));
  const saved = storage.transaction(() => {
    if (args.input.isActive != null) next.isActive = args.input.isActive;
    const record = storage.saveDocument(DUTY_ASSIGNMENTS, assignment.id, identity.schoolId, next);
    if (args.input.isActive === false) {
      // Duties still to come go; those under way or done stay as the record of what happened.
      for (const duty of live(storage, STAFF_DUTIES, identity.schoolId)) {
        if (duty.data.assignmentId !== assignment.id) continue;
        if (dutyPhase(duty.data, here) !== 'before' || effectiveDutyStatus(duty.data, here) !== 'SCHEDULED') continue;
        storage.putRecord({ ...duty, deleted: true, updatedMs: storage.stamp() });
      }
      ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [STAFF_DUTIES] });
    } else if (args.input.isActive === true) {
      expandRota(ctx.services, record, here.dateKey);
    }
    return record;
  });
  return assignmentView(storage, saved);
}

export function dutyAssignments(_: unknown, __: unknown, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  return live(ctx.services.storage, DUTY_ASSIGNMENTS, identity.schoolId)
    .sort((a, b) => String(b.data.startDate).localeCompare(String(a.data.startDate)))
    .map((a) => assignmentView(ctx.services.storage, a));
}
