/**
 * The actions a final health report sets, one per issue: who does it and by when. An open action
 * whose issue comes back next month is carried forward instead of set again. The administrator
 * changes title, owner and due date; the owner and the administrator close and reopen.
 */
import type { Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { nextMonth, type MonthKey } from './healthFigures.js';
import type { Issue, Verdict } from './healthIndicators.js';

export const HEALTH_ACTIONS = 'healthReportActions';
export const ACTION_TITLE_MAX = 200;
const OUTCOME_MAX = 1000;

export interface ActionData {
  id: string;
  year: number;
  month: number;
  reviewYear: number;
  reviewMonth: number;
  carriedMonths: number;
  issueKey: string;
  group: string;
  unit: string;
  indicatorKey: string;
  title: string;
  detail: string | null;
  ownerId: string;
  ownerName: string;
  dueAt: string;
  status: 'OPEN' | 'DONE' | 'DROPPED';
  outcome: string | null;
  closedAt: string | null;
  closedByName: string | null;
  goalFrom: number | null;
  goalTo: number | null;
  resultValue: number | null;
  resultVerdict: Verdict | null;
}

export interface Person {
  id: string;
  name: string;
}

const nameOf = (data: Record<string, unknown>) =>
  [data.firstName, data.lastName].filter((p) => typeof p === 'string' && p).join(' ');

/** Who may own an action: the administrator and the school's staff, administrator first. */
export function healthReportPeople(storage: Storage, schoolId: string): Person[] {
  const school = storage.getRecord('schools', schoolId)?.data ?? {};
  const staff = ['teachers', 'non_teaching_staff'].flatMap((collection) =>
    storage
      .listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 })
      .items.map((r) => ({ id: r.id, name: nameOf(r.data) }))
      .filter((p) => p.name),
  );
  staff.sort((a, b) => a.name.localeCompare(b.name));
  const admin = { id: schoolId, name: `Administrator (${typeof school.name === 'string' ? school.name : 'school'})` };
  return [admin, ...staff];
}

export function allActions(storage: Storage, schoolId: string): ActionData[] {
  return storage
    .listLive({ collection: HEALTH_ACTIONS, schoolId, where: [], offset: 0, limit: 100_000 })
    .items.map((r) => r.data as unknown as ActionData);
}

const put = (storage: Storage, schoolId: string, action: ActionData) =>
  storage.saveDocument(HEALTH_ACTIONS, action.id, schoolId, { ...action }).data as unknown as ActionData;

/** The due date an action gets: the 28th of the month after its report, at noon UTC. */
const dueFor = (key: MonthKey) => {
  const next = nextMonth(key);
  return new Date(Date.UTC(next.year, next.month - 1, 28, 12)).toISOString();
};

/**
 * Sets the actions of a month being finalised: an open action of an earlier report on the same
 * issue moves to this month (one more month carried), every other issue gets a new action given
 * to the administrator. Answers the month's actions.
 */
export function setActionsFor(storage: Storage, schoolId: string, key: MonthKey, issues: Issue[]): ActionData[] {
  const existing = allActions(storage, schoolId);
  const review = nextMonth(key);
  const people = healthReportPeople(storage, schoolId);
  return issues.map((issue) => {
    const same = existing.find((a) => a.year === key.year && a.month === key.month && a.issueKey === issue.key);
    if (same) return same;
    const open = existing.find(
      (a) =>
        a.status === 'OPEN' &&
        a.issueKey === issue.key &&
        (a.year < key.year || (a.year === key.year && a.month < key.month)),
    );
    const base = { goalFrom: issue.goalFrom, goalTo: issue.goalTo, reviewYear: review.year, reviewMonth: review.month };
    if (open) {
      return put(storage, schoolId, {
        ...open,
        ...base,
        year: key.year,
        month: key.month,
        carriedMonths: open.carriedMonths + 1,
        dueAt: dueFor(key),
      });
    }
    return put(storage, schoolId, {
      id: newId(),
      year: key.year,
      month: key.month,
      ...base,
      carriedMonths: 0,
      issueKey: issue.key,
      group: issue.group,
      unit: issue.unit,
      indicatorKey: issue.indicatorKey,
      title: issue.suggestedAction,
      detail: issue.title,
      ownerId: people[0].id,
      ownerName: people[0].name,
      dueAt: dueFor(key),
      status: 'OPEN',
      outcome: null,
      closedAt: null,
      closedByName: null,
      resultValue: null,
      resultVerdict: null,
    });
  });
}

