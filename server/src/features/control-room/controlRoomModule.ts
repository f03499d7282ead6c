/**
 * The Control Room: the day's items that need someone, read by the administrator (`opsRoom`,
 * `opsItems`) and by each owner (`myOpsItems`), and the changes people make by hand. An owner may
 * add notes, start and (where the kind allows) finish their own items; only the administrator gives
 * an item to someone else, moves its deadline, closes it unfixed or reopens it. History, escalation
 * and the closing of fixed items are the server's.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { StoredRecord } from '../../storage/db.js';
import { STORES } from '../../sync/stores.js';
import { liveRecord, localMoment, schoolDayOf, schoolNow, schoolTimeZone, live } from '../../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../../shared/teacherSchedule.js';
import { clockMinutes } from '../../shared/constraintWeek.js';
import { refOf } from '../../shared/records.js';
import { AWAY_STATUSES, checkSchool, registersTaken, settleItems } from './detection.js';
import { effectiveKind, OPS_GROUPS, OPS_KINDS, settingsOf, SETTINGS } from './opsKinds.js';
import {
  ADMIN_LABEL,
  closeItem,
  isOpen,
  isStaffMember,
  itemAnswer,
  itemsOf,
  levelAt,
  OPS_ITEMS,
  ownerOf,
  saveItem,
  withHistory,
} from './opsItems.js';

type Data = Record<string, unknown>;

const typeDefs = `
type OpsItemTarget { kind: String!, id: ID }
type OpsItemOwner { id: ID!, name: String!, isAdmin: Boolean! }
type OpsEscalationStep { level: Int!, label: String, at: DateTime, reached: Boolean! }
type OpsHistoryLine { at: DateTime!, action: String!, byName: String, text: String }
type OpsItem {
  id: ID!
  kind: String!
  kindLabel: String!
  group: String!
  title: String!
  detail: String
  count: Int!
  subjectLabel: String
  target: OpsItemTarget!
  day: String!
  owner: OpsItemOwner!
  ownerSetByHand: Boolean!
  dueAt: DateTime!
  dueSetByHand: Boolean!
  overdue: Boolean!
  status: String!
  escalationLevel: Int!
  escalationPath: [OpsEscalationStep!]!
  fixedWhen: String
  canMarkDone: Boolean!
  firstDetectedAt: DateTime
  resolvedAt: DateTime
  resolvedHow: String
  closedByName: String
  history: [OpsHistoryLine!]!
}
type OpsRoomSummary { open: Int!, overdue: Int!, dueToday: Int!, escalated: Int!, fixedToday: Int!, notDoneInTime: Int! }
type OpsRoomLive { lessonsNotStarted: Int!, registersTaken: Int!, registersTotal: Int!, staffAway: Int! }
type OpsRoomGroup { key: String!, title: String!, open: Int!, overdue: Int! }
type OpsRoom {
  enabled: Boolean!
  asOf: DateTime
  isSchoolDay: Boolean!
  dayNote: String
  summary: OpsRoomSummary!
  live: OpsRoomLive!
  groups: [OpsRoomGroup!]!
  items: [OpsItem!]!
}
type OpsKindSetting {
  kind: String!, label: String!, about: String, group: String!, dueFrom: String, fixedWhen: String
  unit: String!, maxValue: Int!, enabled: Boolean!, dueFixed: Boolean!
  dueAfter: Int!, escalateAfter: Int!, adminAfter: Int!, nextInLine: String
}
type OpsRoomSettings { enabled: Boolean!, lastRunAt: DateTime, kinds: [OpsKindSetting!]! }
"One change at a time: an owner, a return to the administrator, a deadline, or started / not started."
input UpdateOpsItemInput { ownerId: ID, toAdmin: Boolean, dueAt: DateTime, inProgress: Boolean }
input OpsKindSettingInput { kind: String!, enabled: Boolean, dueAfter: Int, escalateAfter: Int, adminAfter: Int }
extend type Query {
  "The administrator's view of the day; refresh checks the records again first."
  opsRoom(refresh: Boolean): OpsRoom!
  "Closed items, latest first."
  opsItems(limit: Int): [OpsItem!]!
  "The open items the caller owns."
  myOpsItems: [OpsItem!]!
  opsRoomSettings: OpsRoomSettings!
}
extend type Mutation {
  updateOpsItem(id: ID!, input: UpdateOpsItemInput!): OpsItem!
  addOpsItemNote(id: ID!, text: String!, inProgress: Boolean): OpsItem!
  resolveOpsItem(id: ID!, note: String): OpsItem!
  dismissOpsItem(id: ID!, note: String!): OpsItem!
  reopenOpsItem(id: ID!): OpsItem!
  updateOpsRoomSettings(enabled: Boolean, kinds: [OpsKindSettingInput!]): OpsRoomSettings!
}
`;

const STAFF_ATTENDANCE = STORES.get('staff_attendance')?.collection ?? 'staff_attendance';
const MAX_CLOSED = 200;
const MAX_NOTE = 1000;
const iso = (ms: number) => new Date(ms).toISOString();

/** Who the caller is, as a name for history lines. */
function callerName(ctx: Context, identity: Identity): string {
  if (identity.role === 'admin') return ADMIN_LABEL;
  return ownerOf(ctx.services.storage, identity.schoolId, { ownerId: identity.userId }).name;
}

/** The item, brought up to date with the clock; NOT_FOUND for none of the caller's school. */
function loadItem(ctx: Context, identity: Identity, id: string): StoredRecord {
  const { storage } = ctx.services;
  settleItems(storage, identity.schoolId, schoolNow(ctx.services));
  const record = liveRecord(storage, OPS_ITEMS, identity.schoolId, id);
  if (!record) throw notFound('There is no such Control Room item.');
  return record;
}

/** The item for a change by its owner or the administrator; closed items take no change. */
function changeable(ctx: Context, id: string): { identity: Identity; record: StoredRecord } {
  const identity = requireIdentity(ctx);
  const record = loadItem(ctx, identity, id);
  const mine = identity.role !== 'admin' && record.data.ownerId === identity.userId;
  if (identity.role !== 'admin' && !mine)
    throw forbidden('Only the owner of this item or the administrator may change it.');
  if (!isOpen(record.data)) throw badInput('This item is closed.');
  return { identity, record };
}

function answer(ctx: Context, record: StoredRecord) {
  return itemAnswer(ctx.services.storage, record, schoolNow(ctx.services));
}

const trimmed = (text: unknown) => (typeof text === 'string' ? text.trim().slice(0, MAX_NOTE) : '');

function dayNoteOf(reason: string | null, label: string | null): string | null {
  if (reason === 'WEEKEND') return 'It is the weekend: no lessons or registers today.';
  if (reason === 'HOLIDAY') return `Today is a holiday${label ? `: ${label}` : ''}.`;
  if (reason === 'OUTSIDE_TERM') return 'Today falls outside the school terms.';
  return null;
}

/** Today's live figures: registers, lessons not yet checked into, staff away. */
function liveFigures(ctx: Context, schoolId: string, dateKey: string, minutes: number) {
  const { storage } = ctx.services;
  const midnight = `${dateKey}T00:00:00.000Z`;
  const onDay = (collection: string) =>
    storage.listLive({
      collection,
      schoolId,
      where: [{ paths: ['$.date'], value: midnight }],
      offset: 0,
      limit: 100_000,
    }).items;
  const withStudents = new Set(live(storage, 'students', schoolId).map((s) => refOf(s.data, 'class')));
  const sections = live(storage, 'class_sections', schoolId).filter(
    (s) => refOf(s.data, 'classTeacher') && withStudents.has(s.id),
  );
  const taken = registersTaken(storage, schoolId, dateKey);
  return {
    lessonsNotStarted: onDay(PERIOD_ATTENDANCE).filter((r) => {
      const start = clockMinutes(r.data.timeStart as string | null);
      return r.data.status === 'SCHEDULED' && start !== null && start <= minutes;
    }).length,
    registersTaken: sections.filter((s) => taken.has(s.id)).length,
    registersTotal: sections.length,
    staffAway: onDay(STAFF_ATTENDANCE).filter((r) => AWAY_STATUSES.includes(String(r.data.status))).length,
  };
}