export function recordResult(
  storage: Storage,
  schoolId: string,
  action: ActionData,
  value: number | null,
  verdict: Verdict,
) {
  put(storage, schoolId, { ...action, resultValue: value, resultVerdict: verdict });
}

/** The action as the caller is shown it, with what they may do to it. */
export function actionView(identity: Identity, action: ActionData, nowMs: number) {
  const isAdmin = identity.role === 'admin';
  const mine = action.ownerId === identity.userId;
  const open = action.status === 'OPEN';
  return {
    ...action,
    overdue: open && Date.parse(action.dueAt) < nowMs,
    mine,
    canEdit: isAdmin && open,
    canClose: (isAdmin || mine) && open,
    canReopen: (isAdmin || mine) && !open,
  };
}

function ownAction(storage: Storage, identity: Identity, id: string): ActionData {
  const record = storage.getRecord(HEALTH_ACTIONS, id);
  if (!record || record.deleted || record.schoolId !== identity.schoolId) throw notFound('No such action.');
  return record.data as unknown as ActionData;
}

export interface SaveActionInput {
  id: string;
  title?: string | null;
  ownerId?: string | null;
  dueAt?: string | null;
}

/** The administrator's change of an open action's title, owner or due date. */
export function saveAction(storage: Storage, identity: Identity, input: SaveActionInput): ActionData {
  const action = ownAction(storage, identity, input.id);
  if (identity.role !== 'admin' || action.status !== 'OPEN') throw forbidden('You may not change this action.');
  const next = { ...action };
  if (input.title != null) {
    const title = input.title.trim();
    if (!title) throw badInput('Say what is to be done.');
    if (title.length > ACTION_TITLE_MAX) throw badInput(`The action may be at most ${ACTION_TITLE_MAX} characters.`);
    next.title = title;
  }
  if (input.ownerId != null) {
    const owner = healthReportPeople(storage, identity.schoolId).find((p) => p.id === input.ownerId);
    if (!owner) throw badInput('Choose who will do it from the school’s people.');
    next.ownerId = owner.id;
    next.ownerName = owner.name;
  }
  if (input.dueAt != null) {
    const ms = Date.parse(input.dueAt);
    if (Number.isNaN(ms)) throw badInput('The due date is not a date.');
    next.dueAt = new Date(ms).toISOString();
  }
  return put(storage, identity.schoolId, next);
}

const mayClose = (identity: Identity, action: ActionData) =>
  identity.role === 'admin' || action.ownerId === identity.userId;

/** Marks an open action done or dropped; dropping needs a reason. */
export function closeAction(
  storage: Storage,
  identity: Identity,
  args: { id: string; status: string; outcome?: string | null },
  byName: string,
  nowMs: number,
): ActionData {
  const action = ownAction(storage, identity, args.id);
  if (!mayClose(identity, action) || action.status !== 'OPEN') throw forbidden('You may not close this action.');
  if (args.status !== 'DONE' && args.status !== 'DROPPED') throw badInput('An action is closed as DONE or DROPPED.');
  const outcome = args.outcome?.trim() || null;
  if (args.status === 'DROPPED' && !outcome) throw badInput('Say why the action is being dropped.');
  if (outcome && outcome.length > OUTCOME_MAX) throw badInput(`The note may be at most ${OUTCOME_MAX} characters.`);
  return put(storage, identity.schoolId, {
    ...action,
    status: args.status,
    outcome,
    closedAt: new Date(nowMs).toISOString(),
    closedByName: byName,
  });
}

/** Opens a closed action again, clearing how it was closed. */
export function reopenAction(storage: Storage, identity: Identity, id: string): ActionData {
  const action = ownAction(storage, identity, id);
  if (!mayClose(identity, action) || action.status === 'OPEN') throw forbidden('You may not reopen this action.');
  return put(storage, identity.schoolId, {
    ...action,
    status: 'OPEN',
    outcome: null,
    closedAt: null,
    closedByName: null,
  });
}