function opsRoom(_: unknown, args: { refresh?: boolean | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const nowMs = schoolNow(ctx.services);
  const settings = settingsOf(storage, schoolId);
  if (settings.enabled) {
    if (args.refresh) checkSchool(ctx.services, schoolId, nowMs);
    else settleItems(storage, schoolId, nowMs);
  }
  const zone = schoolTimeZone(storage, schoolId);
  const here = localMoment(nowMs, zone);
  const dayOf = (value: unknown) => (typeof value === 'string' ? localMoment(Date.parse(value), zone).dateKey : '');
  const all = itemsOf(storage, schoolId).map((r) => itemAnswer(storage, r, nowMs));
  const open = all.filter((i) => isOpen(i)).sort((a, b) => String(a.dueAt).localeCompare(String(b.dueAt)));
  const day = schoolDayOf(storage, schoolId, here.dateKey);
  const weekAgo = iso(nowMs - 7 * 86_400_000);
  return {
    enabled: settings.enabled,
    asOf: settings.lastRunAt ?? iso(nowMs),
    isSchoolDay: day.isSchoolDay,
    dayNote: dayNoteOf(day.reason, day.label),
    summary: {
      open: open.length,
      overdue: open.filter((i) => i.overdue).length,
      dueToday: open.filter((i) => !i.overdue && dayOf(i.dueAt) === here.dateKey).length,
      escalated: open.filter((i) => Number(i.escalationLevel) > 0).length,
      fixedToday: all.filter((i) => i.status === 'RESOLVED' && dayOf(i.resolvedAt) === here.dateKey).length,
      notDoneInTime: all.filter((i) => i.status === 'EXPIRED' && String(i.resolvedAt) >= weekAgo).length,
    },
    live: liveFigures(ctx, schoolId, here.dateKey, here.minutes),
    groups: OPS_GROUPS.map((g) => {
      const mine = open.filter((i) => i.group === g.key);
      return { ...g, open: mine.length, overdue: mine.filter((i) => i.overdue).length };
    }),
    items: settings.enabled ? open : [],
  };
}

function opsItems(_: unknown, args: { limit?: number | null }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const nowMs = schoolNow(ctx.services);
  settleItems(storage, schoolId, nowMs);
  const limit = Math.min(Math.max(Number.isInteger(args.limit) ? (args.limit as number) : 100, 1), MAX_CLOSED);
  return itemsOf(storage, schoolId)
    .filter((r) => !isOpen(r.data))
    .sort((a, b) => String(b.data.resolvedAt ?? '').localeCompare(String(a.data.resolvedAt ?? '')))
    .slice(0, limit)
    .map((r) => itemAnswer(storage, r, nowMs));
}

function myOpsItems(_: unknown, __: unknown, ctx: Context) {
  const identity = requireIdentity(ctx);
  const { storage } = ctx.services;
  const nowMs = schoolNow(ctx.services);
  settleItems(storage, identity.schoolId, nowMs);
  const mine = (data: Data) => (identity.role === 'admin' ? !data.ownerId : data.ownerId === identity.userId);
  return itemsOf(storage, identity.schoolId, true)
    .filter((r) => mine(r.data))
    .sort((a, b) => String(a.data.dueAt).localeCompare(String(b.data.dueAt)))
    .map((r) => itemAnswer(storage, r, nowMs));
}

interface UpdateInput {
  ownerId?: string | null;
  toAdmin?: boolean | null;
  dueAt?: string | null;
  inProgress?: boolean | null;
}

/** An owner's or deadline's change also moves the item back to the level its new path reaches now. */
function relevel(ctx: Context, schoolId: string, data: Data): Data {
  const { storage } = ctx.services;
  const nowMs = schoolNow(ctx.services);
  const level = levelAt(storage, schoolId, settingsOf(storage, schoolId), data, nowMs);
  return { ...data, escalationLevel: level, overdueNoted: Date.parse(String(data.dueAt)) < nowMs };
}

function statusChange(data: Data, inProgress: boolean, byName: string, nowMs: number): Data {
  return withHistory(
    { ...data, status: inProgress ? 'IN_PROGRESS' : 'OPEN' },
    { at: iso(nowMs), action: 'STARTED', byName, text: inProgress ? 'In progress' : 'Not started' },
  );
}

function updateOpsItem(_: unknown, args: { id: string; input: UpdateInput }, ctx: Context) {
  const { identity, record } = changeable(ctx, args.id);
  const { storage } = ctx.services;
  const input = args.input ?? {};
  const given = (['ownerId', 'toAdmin', 'dueAt', 'inProgress'] as const).filter((k) => input[k] != null);
  if (given.length !== 1) throw badInput('Change one thing at a time: the owner, the deadline or the status.');
  const nowMs = schoolNow(ctx.services);
  const byName = callerName(ctx, identity);
  const at = iso(nowMs);
  let data = record.data;
  if (given[0] === 'inProgress') {
    data = statusChange(data, input.inProgress === true, byName, nowMs);
  } else {
    if (identity.role !== 'admin') throw forbidden('Only the administrator gives items to others or moves deadlines.');
    if (given[0] === 'ownerId' || given[0] === 'toAdmin') {
      const ownerId = given[0] === 'toAdmin' ? null : String(input.ownerId);
      if (given[0] === 'toAdmin' && input.toAdmin !== true) throw badInput('toAdmin can only be true.');
      if (ownerId && !isStaffMember(storage, identity.schoolId, ownerId))
        throw notFound('There is no such staff member.');
      const name = ownerOf(storage, identity.schoolId, { ownerId }).name;
      data = withHistory(relevel(ctx, identity.schoolId, { ...data, ownerId, ownerSetByHand: true }), {
        at,
        action: 'OWNER',
        byName,
        text: ownerId ? `Given to ${name}.` : 'Given back to the administrator.',
      });
    } else {
      const due = Date.parse(String(input.dueAt));
      if (Number.isNaN(due)) throw badInput('Give the deadline as a date and time.');
      const zone = schoolTimeZone(storage, identity.schoolId);
      const shown = new Intl.DateTimeFormat('en-GB', { dateStyle: 'medium', timeStyle: 'short', timeZone: zone });
      data = withHistory(relevel(ctx, identity.schoolId, { ...data, dueAt: iso(due), dueSetByHand: true }), {
        at,
        action: 'DEADLINE',
        byName,
        text: `Now due ${shown.format(due)}.`,
      });
    }
  }
  return answer(ctx, saveItem(storage, identity.schoolId, data, record.id));
}

function addOpsItemNote(_: unknown, args: { id: string; text: string; inProgress?: boolean | null }, ctx: Context) {
  const { identity, record } = changeable(ctx, args.id);
  const text = trimmed(args.text);
  if (text.length < 2) throw badInput('Write a note of at least 2 letters.');
  const nowMs = schoolNow(ctx.services);
  const byName = callerName(ctx, identity);
  let data = withHistory(record.data, { at: iso(nowMs), action: 'NOTE', byName, text });
  if (args.inProgress != null) data = statusChange(data, args.inProgress, byName, nowMs);
  return answer(ctx, saveItem(ctx.services.storage, identity.schoolId, data, record.id));
}

function resolveOpsItem(_: unknown, args: { id: string; note?: string | null }, ctx: Context) {
  const { identity, record } = changeable(ctx, args.id);
  const kind = effectiveKind(settingsOf(ctx.services.storage, identity.schoolId), String(record.data.kind));
  if (!kind.canMarkDone) throw badInput(`This item cannot be marked done by hand. ${kind.fixedWhen}`);
  const byName = callerName(ctx, identity);
  const data = closeItem(record.data, {
    status: 'RESOLVED',
    how: 'BY_HAND',
    byName,
    action: 'RESOLVED',
    text: trimmed(args.note) || 'Marked done.',
    nowMs: schoolNow(ctx.services),
  });
  return answer(ctx, saveItem(ctx.services.storage, identity.schoolId, data, record.id));
}

function dismissOpsItem(_: unknown, args: { id: string; note: string }, ctx: Context) {
  requireIdentity(ctx, ['admin']);
  const { identity, record } = changeable(ctx, args.id);
  const note = trimmed(args.note);
  if (note.length < 3) throw badInput('Give the reason for closing it unfixed (at least 3 letters).');
  const data = closeItem(record.data, {
    status: 'DISMISSED',
    how: 'BY_HAND',
    byName: ADMIN_LABEL,
    action: 'DISMISSED',
    text: note,
    nowMs: schoolNow(ctx.services),
  });
  return answer(ctx, saveItem(ctx.services.storage, identity.schoolId, data, record.id));
}

function reopenOpsItem(_: unknown, args: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const record = loadItem(ctx, identity, args.id);
  const d = record.data;
  const byHand = d.status === 'DISMISSED' || (d.status === 'RESOLVED' && d.resolvedHow === 'BY_HAND');
  if (!byHand) throw badInput('Only an item closed by hand can be reopened.');
  const nowMs = schoolNow(ctx.services);
  const reopened = withHistory(
    relevel(ctx, identity.schoolId, {
      ...d,
      status: 'OPEN',
      resolvedAt: null,
      resolvedHow: null,
      closedByName: null,
    }),
    { at: iso(nowMs), action: 'REOPENED', byName: ADMIN_LABEL, text: null },
  );
  return answer(ctx, saveItem(ctx.services.storage, identity.schoolId, reopened, record.id));
}

function settingsAnswer(ctx: Context, schoolId: string) {
  const settings = settingsOf(ctx.services.storage, schoolId);
  return {
    enabled: settings.enabled,
    lastRunAt: settings.lastRunAt,
    kinds: OPS_KINDS.map((k) => effectiveKind(settings, k.kind)),
  };
}

function opsRoomSettings(_: unknown, __: unknown, ctx: Context) {
  return settingsAnswer(ctx, requireIdentity(ctx, ['admin']).schoolId);
}

interface KindInput {
  kind: string;
  enabled?: boolean | null;
  dueAfter?: number | null;
  escalateAfter?: number | null;
  adminAfter?: number | null;
}

function updateOpsRoomSettings(
  _: unknown,
  args: { enabled?: boolean | null; kinds?: KindInput[] | null },
  ctx: Context,
) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const stored = storage.getRecord(SETTINGS, schoolId)?.data ?? {};
  const kinds = { ...settingsOf(storage, schoolId).kinds };
  for (const input of args.kinds ?? []) {
    const kind = OPS_KINDS.find((k) => k.kind === input.kind);
    if (!kind) throw badInput(`There is no item kind ${String(input.kind).slice(0, 40)}.`);
    const own = { ...kinds[kind.kind] };
    if (input.enabled != null) own.enabled = input.enabled;
    for (const field of ['dueAfter', 'escalateAfter', 'adminAfter'] as const) {
      const value = input[field];
      if (value == null) continue;
      if (field === 'dueAfter' && kind.dueFixed) throw badInput(`${kind.label}: the deadline is fixed.`);
      if (!Number.isInteger(value) || value < 0 || value > kind.maxValue) {
        throw badInput(`${kind.label}: waits are whole numbers from 0 to ${kind.maxValue}.`);
      }
      own[field] = value;
    }
    kinds[kind.kind] = own;
  }
  const enabled = args.enabled ?? stored.enabled === true;
  storage.saveDocument(SETTINGS, schoolId, schoolId, { ...stored, enabled, kinds });
  return settingsAnswer(ctx, schoolId);
}

export function controlRoomModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { opsRoom, opsItems, myOpsItems, opsRoomSettings },
      Mutation: { updateOpsItem, addOpsItemNote, resolveOpsItem, dismissOpsItem, reopenOpsItem, updateOpsRoomSettings },
    },
  };
}
